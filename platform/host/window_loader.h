// The window front end as the runner sees it: SDL and the libraries it brings
// sit in a module loaded only when the window opens (the program's first
// graphics mode or first halt), so runs that only print or use the terminal
// never load them.
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"

namespace pc {

// What the window module exports under kWindowModuleSymbol.
struct WindowModule {
  // The window front end for the run's options (pc::Options()).
  std::unique_ptr<FrontEnd> (*open)(std::string program_name);
};
inline constexpr const char* kWindowModuleSymbol = "pc_window_module";
inline constexpr const char* kWindowModuleFile = "window.so";

class WindowLoader final : public FrontEnd {
 public:
  explicit WindowLoader(std::string program_name) : name_(std::move(program_name)) {}

  void Idle(Ticks until) override;
  void Refresh() override;

 private:
  void Load();

  std::string name_;
  std::unique_ptr<FrontEnd> window_;
};

}  // namespace pc
