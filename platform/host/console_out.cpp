#include "platform/host/console_out.h"

#include <cstdio>
#include <string>

#include "platform/host/cp437.h"
#include "platform/machine.h"

namespace pc {
namespace {

struct ConsoleState {
  ConsoleTextConverter converter;
};

ConsoleState g_console;

void Write(const std::string& text) {
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

void FlushConsole() {
  // Called at every safe point: the common case must cost nothing.
  if (Machine().console.empty()) return;
  Write(g_console.converter.Convert(TakeConsole()));
}

void EndConsole() {
  FlushConsole();
  Write(g_console.converter.Finish());
  g_console = ConsoleState{};
  const std::string errors = TakeErrors();
  std::fwrite(errors.data(), 1, errors.size(), stderr);
}

}  // namespace pc
