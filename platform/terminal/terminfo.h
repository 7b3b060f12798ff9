// Questions to the terminfo database before curses starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/rewrite.h"

namespace pc::terminal {

// "xterm" of "xterm-256color".
std::string_view TerminalFamily(std::string_view term);

// Where COLORTERM says the terminal shows RGB colours ("truecolor", "24bit")
// and $TERM's entry cannot send them, the direct-colour entry of its family if
// the system has one; otherwise empty ($TERM's own entry is right).
std::string DirectColourEntry();

// Direct-colour entries send colours below 8 as palette indices, so black
// (0x000000) would show as the theme's colour 0. For such an entry (empty:
// $TERM's), what it sends for foreground and background 0, each with the RGB
// form of black in the entry's own syntax; none for other entries.
std::vector<Replacement> BlackAsRgb(const std::string& entry);

}  // namespace pc::terminal
