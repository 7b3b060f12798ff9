/*
 * Decodes a PNG file with libpng's simplified interface and packs each pixel into one 0xRRGGBB
 * number. Failures are thrown with the path and libpng's message.
 */
#include <png.h>

#include <memory>

#include "tools/picturetool/rgb_image.h"

namespace pictures {
namespace {

struct ImageFree {
  void operator()(png_image* image) const { png_image_free(image); }
};

}  // namespace

RgbImage ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Frees libpng's state on every way out, including the throws.
  const std::unique_ptr<png_image, ImageFree> guard(&image);
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    throw PictureError(path + ": not a readable PNG file (" + image.message + ")");
  }
  // Must stand between the two read calls: the first fills in the width and height, and the buffer
  // size depends on them and on this format.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, which the i * 3 indexing needs.
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    throw PictureError(path + ": damaged PNG file (" + image.message + ")");
  }
  RgbImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    out.pixels[i] = static_cast<std::uint32_t>(rgb[i * 3]) << 16 |
                    static_cast<std::uint32_t>(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
  }
  return out;
}

}  // namespace pictures
