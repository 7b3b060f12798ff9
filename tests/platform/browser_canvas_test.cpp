/*
 * Checks two conversions for the browser canvas: packed 24-bit colours into RGBA bytes, and a
 * pointer position given as fractions of the picture into a pixel of a 640 by 200 screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/web/canvas.h"

namespace {

using pc::web::DriverPoint;
using pc::web::DriverPointAt;

TEST(BrowserCanvas, PixelsGoOutAsRedGreenBlueAndOpaque) {
  std::vector<std::uint8_t> rgba(3, 0x77);  // what a larger picture left
  pc::web::ToRgba({0x123456, 0xFFFFFF}, rgba);
  EXPECT_EQ(rgba, (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(BrowserCanvas, ThePointerIsOnTheDriversScreenAndStaysOnIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double x, y;
    DriverPoint point;
  } cases[] = {
      {0.0, 0.0, {0, 0}},
      {0.5, 0.5, {320, 100}},
      {0.9999, 0.9999, {639, 199}},
      {1.0, 1.0, {639, 199}},
      {-0.2, 1.7, {0, 199}},
      {nan, nan, {0, 0}},
      {INFINITY, -INFINITY, {639, 0}},
  };
  // A position of 1.0 must give the last pixel, 639, and not 640. NaN is false in every ordered
  // comparison.
  for (const auto& c : cases) {
    EXPECT_EQ(DriverPointAt(c.x, c.y), c.point) << c.x << ", " << c.y;
  }
}

}  // namespace
