#include "engine/fatal.h"

#include <cstdlib>

#include "platform/dos.h"
#include "platform/machine.h"

namespace engine {

namespace {

void ConsoleExit(const std::string& message) {
  pc::ConsoleWrite(message);
  pc::dos::Exit(1);
}

struct FatalState {
  FatalHandler handler = ConsoleExit;
};

FatalState g_fatal;

}  // namespace

void SetFatalHandler(FatalHandler handler) { g_fatal.handler = handler ? handler : ConsoleExit; }

void ResetFatal() { g_fatal = {}; }

void EngineFatal(const std::string& message) {
  g_fatal.handler(message);
  // A handler that returns breaks the contract; there is nowhere to go back to.
  std::abort();
}

}  // namespace engine
