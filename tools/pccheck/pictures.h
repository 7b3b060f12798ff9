// The test pictures of pccheck, written straight into video memory.
#pragma once

#include <cstdint>
#include <string_view>

namespace pccheck {

inline constexpr std::uint8_t kTextMode = 0x03;
inline constexpr std::uint8_t kCgaMode = 0x06;
inline constexpr std::uint8_t kEgaMode = 0x0E;

// Sets a video mode through the video BIOS.
void SetMode(std::uint8_t mode);

// Text mode: every character, every attribute, and the help line.
void DrawTextPattern();
// The status line under the pattern (text mode only).
void DrawStatusLine(std::string_view text);

// CGA 640 x 200: a frame, both diagonals, a checkerboard and stripes.
void DrawCgaPicture();
// EGA 640 x 200: sixteen colour bars in a white frame.
void DrawEgaPicture();

}  // namespace pccheck
