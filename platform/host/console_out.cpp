#include "platform/host/console_out.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/host/quiet_write.h"
#include "platform/machine.h"
#include "platform/machine/cp437.h"

namespace pc {
namespace {

// What is kept of the run's output for EndConsole's answer.
constexpr std::size_t kTailBytes = 2048;

struct ConsoleState {
  ConsoleTextConverter converter;
  std::string tail;
  bool output_failed = false;
};

ConsoleState g_console;

void Write(const std::string& text) {
  if (text.empty()) return;
  // Whatever the runner printed itself goes first.
  std::fflush(stdout);
  if (!WriteAllQuietly(STDOUT_FILENO, reinterpret_cast<const std::uint8_t*>(text.data()),
                       text.size())) {
    g_console.output_failed = true;
  }
  g_console.tail += text;
  if (g_console.tail.size() > kTailBytes) {
    g_console.tail.erase(0, g_console.tail.size() - kTailBytes);
  }
}

}  // namespace

bool FlushConsole() {
  // Called at every safe point: the common case must cost nothing.
  if (!Machine().console.empty()) Write(g_console.converter.Convert(TakeConsole()));
  return !g_console.output_failed;
}

ConsoleEnd EndConsole() {
  FlushConsole();
  Write(g_console.converter.Finish());
  ConsoleEnd end{std::move(g_console.tail), !g_console.output_failed};
  g_console = ConsoleState{};
  const std::string errors = TakeErrors();
  std::fwrite(errors.data(), 1, errors.size(), stderr);
  end.written += errors;
  return end;
}

}  // namespace pc
