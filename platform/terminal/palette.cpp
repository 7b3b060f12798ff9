/*
 * Turns a PC attribute byte into colours or looks the terminal can show. The low four bits are the
 * foreground and the high four the background; both index kPcPalette, and MapAttribute then
 * converts them to the given depth. MonoAttribute decides by lightness instead, for terminals
 * without colour.
 */
#include "platform/terminal/palette.h"

#include <limits>

namespace pc::terminal {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// Squared distance is enough, since only the order matters; the largest, 3 * 255 * 255, fits an
// int.
int Distance(std::uint32_t a, std::uint32_t b) {
  const int dr = static_cast<int>(a >> 16 & 0xFF) - static_cast<int>(b >> 16 & 0xFF);
  const int dg = static_cast<int>(a >> 8 & 0xFF) - static_cast<int>(b >> 8 & 0xFF);
  const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

// Takes indices 16 to 255. For 208, i is 192, the levels are 5, 2 and 0, and the colour is
// 0xFF8700.
std::uint32_t Xterm256(int index) {
  if (index >= 232) {
    const auto v = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return v << 16 | v << 8 | v;
  }
  const int i = index - 16;
  const auto r = static_cast<std::uint32_t>(kCubeLevels[i / 36]);
  const auto g = static_cast<std::uint32_t>(kCubeLevels[i / 6 % 6]);
  const auto b = static_cast<std::uint32_t>(kCubeLevels[i % 6]);
  return r << 16 | g << 8 | b;
}

// PC colour numbers have blue in bit 0 and red in bit 2; ANSI the other way round.
int Ansi(int pc_colour) {
  // Bits 1 and 3 keep their places while bits 0 and 2 swap: 6 (brown) becomes 3, and 9 becomes 12.
  return (pc_colour & 8) | (pc_colour & 1) << 2 | (pc_colour & 2) | (pc_colour & 4) >> 2;
}

// How light a colour looks, 0-255.
int Lightness(std::uint32_t rgb) {
  // The weights add up to 10, so greys keep their value: 0xAAAAAA gives 170, which IsLight takes
  // as light, while 0xAA5500 gives 102.
  return static_cast<int>((rgb >> 16 & 0xFF) * 3 + (rgb >> 8 & 0xFF) * 6 + (rgb & 0xFF)) / 10;
}

bool IsLight(int pc_colour) { return Lightness(kPcPalette[pc_colour]) >= 128; }

}  // namespace

MonoLook MonoAttribute(std::uint8_t attribute) {
  const int fg = attribute & 0x0F;
  const int bg = attribute >> 4 & 0x0F;
  const bool bright_text = (fg & 8) != 0;
  MonoLook look;
  look.blank = fg == bg;
  look.reverse = IsLight(bg);
  if (!look.blank) {
    look.bold = !look.reverse && bright_text;
    look.underline = look.reverse && bright_text;
  }
  return look;
}

int Nearest256(std::uint32_t rgb) {
  int best = 16;
  int best_distance = std::numeric_limits<int>::max();
  for (int i = 16; i < 256; ++i) {
    const int d = Distance(rgb, Xterm256(i));
    // A strict comparison keeps the lowest index among equally near ones.
    if (d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

TerminalColours MapAttribute(std::uint8_t attribute, ColourDepth depth) {
  const int fg = attribute & 0x0F;
  const int bg = attribute >> 4 & 0x0F;
  switch (depth) {
    case ColourDepth::Direct:
      return {static_cast<int>(kPcPalette[fg]), static_cast<int>(kPcPalette[bg]), false};
    case ColourDepth::TwoFiftySix:
      return {Nearest256(kPcPalette[fg]), Nearest256(kPcPalette[bg]), false};
    case ColourDepth::Sixteen:
      return {Ansi(fg), Ansi(bg), false};
    case ColourDepth::Eight:
      break;
  }
  // Eight colours have no bright half, so a bright background falls back to its dark form and a
  // bright foreground survives as bold.
  return {Ansi(fg) & 7, Ansi(bg) & 7, fg >= 8};
}

}  // namespace pc::terminal
