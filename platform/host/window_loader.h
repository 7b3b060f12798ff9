// The window front end as the runner sees it: SDL and the libraries it brings
// sit in a module loaded only when the window opens (the program's first
// graphics mode or first halt), so runs that only print or use the terminal
// never load them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/host/settings.h"
#include "platform/machine.h"

namespace pc {

struct WindowOptions {
  int scale = 0;
  bool square_pixels = false;
  // What the window remembers between runs (its size, fullscreen); may be null.
  Settings* settings = nullptr;
  std::span<const std::uint8_t> icon_png;
  // Where screenshots go when the user has no Pictures directory.
  std::filesystem::path started_in;
};

// What the window module exports under kWindowModuleSymbol.
struct WindowModule {
  std::unique_ptr<FrontEnd> (*open)(std::string program_name, const WindowOptions& options);
  // Shows `text` in an error box titled `title` and waits until it is closed;
  // nothing when no display can show it.
  void (*show_error)(const std::string& title, const std::string& text);
};
inline constexpr const char* kWindowModuleSymbol = "pc_window_module";
inline constexpr const char* kWindowModuleFile = "window.so";

class WindowLoader final : public FrontEnd {
 public:
  WindowLoader(std::string program_name, WindowOptions options)
      : name_(std::move(program_name)), options_(std::move(options)) {}

  void Idle(Ticks until) override;
  void Refresh() override;

 private:
  void Load();

  std::string name_;
  WindowOptions options_;
  std::unique_ptr<FrontEnd> window_;
};

// The error box of the window module for a user without a terminal; nothing
// when the module cannot be loaded.
void ShowErrorInWindow(const std::string& program_name, const std::string& text);

}  // namespace pc
