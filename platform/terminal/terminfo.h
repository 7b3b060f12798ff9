// Questions to the terminfo database before curses starts.
#pragma once

#include <string>
#include <string_view>

namespace pc::terminal {

// "xterm" of "xterm-256color".
std::string_view TerminalFamily(std::string_view term);

// Where COLORTERM says the terminal shows RGB colours ("truecolor", "24bit")
// and $TERM's entry cannot send them, the direct-colour entry of its family if
// the system has one; otherwise empty ($TERM's own entry is right).
std::string DirectColourEntry();

}  // namespace pc::terminal
