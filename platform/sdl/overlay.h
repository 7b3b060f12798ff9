// Marks the window draws over the PC's picture, in the frame it presents and
// never in video memory: the program does not see them.
#pragma once

#include "platform/host/video_out.h"

namespace pc::sdl {

// "Paused" in a framed box in the middle of the picture.
void DrawPausedMark(Frame& frame);

}  // namespace pc::sdl
