/*
 * Puts off loading the window module until the program first waits or draws outside video mode 3.
 * Idle and Refresh share one lazy path: flush the console, load the module, keep the front end it
 * opens, then forward each call to it. An error box loads the module by itself and needs no open
 * window.
 */
#include "platform/host/window_loader.h"

#include <cstdio>

#include "platform/host/console_out.h"
#include "platform/host/modules.h"
#include "platform/program.h"

namespace pc {
namespace {

const WindowModule* LoadWindowModule(const std::string& program, std::string& error) {
  return static_cast<const WindowModule*>(
      LoadHostModule(program, kWindowModuleFile, kWindowModuleSymbol, error));
}

}  // namespace

void WindowLoader::Load() {
  std::string error;
  const WindowModule* const module = LoadWindowModule(name_, error);
  if (module == nullptr) {
    std::fprintf(stderr, "%s: cannot load the window: %s (use --headless, or --terminal)\n",
                 name_.c_str(), error.c_str());
    // Leaves window_ null, so nothing is forwarded to a front end that never opened.
    throw ProgramExit{1};
  }
  window_ = module->open(name_, options_);
}

void ShowErrorInWindow(const std::string& program_name, const std::string& text) {
  std::string error;
  if (const WindowModule* const module = LoadWindowModule(program_name, error)) {
    module->show_error(program_name, text);
  }
}

void WindowLoader::Idle(Ticks until) {
  if (window_ == nullptr) {
    FlushConsole();
    Load();
  }
  window_->Idle(until);
}

void WindowLoader::Refresh() {
  if (window_ == nullptr) {
    FlushConsole();
    // The first picture a program draws opens the window, before it waits.
    if (Peek(kBiosDataSeg, kBdaVideoMode) == 0x03) {
      // Mode 3 is 80-column colour text; Idle opens the window even then.
      return;
    }
    Load();
  }
  window_->Refresh();
}

}  // namespace pc
