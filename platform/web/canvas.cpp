/*
 * Converts packed pixels to canvas bytes and pointer fractions to mouse driver coordinates,
 * without state.
 */
#include "platform/web/canvas.h"

namespace pc::web {
namespace {

constexpr int kDriverWidth = 640;
constexpr int kDriverHeight = 200;

int DriverCoordinate(double at, int size) {
  if (!(at > 0)) return 0;  // also a NaN from a canvas without size
  // The last valid coordinate is size - 1: of 640, 0.5 gives 320 and 1.0 gives 639.
  if (at >= 1) return size - 1;
  return static_cast<int>(at * size);
}

}  // namespace

void ToRgba(const std::vector<std::uint32_t>& pixels, std::vector<std::uint8_t>& rgba) {
  // Replaces the caller's old contents; 0x123456 becomes 12 34 56 FF, opaque.
  rgba.resize(pixels.size() * 4);
  std::size_t i = 0;
  for (const std::uint32_t pixel : pixels) {
    rgba[i++] = static_cast<std::uint8_t>(pixel >> 16);
    rgba[i++] = static_cast<std::uint8_t>(pixel >> 8);
    rgba[i++] = static_cast<std::uint8_t>(pixel);
    rgba[i++] = 0xFF;
  }
}

DriverPoint DriverPointAt(double x, double y) {
  return DriverPoint{DriverCoordinate(x, kDriverWidth), DriverCoordinate(y, kDriverHeight)};
}

}  // namespace pc::web
