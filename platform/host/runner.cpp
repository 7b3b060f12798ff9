// The program runner: power-on, the front end, the program's run and its exit.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/bios/shellhost.h"
#include "platform/dos/data.h"
#include "platform/dos/unique_fd.h"
#include "platform/headless/headless_front_end.h"
#include "platform/headless/script.h"
#include "platform/host/console_out.h"
#include "platform/host/modules.h"
#include "platform/host/printer.h"
#include "platform/host/settings.h"
#include "platform/host/wheel.h"
#include "platform/host/window_loader.h"
#include "platform/program.h"
#include "platform/program/command_line.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Whether the process can reach a terminal: its standard output or error, or
// a controlling terminal.
bool HasTerminal() {
  if (::isatty(STDOUT_FILENO) != 0 || ::isatty(STDERR_FILENO) != 0) return true;
  const dos::UniqueFd tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  return tty.valid();
}

constexpr int kExitUsage = 64;
constexpr int kExitHostFailure = 1;
constexpr std::uint32_t kSecondsPerDay = 86400;

std::uint32_t HostSecondsOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) %
         kSecondsPerDay;
}

std::optional<fs::path> DefaultGameDirectory(const ProgramInfo& info) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return fs::path(xdg) / info.data_directory;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".local" / "share" / info.data_directory;
  }
  return std::nullopt;
}

// The program's own files that are no user's document.
std::string DefaultStateDirectory(const ProgramInfo& info) {
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && *xdg == '/') {
    return (fs::path(xdg) / info.name).string();
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    return (fs::path(home) / ".local" / "state" / info.name).string();
  }
  return {};
}

// The game directory becomes the current directory; the data installed next
// to the program is where DOS looks for data files not found there.
bool EnterGameDirectory(const ProgramInfo& info, const HostOptions& options, std::string& error) {
  const std::optional<fs::path> dir =
      options.dir ? std::optional<fs::path>(*options.dir) : DefaultGameDirectory(info);
  if (!dir) {
    error = "no game directory: set HOME or XDG_DATA_HOME, or use --dir";
    return false;
  }
  std::error_code ec;
  fs::create_directories(*dir, ec);
  if (!ec) fs::current_path(*dir, ec);
  if (ec) {
    error = "cannot use the game directory " + dir->string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::string InstalledDataDirectory(const ProgramInfo& info) {
  if (info.installed_data.empty()) return {};
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (exe.parent_path() / info.installed_data).lexically_normal().string();
}

void Report(const ProgramInfo& info, const std::string& message) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(info.name.size()), info.name.data(),
               message.c_str());
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info, ProgramMain main) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  std::string error;
  std::error_code ec_ignored;
  auto line = ParseCommandLine(args, info, error);
  if (!line) {
    Report(info, error + " (see --help)");
    return kExitUsage;
  }
  if (line->help) {
    PrintHelp(info);
    return 0;
  }
  if (line->version) {
    std::printf("%.*s\n", static_cast<int>(info.version_line.size()), info.version_line.data());
    return 0;
  }
  // What the user keeps for every start; a scripted run goes without, so it
  // runs the same anywhere.
  std::optional<Settings> settings;
  if (line->options.front_end != FrontEndKind::Headless) {
    if (const std::optional<fs::path> path = SettingsPath(info.name)) {
      std::vector<std::string> problems;
      settings = Settings::Load(*path, problems);
      // The remembered switches come first, so those on the command line win.
      std::vector<std::string> switches =
          SettingSwitches(settings->Get(kSettingSwitches).value_or(""), problems);
      std::vector<std::string>& arguments = line->options.arguments;
      arguments.insert(arguments.begin(), switches.begin(), switches.end());
      for (const std::string& problem : problems) {
        Report(info, problem);
      }
    }
  }
  const fs::path started_in = fs::current_path(ec_ignored);
  SetOptions(std::move(line->options));
  const HostOptions& options = Options();
  const bool headless = options.front_end == FrontEndKind::Headless;

  // The script is read and checked, and the sound file created, before
  // anything starts: file names are taken from the directory the user
  // started in, not the game directory.
  std::optional<headless::Script> script;
  if (headless) {
    if (options.script) {
      script = headless::LoadScript(*options.script, error);
      if (!script) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitExpectFailed;
      }
    } else {
      script = headless::Script{"(no script)", {}};
    }
  }
  SetModuleProgram(std::string(info.name));
  std::unique_ptr<SoundRecorder> recording;
  if (options.wav) {
    const MediaModule* const media = Media(error);
    if (media == nullptr) {
      Report(info, "cannot record the sound: " + error);
      return kExitHostFailure;
    }
    recording = media->record(*options.wav);
    if (!recording->Ok()) {
      Report(info, "cannot write " + *options.wav);
      return kExitHostFailure;
    }
  }
  const bool game_directory = !info.data_directory.empty();
  if (game_directory && !EnterGameDirectory(info, options, error)) {
    Report(info, error);
    return kExitHostFailure;
  }

  Config config;
  config.time = headless ? TimeMode::Virtual : TimeMode::Real;
  config.seconds_of_day = options.clock.value_or(headless ? 0 : HostSecondsOfDay());
  Reset(config);
  SetConsoleDrain(FlushConsole);
  ConnectHostPlotter();
  InstallShellStandIn(started_in.string());
  ResetWheel();
  Wheel().scrolls = info.wheel_scrolls;
  const char* printer_environment =
      !info.prints || info.printer_environment.empty()
          ? nullptr
          : std::getenv(std::string(info.printer_environment).c_str());
  SetPrinterDestination(options.printer                  ? *options.printer
                        : printer_environment != nullptr ? printer_environment
                                                         : "");
  if (game_directory) dos::SetDataDirectory(InstalledDataDirectory(info));
  dos::SetStateDirectory(DefaultStateDirectory(info));
  if (recording) {
    SetSoundListener([&recording](const SoundEvent& event) { recording->OnSound(event); });
  }

  std::unique_ptr<FrontEnd> front_end;
  if (headless) {
    front_end = std::make_unique<headless::HeadlessFrontEnd>(std::move(*script));
  } else if (options.front_end == FrontEndKind::Window) {
    front_end = std::make_unique<WindowLoader>(
        std::string(info.name), WindowOptions{.scale = options.scale,
                                              .square_pixels = options.square_pixels,
                                              .settings = settings ? &*settings : nullptr,
                                              .icon_png = info.icon_png,
                                              .started_in = started_in});
  } else {
    front_end = std::make_unique<TerminalLoader>(std::string(info.name));
  }
  SetFrontEnd(front_end.get());

  int status = 0;
  try {
    status = main(options.arguments);
  } catch (const ProgramExit& exit) {
    status = exit.code;
  }

  SetFrontEnd(nullptr);
  SetSoundListener(nullptr);
  // The terminal and the window are given back before anything more is printed.
  front_end.reset();
  const ConsoleEnd ended = EndConsole();
  if (!ended.output_ok && status == 0) {
    Report(info, "standard output: write error");
    status = kExitHostFailure;
  }
  // Started from a desktop menu, nobody would read why the program ended.
  if (options.front_end == FrontEndKind::Window && status != 0 && !ended.written.empty() &&
      !HasTerminal()) {
    ShowErrorInWindow(std::string(info.name), ended.written);
  }
  EndPrintJob();
  SyncShellBlock();
  if (recording && !recording->Finish(Now())) {
    Report(info, "writing " + *options.wav + " failed");
    if (status == 0) status = kExitHostFailure;
  }
  return status;
}

}  // namespace pc
