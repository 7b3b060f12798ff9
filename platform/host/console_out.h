// The program's console text on the host's standard output.
#pragma once

#include <string>

namespace pc {

// Writes what the program has put on the console since the last call.
void FlushConsole();
// Flushes and ends the output (a CR still waiting for an LF is written);
// returns the end of what the run wrote, for a message box.
std::string EndConsole();

}  // namespace pc
