// The program's console text on the host's standard output.
#pragma once

namespace pc {

// Writes what the program has put on the console since the last call.
void FlushConsole();
// Flushes and ends the output (a CR still waiting for an LF is written).
void EndConsole();

}  // namespace pc
