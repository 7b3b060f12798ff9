// The program runner: power-on, the front end, the program's run and its exit.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "platform/host/recording.h"
#include "platform/host/replay_front_end.h"
#include "platform/host/run_status.h"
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

// A replay keeps its state files (a recovery file) apart from the user's, in
// replay/ of the state directory, which starts with those its run found.
std::optional<std::string> ReplayStateDirectory(const ProgramInfo& info,
                                                const RecordingHeader& started,
                                                std::string& error) {
  const std::string own = DefaultStateDirectory(info);
  if (own.empty()) {
    error = "no state directory for the replay (HOME is not set)";
    return std::nullopt;
  }
  const fs::path dir = fs::path(own) / "replay";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ec) fs::permissions(dir, fs::perms::owner_all, ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    if (entry.is_regular_file(ec) && !entry.is_symlink(ec)) fs::remove(entry.path(), ec);
  }
  if (ec) {
    error = "cannot prepare " + dir.string() + ": " + ec.message();
    return std::nullopt;
  }
  if (!RestoreFiles(dir, started.state_files, error)) return std::nullopt;
  return dir.string();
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

constexpr std::string_view kReplaysDirectory = "replays";

// Where the game's kept recordings are: in its game directory.
std::optional<fs::path> ReplaysDirectory(const ProgramInfo& info, const HostOptions& options) {
  const std::optional<fs::path> dir =
      options.dir ? std::optional<fs::path>(*options.dir) : DefaultGameDirectory(info);
  if (!dir) return std::nullopt;
  return *dir / kReplaysDirectory;
}

int ListKeptRecordings(const ProgramInfo& info, const HostOptions& options) {
  const std::optional<fs::path> dir =
      info.data_directory.empty() ? std::nullopt : ReplaysDirectory(info, options);
  if (!dir) {
    Report(info, "--replay wants the file of a recording");
    return kExitUsage;
  }
  const std::vector<fs::path> kept = KeptRecordings(*dir);
  if (kept.empty()) {
    std::printf("No recordings are kept in %s yet.\n", dir->c_str());
  }
  for (const fs::path& path : kept) std::printf("%s\n", path.c_str());
  return 0;
}

