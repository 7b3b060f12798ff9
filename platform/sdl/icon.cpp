/*
 * Decodes a PNG to RGBA pixels with libpng and hands them to SDL as the window's icon. A failure
 * at any step returns quietly, since the icon is optional.
 */
#include "platform/sdl/icon.h"

#include <png.h>

#include <memory>
#include <vector>

namespace pc::sdl {
namespace {

// Frees libpng's state on the early returns too; a copy would free it twice.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

void SetWindowIcon(SDL_Window* window, std::span<const std::uint8_t> png) {
  if (window == nullptr || png.empty()) return;
  PngImage decoder;
  if (png_image_begin_read_from_memory(&decoder.image, png.data(), png.size()) == 0) return;
  decoder.image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(decoder.image));
  const int pitch = static_cast<int>(PNG_IMAGE_ROW_STRIDE(decoder.image));
  if (png_image_finish_read(&decoder.image, nullptr, pixels.data(), pitch, nullptr) == 0) return;
  // The surface borrows `pixels` rather than copying them, so the vector must outlive it; being
  // declared earlier, it is destroyed later.
  const std::unique_ptr<SDL_Surface, SurfaceFree> surface(SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), static_cast<int>(decoder.image.width), static_cast<int>(decoder.image.height),
      32, pitch, SDL_PIXELFORMAT_RGBA32));
  if (surface) SDL_SetWindowIcon(window, surface.get());
}

}  // namespace pc::sdl
