// The program's console text on the host's standard output and standard error.
#pragma once

namespace pc {

// Writes what the program has put on the console since the last call; false
// once a write to standard output has failed (a full disk, a closed pipe).
bool FlushConsole();
// Flushes and ends the output (a CR still waiting for an LF is written);
// false when any of standard output's text could not be written.
bool EndConsole();

}  // namespace pc
