/*
 * Draws pictures of colour indexes in memory and turns them into frames for display. The drawing
 * calls end in Canvas::Set, which clips at the edges and resolves the ink's pattern at the pixel's
 * place on the canvas, so neighbouring shapes in one ink join without a seam. Finished canvases
 * can be cut, pasted and tiled into sheets; palette colours are looked up only in Magnified.
 */
#include "tools/artgen/canvas.h"

#include "platform/bios/font.h"

namespace artgen {
namespace {

constexpr int kGlyphSize = 8;
constexpr int kSamples = 4;  // a shape is sampled 4 x 4 times a pixel

}  // namespace

std::uint8_t Ink::At(int x, int y) const {
  bool dot = false;
  switch (mix) {
    case Mix::kSolid:
      break;
    case Mix::kChecker:
      dot = ((x + y) & 1) != 0;
      break;
    case Mix::kQuarter:
      dot = (x & 1) == 0 && (y & 1) == 0;
      break;
    case Mix::kEighth:
      // Even rows only, one dot in four, shifted by two on alternate ones: row 0 has dots at x =
      // 0, 4, 8 and row 2 at x = 2, 6, 10.
      dot = (y & 1) == 0 && (x & 3) == (y & 2);
      break;
  }
  return dot ? other : colour;
}

Canvas::Canvas(int width, int height, std::uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

// Unlike Set, this has no range test: x and y must lie on the canvas, so a box given to Crop must
// lie wholly inside its source.
std::uint8_t Canvas::At(int x, int y) const {
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void Canvas::Set(int x, int y, const Ink& ink) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y * width_ + x)] = ink.At(x, y);
}

void Fill(Canvas& c, int x1, int y1, int x2, int y2, const Ink& ink) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) c.Set(x, y, ink);
  }
}

void Frame(Canvas& c, int x1, int y1, int x2, int y2, const Ink& ink) {
  Fill(c, x1, y1, x2, y1, ink);
  Fill(c, x1, y2, x2, y2, ink);
  Fill(c, x1, y1, x1, y2, ink);
  Fill(c, x2, y1, x2, y2, ink);
}

void Bevel(Canvas& c, int x1, int y1, int x2, int y2, const Ink& light, const Ink& dark) {
  Fill(c, x1, y2, x2, y2, dark);
  Fill(c, x2, y1, x2, y2, dark);
  // The light strips stop one pixel short, leaving the top right and bottom left corners dark.
  Fill(c, x1, y1, x2 - 1, y1, light);
  Fill(c, x1, y1, x1, y2 - 1, light);
}

std::span<const std::uint8_t> Glyph(unsigned char code) {
  return pc::Font8x8().subspan(static_cast<std::size_t>(code) * kGlyphSize, kGlyphSize);
}

void Text(Canvas& c, int x, int y, std::string_view text, const Ink& ink, int sx, int sy) {
  for (const char ch : text) {
    if (ch == ' ') {
      x += kGlyphSize / 2 * sx;
      continue;
    }
    const auto rows = Glyph(static_cast<unsigned char>(ch));
    for (int row = 0; row < kGlyphSize; ++row) {
      for (int col = 0; col < kGlyphSize; ++col) {
        // Bit 7 of a font row is its leftmost pixel; clear bits leave the background as it was.
        if ((rows[static_cast<std::size_t>(row)] >> (7 - col) & 1) == 0) continue;
        Fill(c, x + col * sx, y + row * sy, x + col * sx + sx - 1, y + row * sy + sy - 1, ink);
      }
    }
    x += kGlyphSize * sx;
  }
}

void BoldText(Canvas& c, int x, int y, std::string_view text, const Ink& ink, int sy) {
  Text(c, x, y, text, ink, 1, sy);
  Text(c, x + 1, y, text, ink, 1, sy);
}

// Adds up the same advances as Text; the extra column of BoldText is not counted.
int TextWidth(std::string_view text, int sx) {
  int width = 0;
  for (const char ch : text) width += (ch == ' ' ? kGlyphSize / 2 : kGlyphSize) * sx;
  return width;
}

std::vector<bool> ShapeMask(int w, int h, const Region& inside) {
  std::vector<bool> mask(static_cast<std::size_t>(w * h));
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 x 4 grid: with w = 8, px = 2 and sx = 1, u is 2.375
          // / 8, about 0.297.
          const double u = (px + (sx + 0.5) / kSamples) / w;
          const double v = (py + (sy + 0.5) / kSamples) / h;
          if (inside(u, v)) ++hits;
        }
      }
      // Half is enough: 8 hits of 16 set the pixel.
      mask[static_cast<std::size_t>(py * w + px)] = 2 * hits >= kSamples * kSamples;
    }
  }
  return mask;
}

void Shape(Canvas& c, int x, int y, int w, int h, const Region& inside, const Ink& ink) {
  const std::vector<bool> mask = ShapeMask(w, h, inside);
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      if (mask[static_cast<std::size_t>(py * w + px)]) c.Set(x + px, y + py, ink);
    }
  }
}

Canvas Crop(const Canvas& c, int x, int y, int w, int h) {
  Canvas out(w, h);
  for (int py = 0; py < h; ++py) {
    // The index read becomes a solid ink, so a pattern is copied as drawn, not laid out afresh
    // from the new origin.
    for (int px = 0; px < w; ++px) out.Set(px, py, c.At(x + px, y + py));
  }
  return out;
}

void Blit(Canvas& to, const Canvas& from, int x, int y) {
  for (int py = 0; py < from.height(); ++py) {
    for (int px = 0; px < from.width(); ++px) to.Set(x + px, y + py, from.At(px, py));
  }
}

// The first cell sets the size for the sheet, so cells must not be empty and columns must be above
// zero.
Canvas Sheet(std::span<const Canvas> cells, int columns) {
  const int w = cells.front().width();
  const int h = cells.front().height();
  // Rounds up, so a part-filled last row gets its space: 10 cells in 4 columns make 13 / 4 = 3
  // rows, and cell 9 lands in column 1, row 2. Unused places keep index 0.
  const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
  Canvas out(w * columns, h * rows);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int n = static_cast<int>(i);
    Blit(out, cells[i], n % columns * w, n / columns * h);
  }
  return out;
}

pc::Frame Magnified(const Canvas& c, bool cga, int sx, int sy) {
  pc::Frame frame;
  frame.width = c.width() * sx;
  frame.height = c.height() * sy;
  frame.pixels.resize(static_cast<std::size_t>(frame.width * frame.height));
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint8_t index = c.At(x / sx, y / sy);
      frame.pixels[static_cast<std::size_t>(y * frame.width + x)] =
          cga ? (index != 0 ? 0xFFFFFFu : 0u) : pc::PaletteColour(index);
    }
  }
  return frame;
}

pc::Frame ToFrame(const Canvas& c, bool cga) { return Magnified(c, cga, 1, 1); }

}  // namespace artgen
