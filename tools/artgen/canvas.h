// A picture being drawn: one colour index a pixel (0-15 for EGA, 0 or 1 for
// CGA), and the few shapes the art is made of.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/host/video_out.h"

namespace artgen {

// Named EGA colours.
enum Colour : std::uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// A colour, or two colours mixed in a pattern anchored to the picture.
struct Ink {
  enum class Mix { kSolid, kChecker, kQuarter, kEighth };
  std::uint8_t colour = 0;
  std::uint8_t other = 0;  // shown on the pattern's dots
  Mix mix = Mix::kSolid;

  Ink() = default;
  Ink(std::uint8_t c) : colour(c), other(c) {}  // a plain colour is an ink
  Ink(std::uint8_t c, std::uint8_t dots, Mix m) : colour(c), other(dots), mix(m) {}
  std::uint8_t At(int x, int y) const;
};

class Canvas {
 public:
  Canvas(int width, int height, std::uint8_t fill = 0);
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t At(int x, int y) const;
  // Pixels off the canvas are ignored.
  void Set(int x, int y, const Ink& ink);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// Rectangles are given by their corners, both included.
void Fill(Canvas& c, int x1, int y1, int x2, int y2, const Ink& ink);
void Frame(Canvas& c, int x1, int y1, int x2, int y2, const Ink& ink);
// A raised edge: light on the top and left, dark on the bottom and right.
void Bevel(Canvas& c, int x1, int y1, int x2, int y2, const Ink& light, const Ink& dark);

// Text in the 8 x 8 font, each font pixel drawn sx by sy; a space advances
// half a character.
void Text(Canvas& c, int x, int y, std::string_view text, const Ink& ink, int sx = 1, int sy = 1);
// The same with every stroke one pixel wider.
void BoldText(Canvas& c, int x, int y, std::string_view text, const Ink& ink, int sy = 1);
int TextWidth(std::string_view text, int sx = 1);
// The glyph's rows, for shapes drawn from it.
std::span<const std::uint8_t> Glyph(unsigned char code);

// A shape given as a test of points (u, v) of the unit square, right and
// down, drawn into the box (x, y, w, h) where most of a pixel is inside.
using Region = std::function<bool(double u, double v)>;
void Shape(Canvas& c, int x, int y, int w, int h, const Region& inside, const Ink& ink);
// The pixels of the box that are inside the shape.
std::vector<bool> ShapeMask(int w, int h, const Region& inside);

Canvas Crop(const Canvas& c, int x, int y, int w, int h);
void Blit(Canvas& to, const Canvas& from, int x, int y);
// Cells of one size, `columns` a row, left to right and top to bottom.
Canvas Sheet(std::span<const Canvas> cells, int columns);

// The picture as the monitor shows it: EGA colours, or CGA black and white.
pc::Frame ToFrame(const Canvas& c, bool cga);
// The same, each pixel sx by sy, for looking at the art.
pc::Frame Magnified(const Canvas& c, bool cga, int sx, int sy);

}  // namespace artgen
