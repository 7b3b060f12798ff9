// Between the program's picture and the page's canvas: pixels in the order
// the canvas takes them, and where the page's pointer is for the mouse driver.
#pragma once

#include <cstdint>
#include <vector>

namespace pc::web {

// The picture's 0xRRGGBB pixels as the canvas takes them: R, G, B, A bytes.
void ToRgba(const std::vector<std::uint32_t>& pixels, std::vector<std::uint8_t>& rgba);

// Where a point of the picture (0..1 from its top left) is for the mouse
// driver, whose screen is 640 x 200 in every mode the programs use. A point
// off the picture, or none (a canvas without size), is at its nearest edge.
struct DriverPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(DriverPoint, DriverPoint) = default;
};
DriverPoint DriverPointAt(double x, double y);

}  // namespace pc::web
