#include "platform/host/console_out.h"

#include <cstdio>
#include <string>

#include "platform/machine.h"
#include "platform/machine/cp437.h"

namespace pc {
namespace {

// What is kept of the run's output for EndConsole's answer.
constexpr std::size_t kTailBytes = 2048;

struct ConsoleState {
  ConsoleTextConverter converter;
  std::string tail;
};

ConsoleState g_console;

void Write(const std::string& text) {
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  g_console.tail += text;
  if (g_console.tail.size() > kTailBytes) {
    g_console.tail.erase(0, g_console.tail.size() - kTailBytes);
  }
}

}  // namespace

void FlushConsole() {
  // Called at every safe point: the common case must cost nothing.
  if (Machine().console.empty()) return;
  Write(g_console.converter.Convert(TakeConsole()));
}

std::string EndConsole() {
  FlushConsole();
  Write(g_console.converter.Finish());
  std::string written = std::move(g_console.tail);
  g_console = ConsoleState{};
  const std::string errors = TakeErrors();
  std::fwrite(errors.data(), 1, errors.size(), stderr);
  return written + errors;
}

}  // namespace pc
