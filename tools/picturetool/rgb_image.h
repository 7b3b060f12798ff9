// A picture as the converter sees it: RGB pixels, row by row.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pictures {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Every refusal of the converter; the message names the file it concerns.
struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Any PNG (palette, grey, RGB, with or without alpha; alpha is ignored).
RgbImage ReadPng(const std::string& path);

}  // namespace pictures
