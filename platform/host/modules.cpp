/*
 * Finds the host's modules, opens them on first use and keeps the entries it gets. The plotter and
 * media entries share one state with the program name, which SetModuleProgram has to set before
 * the first load for the installed place to be searched. TerminalLoader uses its own name and
 * keeps the opened front end itself. A failed plotter or media load is not remembered, so the next
 * use tries again.
 */
#include "platform/host/modules.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/host/console_out.h"
#include "platform/program.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

struct ModulesState {
  std::string program;
  const MediaModule* media = nullptr;
  const PlotterModule* plotter = nullptr;
};
ModulesState g_modules;

fs::path ModulePath(const std::string& program, const char* file) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // A bare file name leaves the search to dlopen's own library path.
  if (ec) return file;
  if (!program.empty()) {
    const fs::path installed = exe.parent_path().parent_path() / "lib" / program / file;
    if (fs::exists(installed, ec)) return installed;
  }
  return exe.parent_path() / file;
}

class LoadingPlotter final : public Plotter {
 public:
  bool Plot(const Chart& chart, ChartFormat format, std::string_view path,
            std::string& error) override {
    if (g_modules.plotter == nullptr) {
      std::string why;
      g_modules.plotter = static_cast<const PlotterModule*>(
          LoadHostModule(g_modules.program, kPlotterModuleFile, kPlotterModuleSymbol, why));
      if (g_modules.plotter == nullptr) {
        error = "the plotter cannot be loaded: " + why;
        return false;
      }
    }
    return g_modules.plotter->draw(chart, format, std::string(path), error);
  }
};
LoadingPlotter g_loading_plotter;

}  // namespace

const void* LoadHostModule(const std::string& program, const char* file, const char* symbol,
                           std::string& error) {
  const fs::path path = ModulePath(program, file);
  // RTLD_NOW makes an unresolved symbol fail here, with a reason, and not in the middle of a later
  // call.
  void* const handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const void* const entry = handle != nullptr ? dlsym(handle, symbol) : nullptr;
  if (entry == nullptr) {
    const char* const why = dlerror();
    error = why != nullptr ? why : path.string() + ": no " + symbol;
  }
  return entry;
}

void SetModuleProgram(std::string program) {
  // Also forgets the entries found so far, so they are looked up again under the new name.
  g_modules = ModulesState{.program = std::move(program)};
}

const MediaModule* Media(std::string& error) {
  if (g_modules.media == nullptr) {
    g_modules.media = static_cast<const MediaModule*>(
        LoadHostModule(g_modules.program, kMediaModuleFile, kMediaModuleSymbol, error));
  }
  return g_modules.media;
}

void ConnectHostPlotter() { ConnectPlotter(&g_loading_plotter); }

// Never loads the module; only Idle does.
void TerminalLoader::Refresh() {
  if (terminal_ == nullptr) {
    FlushConsole();
    return;
  }
  terminal_->Refresh();
}

void TerminalLoader::Idle(Ticks until) {
  if (terminal_ == nullptr) {
    FlushConsole();
    std::string error;
    const auto* const module = static_cast<const TerminalModule*>(
        LoadHostModule(name_, kTerminalModuleFile, kTerminalModuleSymbol, error));
    if (module == nullptr) {
      std::fprintf(stderr, "%s: cannot load the terminal front end: %s (use --headless)\n",
                   name_.c_str(), error.c_str());
      throw ProgramExit{1};
    }
    terminal_ = module->open(name_);
  }
  terminal_->Idle(until);
}

}  // namespace pc
