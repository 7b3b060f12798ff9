// What a person sees on the monitor: video memory turned into RGB pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
};

struct FrameOptions {
  bool cursor = false;  // draw the text cursor (front ends blink it)
};

// The current video mode's picture: graphics modes at 640 x 200 with the CGA
// or EGA colours, text modes with our font, 8 x 8 cells doubled in height
// (640 x 400 for 80 columns).
Frame RenderVideo(const FrameOptions& options = {});

// The sixteen colours of the CGA/EGA palette as 0xRRGGBB.
std::uint32_t PaletteColour(int index);

// A cheap fingerprint of what RenderVideo would show, to skip unchanged frames.
std::uint64_t VideoFingerprint();

}  // namespace pc
