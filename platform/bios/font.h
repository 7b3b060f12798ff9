// Our 8 x 8 character set for all 256 codes of code page 437: the BIOS ROM
// patterns (codes 0-127 at F000:FA6E) and the text-mode rendering of the
// front ends. Each glyph is 8 bytes, top row first, most significant bit left.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

std::span<const std::uint8_t, 256 * 8> Font8x8();

}  // namespace pc
