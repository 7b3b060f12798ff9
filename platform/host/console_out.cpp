#include "platform/host/console_out.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/host/quiet_write.h"
#include "platform/machine.h"
#include "platform/machine/cp437.h"

namespace pc {
namespace {

struct ConsoleState {
  ConsoleTextConverter output;
  ConsoleTextConverter error;
  // Standard output could not take some of the text. A failing standard
  // error is not counted: there would be nowhere to say so.
  bool output_failed = false;
};

ConsoleState g_console;

void Write(int fd, const std::string& text) {
  if (text.empty()) return;
  // Whatever the runner printed itself goes first.
  std::fflush(fd == STDOUT_FILENO ? stdout : stderr);
  if (!WriteAllQuietly(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) &&
      fd == STDOUT_FILENO) {
    g_console.output_failed = true;
  }
}

}  // namespace

bool FlushConsole() {
  // Called at every safe point: the common case must cost nothing.
  const MachineState& m = Machine();
  if (!m.console.empty()) Write(STDOUT_FILENO, g_console.output.Convert(TakeConsole()));
  if (!m.console_error.empty()) Write(STDERR_FILENO, g_console.error.Convert(TakeConsoleError()));
  return !g_console.output_failed;
}

bool EndConsole() {
  FlushConsole();
  Write(STDOUT_FILENO, g_console.output.Finish());
  Write(STDERR_FILENO, g_console.error.Finish());
  const bool ok = !g_console.output_failed;
  g_console = ConsoleState{};
  return ok;
}

}  // namespace pc