// A recording to play back: its header goes into the options, as the run
// it came from had them, and its lines become the script; `started` gets the
// files the run started from.
std::optional<headless::Script> LoadReplay(const ProgramInfo& info, HostOptions& options,
                                           RecordingHeader& started, std::string& error) {
  std::optional<headless::Script> script = headless::LoadScript(*options.replay, error);
  if (!script) return std::nullopt;
  std::ifstream in(*options.replay, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::optional<RecordingHeader> header = ParseHeader(text, error);
  if (header && header->program != info.name) {
    error = "a recording of " + header->program + ", not of " + std::string(info.name);
    header.reset();
  }
  if (!header) {
    error = *options.replay + ": " + error;
    return std::nullopt;
  }
  options.clock = header->clock;
  if (info.prints && !options.printer)
    options.printer = ReplayPrinter(*header, kDefaultPrinterFile);
  options.arguments = std::move(header->arguments);
  for (auto& [name, value] : header->values) {
    const auto option = std::find_if(info.value_options.begin(), info.value_options.end(),
                                     [&name](const ProgramOption& o) { return o.name == name; });
    if (option != info.value_options.end() && !option->output) {
      options.values[name] = std::move(value);
    }
  }
  started.files = std::move(header->files);
  started.state_files = std::move(header->state_files);
  return script;
}

// A replay of a game starts from the files its run started from, in a
// directory of its own, so that it leaves the player's files as they are.
class ScratchDirectory {
 public:
  bool Make(std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        (fs::path(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") / "replay-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error = "cannot make a directory for the replay: " + std::string(std::strerror(errno));
      return false;
    }
    path_ = pattern;
    return true;
  }
  ~ScratchDirectory() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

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
  if (line->options.replay && line->options.replay->empty()) {
    return ListKeptRecordings(info, line->options);
  }
  // A replay runs with what the recording says, not with today's switches.
  std::optional<headless::Script> replay;
  RecordingHeader started;
  if (line->options.replay) {
    replay = LoadReplay(info, line->options, started, error);
    if (!replay) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kExitExpectFailed;
    }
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
      if (!replay) arguments.insert(arguments.begin(), switches.begin(), switches.end());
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
  if (replay) {
    script = std::move(replay);
  } else if (headless) {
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
  ScratchDirectory scratch;
  if (game_directory && options.replay && !options.dir) {
    if (!scratch.Make(error) || !RestoreFiles(scratch.path(), started.files, error)) {
      Report(info, error);
      return kExitHostFailure;
    }
    HostOptions with_scratch = options;
    with_scratch.dir = scratch.path().string();
    SetOptions(std::move(with_scratch));
  }
  // Where kept recordings go, decided before the game directory becomes the
  // current one.
  std::optional<fs::path> replays_directory =
      game_directory && !options.replay ? ReplaysDirectory(info, options) : std::nullopt;
  if (replays_directory) replays_directory = started_in / *replays_directory;
  if (game_directory && !EnterGameDirectory(info, options, error)) {
    Report(info, error);
    return kExitHostFailure;
  }
  const std::uint32_t clock = options.clock.value_or(headless ? 0 : HostSecondsOfDay());
  const char* printer_environment =
      !info.prints || info.printer_environment.empty()
          ? nullptr
          : std::getenv(std::string(info.printer_environment).c_str());
  const std::string printer = options.printer                  ? *options.printer
                              : printer_environment != nullptr ? printer_environment
                                                               : "";
  // Every run of a game that keeps recordings is recorded; others when asked.
  std::unique_ptr<Recorder> recorder;
  if (options.record || replays_directory) {
    RecordingHeader header{.program = std::string(info.name),
                           .clock = clock,
                           .arguments = options.arguments,
                           .values = {options.values.begin(), options.values.end()},
                           .printer = printer,
                           .files = {},
                           .state_files = SnapshotFiles(DefaultStateDirectory(info))};
    if (game_directory) header.files = SnapshotFiles(fs::current_path(ec_ignored));
    recorder = std::make_unique<Recorder>(header);
    if (!options.record) {
      // Kept only for a high score: memory serves when no file can be had.
      recorder->WriteToScratch();
    } else if (!recorder->WriteTo((started_in / *options.record).string())) {
      Report(info, "cannot write " + *options.record);
      return kExitHostFailure;
    }
  }

  Config config;
  config.time = headless ? TimeMode::Virtual : TimeMode::Real;
  config.seconds_of_day = clock;
  Reset(config);
  if (recorder) {
    SetInputListener([&recorder](const HostInput& input) {
      recorder->Note(input);
      return true;
    });
  }
  if (replays_directory) {
    SetRecordingKeeper([&](std::string_view player, std::int64_t score) {
      std::string why = "the recording of this game could not be written, so it is not kept";
      if (!recorder->Ok() ||
          !KeepRecordingIn(*replays_directory, KeptRecordingName(player, score, std::time(nullptr)),
                           recorder->Text(), why)) {
        Report(info, why);
      }
    });
  }
  SetConsoleDrain(FlushConsole);
  ConnectHostPlotter();
  InstallShellStandIn(started_in.string());
  ResetWheel();
  Wheel().scrolls = info.wheel_scrolls;
  SetPrinterDestination(printer);
  if (game_directory) dos::SetDataDirectory(InstalledDataDirectory(info));
  if (options.replay) {
    const std::optional<std::string> state = ReplayStateDirectory(info, started, error);
    if (!state) {
      Report(info, error);
      return kExitHostFailure;
    }
    dos::SetStateDirectory(*state);
  } else {
    dos::SetStateDirectory(DefaultStateDirectory(info));
  }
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
  if (options.replay && !headless) {
    front_end = std::make_unique<ReplayFrontEnd>(std::move(front_end), std::move(*script));
  }
  SetFrontEnd(front_end.get());

  int status = 0;
  try {
    status = main(options.arguments);
  } catch (const ProgramExit& exit) {
    status = exit.code;
  }

  if (recorder) recorder->Finish(Now());
  SetFrontEnd(nullptr);
  SetSoundListener(nullptr);
  SetRecordingKeeper(nullptr);
  SetInputListener(nullptr);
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
  if (recorder && options.record && !recorder->Ok()) {
    Report(info, "writing " + *options.record + " failed");
    if (status == 0) status = kExitHostFailure;
  }
  return status;
}

}  // namespace pc
