/*
 * Decodes a PNG file through libpng's simplified interface into packed RGB bytes and picks single
 * pixels out of them. Rows follow each other without padding, which the pixel lookup relies on.
 */
#include "support/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

namespace testsupport {

// There is no range check, so x and y must lie inside the picture. With a width of 4, (1, 2)
// starts at byte (2 * 4 + 1) * 3 = 27.
std::uint32_t RgbImage::At(std::uint32_t x, std::uint32_t y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  return std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
}

RgbImage ReadRgbPng(const std::filesystem::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  RgbImage image;
  if (!png_image_begin_read_from_file(&png, file.c_str())) {
    ADD_FAILURE() << "no PNG at " << file;
    return image;
  }
  png.format = PNG_FORMAT_RGB;
  image.width = png.width;
  image.height = png.height;
  // PNG_IMAGE_SIZE counts by png.format, so the format has to be set before this.
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  EXPECT_TRUE(png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr));
  return image;
}

}  // namespace testsupport
