#include "tools/artgen/title.h"

#include <array>
#include <string_view>

namespace artgen {
namespace {

constexpr std::string_view kName = "ZANDOLE";
constexpr int kWidth = 280;
constexpr int kHeight = 32;
// Each letter is its font glyph smoothed to 16 x 16 and drawn in a cell of
// 40 x 28 (ink 30 x 28), wide enough to look bold on the screen's tall pixels.
constexpr int kCellWidth = 40;
constexpr int kLetterHeight = 32;
constexpr int kSmooth = 16;
constexpr int kShadowX = 3;
constexpr int kShadowY = 2;

using Bitmap = std::array<std::array<bool, kSmooth>, kSmooth>;

// The glyph doubled with the corners of its diagonals filled in (Scale2x).
Bitmap Smoothed(unsigned char code) {
  const auto rows = Glyph(code);
  const auto at = [&](int x, int y) {
    if (x < 0 || y < 0 || x > 7 || y > 7) return false;
    return (rows[static_cast<std::size_t>(y)] >> (7 - x) & 1) != 0;
  };
  Bitmap out{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool p = at(x, y);
      const bool a = at(x, y - 1);
      const bool b = at(x + 1, y);
      const bool c = at(x - 1, y);
      const bool d = at(x, y + 1);
      std::array<bool, 4> e = {p, p, p, p};
      if (c == a && c != d && a != b) e[0] = a;
      if (a == b && a != c && b != d) e[1] = b;
      if (d == c && d != b && c != a) e[2] = c;
      if (b == d && b != a && d != c) e[3] = d;
      out[static_cast<std::size_t>(2 * y)][static_cast<std::size_t>(2 * x)] = e[0];
      out[static_cast<std::size_t>(2 * y)][static_cast<std::size_t>(2 * x + 1)] = e[1];
      out[static_cast<std::size_t>(2 * y + 1)][static_cast<std::size_t>(2 * x)] = e[2];
      out[static_cast<std::size_t>(2 * y + 1)][static_cast<std::size_t>(2 * x + 1)] = e[3];
    }
  }
  return out;
}

template <class InkAt>
void Letters(Canvas& c, int x0, int y0, InkAt ink_at) {
  for (std::size_t i = 0; i < kName.size(); ++i) {
    const Bitmap bits = Smoothed(static_cast<unsigned char>(kName[i]));
    const int left = x0 + static_cast<int>(i) * kCellWidth;
    for (int y = 0; y < kLetterHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        const int sx = x * kSmooth / kCellWidth;
        const int sy = y * kSmooth / kLetterHeight;
        if (bits[static_cast<std::size_t>(sy)][static_cast<std::size_t>(sx)]) {
          c.Set(left + x, y0 + y, ink_at(y));
        }
      }
    }
  }
}

}  // namespace

Canvas GameName(bool cga) {
  Canvas c(kWidth, kHeight);
  // The font's letters leave their last two of eight columns blank.
  const int ink_width = static_cast<int>(kName.size()) * kCellWidth - kCellWidth / 4;
  const int x = (kWidth - ink_width - kShadowX) / 2;
  if (cga) {
    // White letters over a white shadow, parted from it by a black edge.
    Letters(c, x + kShadowX, kShadowY, [](int) { return Ink(1); });
    for (const auto [dx, dy] :
         std::array<std::array<int, 2>, 5>{{{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}}) {
      Letters(c, x + dx, dy, [](int) { return Ink(0); });
    }
    Letters(c, x, 0, [](int) { return Ink(1); });
    return c;
  }
  Letters(c, x + kShadowX, kShadowY, [](int) { return Ink(kRed); });
  Letters(c, x, 0, [](int y) {
    if (y < 4) return Ink(kWhite, kYellow, Ink::Mix::kChecker);
    if (y < 14) return Ink(kYellow);
    if (y < 17) return Ink(kYellow, kBrown, Ink::Mix::kChecker);
    return Ink(kBrown);
  });
  return c;
}

}  // namespace artgen
