// The window's screenshots: the picture as the window shows it (at the
// monitor's aspect) and, beside it, the PC's own pixels, saved in the user's
// Pictures directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/video_out.h"
#include "platform/sdl/layout.h"

namespace pc::sdl {

// Where screenshots go: `xdg-user-dir PICTURES` when it names a directory of
// its own, else ~/Pictures when it exists, else `fallback` (the directory the
// program was started in).
std::filesystem::path PicturesDirectory(const std::filesystem::path& fallback);

// The frame scaled to width x height: each pixel repeated the largest whole
// number of times that fits, and only the rest blended with its neighbour,
// so edges stay sharp at any size.
Frame ScaleSharp(const Frame& frame, int width, int height);

// Saves "<program>-<date>-<time>.png" (the picture at `aspect`, twice the
// PC's width) and "...-raw.png" (the frame itself) in `directory`. Returns
// the first file's path, or nullopt when a file could not be written.
std::optional<std::filesystem::path> SaveScreenshot(const std::filesystem::path& directory,
                                                    std::string_view program, const Frame& frame,
                                                    Aspect aspect);

}  // namespace pc::sdl
