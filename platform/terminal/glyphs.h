// Characters a terminal without Unicode can still show.
#pragma once

#include <optional>

namespace pc::terminal {

// The letter of the terminal's line-drawing character (the VT100 set, as
// terminfo's acsc names it) that stands in for a character of the PC's:
// double lines as single ones, shades as the checkerboard, half blocks as
// lines along their edge. Nullopt when none is close.
std::optional<char> LineDrawingFor(char32_t ch);

}  // namespace pc::terminal
