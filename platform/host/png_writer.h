// Writing a frame as a PNG file.
#pragma once

#include <string>

#include "platform/host/video_out.h"

namespace pc {

// False when the file cannot be written.
bool WritePng(const std::string& path, const Frame& frame);

}  // namespace pc
