// A PNG file read back as RGB pixels, for tests that look at pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

struct RgbImage {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel, row by row
  // The pixel at (x, y) as 0xRRGGBB.
  std::uint32_t At(std::uint32_t x, std::uint32_t y) const;
};

// The picture in `file`; a test failure and an empty picture when there is
// none.
RgbImage ReadRgbPng(const std::filesystem::path& file);

}  // namespace testsupport
