// Where the PC's picture goes in a window: aspect, scaling and the way back
// from window pixels to mouse driver coordinates.
#pragma once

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

// The window size for a scale factor (0 = a size that suits the desktop).
Aspect WindowSize(int scale, bool square_pixels, int desktop_w, int desktop_h);

// A window pixel inside the picture to mouse driver coordinates (0-639, 0-199).
void WindowToDriver(const Rect& picture, int x, int y, int& driver_x, int& driver_y);

}  // namespace pc::sdl
