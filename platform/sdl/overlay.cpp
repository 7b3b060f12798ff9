/*
 * Paints a mark straight into a frame's pixels, back to front: a white rectangle, a smaller black
 * one that leaves a border of it, then the text dot by dot. Everything goes through one clipping
 * fill, so the order of the calls decides what stays on top.
 */
#include "platform/sdl/overlay.h"

#include <string_view>

#include "platform/bios/font.h"

namespace pc::sdl {
namespace {

constexpr std::string_view kPausedText = "Paused";
constexpr std::uint32_t kMarkInk = 0xFFFFFF;
constexpr std::uint32_t kMarkPaper = 0x000000;
// The glyphs are drawn twice as wide as the font's, and as tall as a text
// row of the frame (8 rows on 200 lines, 16 on 400), padded by one glyph.
constexpr int kGlyphWidth = 16;
constexpr int kPadding = 1;
constexpr int kBorder = 2;

// Tests each pixel against the frame, so a box larger than the frame, whose corner is then
// negative, is cut off.
void Fill(Frame& frame, int x0, int y0, int w, int h, std::uint32_t colour) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      if (x >= 0 && y >= 0 && x < frame.width && y < frame.height) {
        frame.pixels[static_cast<std::size_t>(y * frame.width + x)] = colour;
      }
    }
  }
}

}  // namespace

void DrawPausedMark(Frame& frame) {
  const int glyph_h = frame.height >= 400 ? 16 : 8;
  // Six letters and two padding cells make 128 pixels; on a 640 x 200 frame the box is 128 x 24 at
  // (256, 88).
  const int cols = static_cast<int>(kPausedText.size()) + 2 * kPadding;
  const int box_w = cols * kGlyphWidth;
  const int box_h = 3 * glyph_h;
  const int x0 = (frame.width - box_w) / 2;
  const int y0 = (frame.height - box_h) / 2;
  Fill(frame, x0 - kBorder, y0 - kBorder, box_w + 2 * kBorder, box_h + 2 * kBorder, kMarkInk);
  Fill(frame, x0, y0, box_w, box_h, kMarkPaper);
  const auto glyphs = Font8x8();
  for (std::size_t i = 0; i < kPausedText.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(kPausedText[i]);
    const int gx = x0 + (static_cast<int>(i) + kPadding) * kGlyphWidth;
    for (int y = 0; y < glyph_h; ++y) {
      // At 16 rows each font row serves twice: y 6 and 7 both take row 3.
      const std::uint8_t bits = glyphs[code * 8u + static_cast<unsigned>(y * 8 / glyph_h)];
      for (int x = 0; x < kGlyphWidth; ++x) {
        if ((bits >> (7 - x / 2) & 1) != 0) {
          Fill(frame, gx + x, y0 + glyph_h + y, 1, 1, kMarkInk);
        }
      }
    }
  }
}

}  // namespace pc::sdl
