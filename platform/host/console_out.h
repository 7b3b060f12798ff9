// The program's console text on the host's standard output, its standard
// error at the end of the run.
#pragma once

#include <string>

namespace pc {

// Writes what the program has put on the console since the last call; false
// once a write to standard output has failed (a full disk, a closed pipe).
bool FlushConsole();

struct ConsoleEnd {
  std::string written;  // the end of what the run wrote, for a message box
  bool output_ok;       // standard output took all of its text
};
// Flushes and ends the output (a CR still waiting for an LF is written) and
// hands the program's standard error to the host's.
ConsoleEnd EndConsole();

}  // namespace pc
