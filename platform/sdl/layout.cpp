/*
 * Holds the arithmetic between the PC's picture and the window: the size to open, where the
 * picture sits, how its pixels are scaled and blended, and which driver position a window point
 * means. The functions share no state and depend only on their arguments.
 */
#include "platform/sdl/layout.h"

#include <algorithm>

namespace pc::sdl {
namespace {

constexpr int kDriverWidth = 640;
constexpr int kDriverHeight = 200;

}  // namespace

Aspect PictureAspect(bool square_pixels) {
  return square_pixels ? Aspect{640, 200} : Aspect{640, 480};
}

Rect FitPicture(int window_w, int window_h, Aspect aspect) {
  if (window_w <= 0 || window_h <= 0) {
    return {};
  }
  // Compare window_w / window_h with aspect.width / aspect.height in integers.
  Rect r;
  // Cross-multiplied in 64 bits to avoid rounding and overflow. A 1920x1080 window at 640x480 is
  // too wide (921600 > 691200), so the picture is 1440x1080 with x = 240.
  if (static_cast<long long>(window_w) * aspect.height >
      static_cast<long long>(window_h) * aspect.width) {
    r.h = window_h;
    r.w = static_cast<int>(static_cast<long long>(window_h) * aspect.width / aspect.height);
  } else {
    r.w = window_w;
    r.h = static_cast<int>(static_cast<long long>(window_w) * aspect.height / aspect.width);
  }
  r.x = (window_w - r.w) / 2;
  r.y = (window_h - r.h) / 2;
  return r;
}

Aspect WindowSize(int scale, bool square_pixels, int desktop_w, int desktop_h) {
  const Aspect base = PictureAspect(square_pixels);
  // The largest whole multiple that leaves room for the desktop's panels.
  int fits = 1;
  // On a 1920x1080 desktop the limit is 1728x972: 1280x960 fits and 1920x1440 does not, so a
  // 640x480 base gives 2.
  while (base.width * (fits + 1) <= desktop_w * 9 / 10 &&
         base.height * (fits + 1) <= desktop_h * 9 / 10) {
    ++fits;
  }
  if (scale <= 0) {
    scale = fits;
  }
  // A requested scale may use the full desktop, not just nine tenths, and never drops below 1 even
  // if that is too large.
  while (scale > 1 && (base.width * scale > desktop_w || base.height * scale > desktop_h)) {
    --scale;
  }
  return {base.width * scale, base.height * scale};
}

std::vector<ScaleStep> SharpScale(int source, int target) {
  std::vector<ScaleStep> steps(static_cast<std::size_t>(std::max(target, 0)));
  if (source <= 0 || target <= 0) {
    return steps;
  }
  // Positions in the whole-factor enlargement, in 1/256 of its pixels: the
  // centre of target pixel t falls at (t + 1/2) * enlarged / target - 1/2.
  const std::int64_t factor = std::max(1, target / source);
  const std::int64_t enlarged = source * factor;
  for (int t = 0; t < target; ++t) {
    // For source 2 and target 3, `at` is -43, 128 and 298: the first and last targets take source
    // pixels 0 and 1 unmixed, the middle one mixes them with weight 128.
    const std::int64_t at = (2 * t + 1) * enlarged * 128 / target - 128;
    const std::int64_t pixel = std::max<std::int64_t>(at, 0) >> 8;
    const std::int64_t next = pixel + 1;
    ScaleStep& step = steps[static_cast<std::size_t>(t)];
    step.from = static_cast<std::uint16_t>(pixel / factor);
    if (at > 0 && next < enlarged && next / factor != pixel / factor) {
      step.weight = static_cast<std::uint16_t>(at & 0xFF);
    }
  }
  return steps;
}

// Red and blue are blended in one multiplication, the gap between them taking the carry. The
// weight must be 0 to 256; 0 gives `a` with its top byte cleared, and the added halves round to
// nearest.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t red_blue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight + 0x800080) >> 8;
  const std::uint32_t green = ((a & 0x00FF00) * keep + (b & 0x00FF00) * weight + 0x008000) >> 8;
  return (red_blue & 0xFF00FF) | (green & 0x00FF00);
}

void WindowToDriver(const Rect& picture, int x, int y, int& driver_x, int& driver_y) {
  if (picture.w <= 0 || picture.h <= 0) {
    driver_x = driver_y = 0;
    return;
  }
  // Points in the borders around the picture clamp to its nearest edge.
  driver_x = std::clamp((x - picture.x) * kDriverWidth / picture.w, 0, kDriverWidth - 1);
  driver_y = std::clamp((y - picture.y) * kDriverHeight / picture.h, 0, kDriverHeight - 1);
}

}  // namespace pc::sdl
