/*
 * Writes a frame as an 8-bit RGB PNG through libpng. WritePng unpacks the pixels into a byte
 * buffer with a table of row pointers, and WriteRows makes the libpng calls that can jump out on
 * an error.
 */
#include "platform/host/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace pc {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

class PngWriteStruct {
 public:
  PngWriteStruct()
      : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)),
        info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
  ~PngWriteStruct() { png_destroy_write_struct(&png_, &info_); }
  PngWriteStruct(const PngWriteStruct&) = delete;
  PngWriteStruct& operator=(const PngWriteStruct&) = delete;
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  // Declared before info_ because members are initialised in this order and info_ is created from
  // it.
  png_structp png_;
  png_infop info_;
};

// Kept apart so that libpng's longjmp on an error leaves no locals behind.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, png_uint_32 width,
               png_uint_32 height, png_bytepp rows) {
  // The first pass returns 0; an error in the calls below jumps back here with another value.
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const Frame& frame) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file || frame.width <= 0 || frame.height <= 0) {
    return false;
  }
  std::vector<png_byte> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
  // A pixel 123456h becomes the bytes 12h, 34h, 56h; the bits above 24 are dropped. The frame must
  // not hold more pixels than width x height, the size of the buffer.
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    rgb[i * 3] = static_cast<png_byte>(frame.pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(frame.pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(frame.pixels[i]);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    // Rows point into `rgb`, which must not be resized before they are written. At width 320, row
    // 2 starts at byte 1920.
    rows[y] = &rgb[static_cast<std::size_t>(y) * frame.width * 3];
  }
  PngWriteStruct png;
  if (png.png() == nullptr || png.info() == nullptr) {
    return false;
  }
  if (!WriteRows(png.png(), png.info(), file.get(), static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), rows.data())) {
    return false;
  }
  // Buffered bytes may fail only now, and FileCloser ignores the result of fclose.
  return std::fflush(file.get()) == 0;
}

}  // namespace pc
