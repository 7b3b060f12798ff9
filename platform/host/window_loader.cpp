#include "platform/host/window_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/host/console_out.h"
#include "platform/program.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Installed, the module is in <prefix>/lib/<program>/ beside the program's
// <prefix>/bin (or games); in the build tree, beside the program itself.
fs::path ModulePath(const std::string& program) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return kWindowModuleFile;
  const fs::path installed = exe.parent_path().parent_path() / "lib" / program / kWindowModuleFile;
  if (fs::exists(installed, ec)) return installed;
  return exe.parent_path() / kWindowModuleFile;
}

// The module stays loaded to the end of the process: SDL and the libraries
// under it leave threads and exit handlers behind that must not be unmapped.
const WindowModule* LoadWindowModule(const std::string& program) {
  const fs::path path = ModulePath(program);
  void* const handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle != nullptr ? static_cast<const WindowModule*>(dlsym(handle, kWindowModuleSymbol))
                           : nullptr;
}

}  // namespace

void WindowLoader::Load() {
  const WindowModule* const module = LoadWindowModule(name_);
  if (module == nullptr) {
    std::fprintf(stderr, "%s: cannot load the window: %s (use --headless, or --terminal)\n",
                 name_.c_str(), dlerror());
    throw ProgramExit{1};
  }
  window_ = module->open(name_, options_);
}

void ShowErrorInWindow(const std::string& program_name, const std::string& text) {
  if (const WindowModule* const module = LoadWindowModule(program_name)) {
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
      return;
    }
    Load();
  }
  window_->Refresh();
}

}  // namespace pc
