// Where the PC's picture goes in a window: aspect, scaling and the way back
// from window pixels to mouse driver coordinates.
#pragma once

#include <cstdint>
#include <vector>

namespace pc::sdl {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The picture's shape on a PC monitor: 640 x 200 shown 4:3, so each pixel is
// 2.4 times as tall as it is wide; with square pixels it keeps 640:200.
struct Aspect {
  int width = 640;
  int height = 480;
};
Aspect PictureAspect(bool square_pixels);

// The largest rectangle of the picture's aspect inside the window, centred:
// borders fill the rest.
Rect FitPicture(int window_w, int window_h, Aspect aspect);

// The window size for a scale factor (0 = a size that suits the desktop); a
// scale too large for the desktop is reduced until the window fits on it.
Aspect WindowSize(int scale, bool square_pixels, int desktop_w, int desktop_h);

// One axis of the sharp scaling: the picture is enlarged by the largest whole
// factor that fits, each pixel repeated, and only the rest is smoothed, so a
// target pixel either repeats one source pixel or, where two meet, blends
// them. Target pixel t takes source pixel `from`, blended with `from + 1` by
// weight / 256.
struct ScaleStep {
  std::uint16_t from = 0;
  std::uint16_t weight = 0;  // 0 to 255
  friend bool operator==(const ScaleStep&, const ScaleStep&) = default;
};
std::vector<ScaleStep> SharpScale(int source, int target);
// (a * (256 - weight) + b * weight) / 256, rounded, for each of the three
// colours of two 0xRRGGBB pixels.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight);

// A window pixel inside the picture to mouse driver coordinates (0-639, 0-199).
void WindowToDriver(const Rect& picture, int x, int y, int& driver_x, int& driver_y);

}  // namespace pc::sdl
