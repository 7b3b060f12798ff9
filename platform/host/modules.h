// The parts of the host side that bring libraries of their own live in
// modules loaded when first needed, so that a run pays only for what it uses:
// terminal.so (ncursesw), media.so (the sound renderer with libadplug and the
// WAV recording, PNG files with libpng), plotter.so (cairo and fontconfig) and
// window.so (SDL, see window_loader.h). Installed, a module is in
// <prefix>/lib/<program>/ beside the program's <prefix>/bin (or games); in the
// build tree, beside the program itself.
#pragma once

#include <memory>
#include <string>

#include "platform/host/video_out.h"
#include "platform/machine.h"
#include "platform/plotter.h"

namespace pc {

// The exported entry of `file` (one of the k...ModuleFile names), or null with
// the loader's reason in `error`. A module stays loaded to the end of the
// process: the libraries under it may leave threads and exit handlers behind.
const void* LoadHostModule(const std::string& program, const char* file, const char* symbol,
                           std::string& error);

// The program whose installed modules are looked for; the runner sets it.
void SetModuleProgram(std::string program);

struct TerminalModule {
  std::unique_ptr<FrontEnd> (*open)(std::string program_name);
};
inline constexpr const char* kTerminalModuleSymbol = "pc_terminal_module";
inline constexpr const char* kTerminalModuleFile = "terminal.so";

// The sound of a run in a WAV file, as the runner drives it.
class SoundRecorder {
 public:
  virtual ~SoundRecorder() = default;
  // Whether the file could be created.
  virtual bool Ok() const = 0;
  // For pc::SetSoundListener.
  virtual void OnSound(const SoundEvent& event) = 0;
  // Records the rest of the run up to `end` and completes the file.
  virtual bool Finish(Ticks end) = 0;
};

struct MediaModule {
  // False when the file cannot be written.
  bool (*write_png)(const std::string& path, const Frame& frame);
  // The run's sound into a WAV file at `path`; check Ok().
  std::unique_ptr<SoundRecorder> (*record)(const std::string& path);
};
inline constexpr const char* kMediaModuleSymbol = "pc_media_module";
inline constexpr const char* kMediaModuleFile = "media.so";

struct PlotterModule {
  bool (*draw)(const Chart& chart, ChartFormat format, const std::string& path, std::string& error);
};
inline constexpr const char* kPlotterModuleSymbol = "pc_plotter_module";
inline constexpr const char* kPlotterModuleFile = "plotter.so";

// The media module, or null with the reason in `error`.
const MediaModule* Media(std::string& error);

// Connects a plotter to the stand-in PC that loads the plotter module with
// the first chart.
void ConnectHostPlotter();

// The terminal front end, loaded when the program first waits: until then it
// has not taken the terminal over and only passes the console text on.
class TerminalLoader final : public FrontEnd {
 public:
  explicit TerminalLoader(std::string program_name) : name_(std::move(program_name)) {}

  void Idle(Ticks until) override;
  void Refresh() override;

 private:
  std::string name_;
  std::unique_ptr<FrontEnd> terminal_;
};

}  // namespace pc
