/*
 * Renders the current picture of the emulated screen, packs its pixels into bytes of red, green
 * and blue, and writes them with libpng's simplified API.
 */
#include "platform/headless/screenshot.h"

#include <png.h>

#include <vector>

#include "platform/video_out.h"

namespace pc::headless {
namespace {

// libpng's image record, released however the write ends.
class PngImage {
 public:
  PngImage(int width, int height) {
    image_.version = PNG_IMAGE_VERSION;
    image_.width = static_cast<png_uint_32>(width);
    image_.height = static_cast<png_uint_32>(height);
    image_.format = PNG_FORMAT_RGB;
  }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  bool Write(const std::string& path, const std::vector<png_byte>& rgb, std::string& error) {
    // The first 0 asks for no conversion to 8 bits, which the samples already have; the second
    // says that rows follow each other without padding, as WriteScreenshot packs them.
    if (png_image_write_to_file(&image_, path.c_str(), 0, rgb.data(), 0, nullptr) != 0) {
      return true;
    }
    error = "cannot write " + path + " (" + image_.message + ")";
    return false;
  }

 private:
  png_image image_{};
};

}  // namespace

bool WriteScreenshot(const std::string& path, std::string& error) {
  const Frame frame = RenderVideo();
  std::vector<png_byte> rgb;
  rgb.reserve(frame.pixels.size() * 3);
  for (const std::uint32_t pixel : frame.pixels) {
    // A pixel holds red in bits 16 to 23 and blue lowest: 0x112233 gives 0x11, 0x22, 0x33.
    rgb.push_back(static_cast<png_byte>(pixel >> 16));
    rgb.push_back(static_cast<png_byte>(pixel >> 8));
    rgb.push_back(static_cast<png_byte>(pixel));
  }
  return PngImage(frame.width, frame.height).Write(path, rgb, error);
}

}  // namespace pc::headless
