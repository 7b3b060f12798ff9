// Screenshots of headless runs: what the monitor shows, as a PNG file.
#pragma once

#include <string>

namespace pc::headless {

// Writes the current video mode's picture; false with `error` set on failure.
bool WriteScreenshot(const std::string& path, std::string& error);

}  // namespace pc::headless
