// The terminal module's entry, which the runner's TerminalLoader looks up.
#include "platform/host/modules.h"
#include "platform/terminal/terminal_front_end.h"

namespace {

std::unique_ptr<pc::FrontEnd> OpenTerminal(std::string program_name) {
  return std::make_unique<pc::terminal::TerminalFrontEnd>(std::move(program_name));
}

}  // namespace

extern "C" const pc::TerminalModule pc_terminal_module{&OpenTerminal};
