// The program runner: host options, power-on, the front end, the program's
// run and its exit.
#include "platform/program.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/dos_data.h"
#include "platform/console_out.h"
#include "platform/headless/headless_front_end.h"
#include "platform/headless/script.h"
#include "platform/headless/sound_recording.h"
#include "platform/printer.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/shellhost.h"
#include "platform/terminal/terminal_front_end.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr int kExitUsage = 64;
constexpr int kExitHostFailure = 1;
constexpr int kMaxScale = 16;
constexpr std::uint32_t kSecondsPerDay = 86400;
// Must stay a view of a whole string literal: getenv gets its data() and relies on the terminating
// zero.
constexpr std::string_view kPrinterEnvironment = "LEDGERLY_PRINTER";
constexpr std::string_view kEndOfHostOptions = "--";

// What one pass over the arguments yields. The help and version requests stay outside HostOptions
// because they end RunProgram before anything starts, and ParseHostOptions drops them.
struct CommandLine {
  HostOptions options;
  bool help = false;
  bool version = false;
};

struct RunnerState {
  HostOptions options;
};

RunnerState g_runner;

// Takes exactly two digits for each of hours, minutes and seconds, and nothing after them.
// "07:30:15" gives 7 * 3600 + 30 * 60 + 15 = 27015; the largest result is 86399.
std::optional<std::uint32_t> ParseClock(std::string_view text) {
  std::uint32_t parts[3] = {};
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (at == end || *at != ':') return std::nullopt;
      ++at;
    }
    const char* start = at;
    const auto [stop, ec] = std::from_chars(at, end, parts[i]);
    // from_chars reads as many digits as it finds, so the length check is what refuses "7:30:15"
    // (one digit) and "007:30:15" (three). The parts are unsigned, so a minus sign is refused too.
    if (ec != std::errc() || stop - start != 2) return std::nullopt;
    at = stop;
  }
  if (at != end || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// A name listed here also needs its own branch in ParseCommandLine. Without one it would reach the
// last else there, which dereferences a value that a flag does not have.
bool IsFlag(std::string_view name) {
  return name == "--headless" || name == "--window" || name == "--terminal" ||
         name == "--square-pixels" || name == "--help" || name == "--version";
}

bool IsValueOption(std::string_view name, const ProgramInfo& info) {
  if (name == "--script" || name == "--clock" || name == "--wav" || name == "--printer" ||
      name == "--scale") {
    return true;
  }
  // For a program without a game directory, --dir is an unknown option unless the program lists it
  // among its own.
  if (name == "--dir") return info.game_directory;
  for (const std::string_view option : info.value_options) {
    if (option == name) return true;
  }
  return false;
}

// Goes through the arguments once, left to right, and settles the front end only after the loop,
// since --script and --wav may come before or after the option that chooses it. On failure the
// result is empty and `error` holds the message, without the program's name. A repeated value
// option keeps its last value.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& argv,
                                            const ProgramInfo& info, std::string& error) {
  CommandLine line;
  HostOptions& o = line.options;
  o.front_end = info.default_front_end;
  // Kept apart from o.front_end so that a front end the user asked for can be told from the
  // program's default: --script overrides the default but conflicts with an explicit --window.
  std::optional<FrontEndKind> chosen;
  bool host_options = true;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // An argument with a single dash, such as "-x", belongs to the program. After "--" everything
    // does, even a second "--".
    if (!host_options || !arg.starts_with("--")) {
      o.arguments.push_back(arg);
      continue;
    }
    if (arg == kEndOfHostOptions) {
      host_options = false;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Splits at the first equals sign only, so "--printer=|cmd a=b" keeps "|cmd a=b" whole.
    // "--wav=" carries an empty value, which still counts as given.
    if (const auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (!IsFlag(name) && !IsValueOption(name, info)) {
      error = "unknown option " + name;
      return std::nullopt;
    }
    if (IsValueOption(name, info)) {
      if (!value) {
        if (i + 1 == argv.size()) {
          error = name + " needs a value";
          return std::nullopt;
        }
        // The next argument is taken whatever it looks like: "--script --headless" names a file
        // "--headless". Advancing i keeps the loop from reading it again as an option.
        value = argv[++i];
      }
    } else if (value) {
      error = name + " takes no value";
      return std::nullopt;
    }
    // Naming the same front end twice is accepted; naming two different ones is an error.
    const auto choose = [&](FrontEndKind kind) {
      if (chosen && *chosen != kind) {
        error = "choose one of --headless, --window and --terminal";
        return false;
      }
      chosen = kind;
      return true;
    };
    if (name == "--headless") {
      if (!choose(FrontEndKind::Headless)) return std::nullopt;
    } else if (name == "--window") {
      if (!choose(FrontEndKind::Window)) return std::nullopt;
    } else if (name == "--terminal") {
      if (!choose(FrontEndKind::Terminal)) return std::nullopt;
    } else if (name == "--script") {
      o.script = *value;
    } else if (name == "--clock") {
      o.clock = ParseClock(*value);
      if (!o.clock) {
        error = "--clock wants a time of day as HH:MM:SS, not \"" + *value + "\"";
        return std::nullopt;
      }
    } else if (name == "--wav") {
      o.wav = *value;
    } else if (name == "--printer") {
      o.printer = *value;
    } else if (name == "--dir") {
      o.dir = *value;
    } else if (name == "--scale") {
      int scale = 0;
      const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), scale);
      // The whole text must be the number, so "2x", an empty value and 17 all fail.
      if (ec != std::errc() || end != value->data() + value->size() || scale < 1 ||
          scale > kMaxScale) {
        error = "--scale wants a whole number from 1 to " + std::to_string(kMaxScale);
        return std::nullopt;
      }
      o.scale = scale;
    } else if (name == "--square-pixels") {
      o.square_pixels = true;
    } else if (name == "--help") {
      line.help = true;
    } else if (name == "--version") {
      line.version = true;
    } else {
      // Only the program's own value options get here, so the value is present. The key keeps its
      // leading dashes.
      o.values[name] = *value;
    }
  }
  // A script is a headless run's input.
  if (o.script && chosen && *chosen != FrontEndKind::Headless) {
    error = "--script needs the headless front end";
    return std::nullopt;
  }
  if (chosen) {
    o.front_end = *chosen;
  } else if (o.script) {
    o.front_end = FrontEndKind::Headless;
  }
  // The window plays the sound itself; only a headless run records it.
  if (o.wav && o.front_end != FrontEndKind::Headless) {
    error = "--wav needs a headless run (--headless or --script)";
    return std::nullopt;
  }
  return line;
}

// Names and texts are string views, which need not end in a zero, so each is printed with an
// explicit length.
void PrintHelp(const ProgramInfo& info) {
  std::printf("Usage: %.*s [options] [program arguments]\n", static_cast<int>(info.name.size()),
              info.name.data());
  const auto line = [](std::string_view option, std::string_view text) {
    std::printf("  %-18.*s %.*s\n", static_cast<int>(option.size()), option.data(),
                static_cast<int>(text.size()), text.data());
  };
  line("--headless", "run without screen or sound devices, input from --script");
  line("--window", "show the program in a window");
  line("--terminal", "show the program in this terminal");
  line("--script FILE", "take the user's input from FILE (implies --headless)");
  line("--clock HH:MM:SS", "time of day the PC starts at (default: now; headless 00:00:00)");
  line("--wav FILE", "write a headless run's sound to FILE as a 16-bit WAV");
  line("--printer DEST", "printer output: a file, or |command (default: $LEDGERLY_PRINTER)");
  if (info.game_directory) {
    line("--dir DIR", "the game directory (default: $XDG_DATA_HOME/zandole)");
  }
  line("--scale N", "window pixels per PC pixel (default: fit the window)");
  line("--square-pixels", "show square pixels instead of the monitor's 4:3 picture");
  for (const std::string_view option : info.value_options) {
    line(std::string(option) + " VALUE", std::string("an option of ") + std::string(info.name));
  }
  line("--help", "show this help");
  line("--version", "show the version");
}

// Local time of day. The remainder matters for a leap second: 23:59:60 would be 86400 and becomes
// 0.
std::uint32_t HostSecondsOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) %
         kSecondsPerDay;
}

// A variable that is set but empty counts as unset. With neither variable usable the result is
// empty and the caller reports it.
std::optional<fs::path> DefaultGameDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return fs::path(xdg) / "zandole";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".local" / "share" / "zandole";
  }
  return std::nullopt;
}

// The game directory becomes the current directory; the data installed next
// to the program is where DOS looks for data files not found there.
bool EnterGameDirectory(const HostOptions& options, std::string& error) {
  const std::optional<fs::path> dir =
      options.dir ? std::optional<fs::path>(*options.dir) : DefaultGameDirectory();
  if (!dir) {
    error = "no game directory: set HOME or XDG_DATA_HOME, or use --dir";
    return false;
  }
  std::error_code ec;
  fs::create_directories(*dir, ec);
  // This changes the directory of the whole process, so relative file names opened later resolve
  // here. A relative --dir is itself still taken from the directory the user started in.
  if (!ec) fs::current_path(*dir, ec);
  if (ec) {
    error = "cannot use the game directory " + dir->string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Follows the running program's link in /proc: an executable /usr/bin/x gives /usr/share/zandole.
// The result is empty when the link cannot be read.
std::string InstalledDataDirectory() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (exe.parent_path().parent_path() / "share" / "zandole").string();
}

void Report(const ProgramInfo& info, const std::string& message) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(info.name.size()), info.name.data(),
               message.c_str());
}

}  // namespace

// Parses without running anything: Options() is not changed. Unlike main's arguments, `argv` here
// must not begin with the program's name.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& argv,
                                            const ProgramInfo& info, std::string& error) {
  auto line = ParseCommandLine(argv, info, error);
  if (!line) return std::nullopt;
  return std::move(line->options);
}

// Holds default values until RunProgram has accepted a command line and got past --help and
// --version.
const HostOptions& Options() { return g_runner.options; }

// Runs in a fixed order: parse, open the user's files, enter the game directory, power on, connect
// the front end, run, then take it all down in turn. Failures before power-on return directly, as
// there is nothing to undo.
int RunProgram(int argc, char** argv, const ProgramInfo& info, ProgramMain main) {
  // Skips the program's name; the min copes with an argc of 0.
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  std::string error;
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
  g_runner.options = std::move(line->options);
  const HostOptions& options = g_runner.options;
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
      // A headless run needs a script object, since it is dereferenced when the front end is made;
      // without --script it gets an empty one.
      script = headless::Script{"(no script)", {}};
    }
  }
  std::unique_ptr<headless::SoundRecording> recording;
  if (options.wav) {
    recording = std::make_unique<headless::SoundRecording>(*options.wav);
    if (!recording->Ok()) {
      Report(info, "cannot write " + *options.wav);
      return kExitHostFailure;
    }
  }
  if (info.game_directory && !EnterGameDirectory(options, error)) {
    Report(info, error);
    return kExitHostFailure;
  }

  Config config;
  config.time = headless ? TimeMode::Virtual : TimeMode::Real;
  // A headless run starts at midnight instead of the host's time, so that repeated runs see the
  // same clock.
  config.seconds_of_day = options.clock.value_or(headless ? 0 : HostSecondsOfDay());
  // Reset builds a new machine state, which would discard a sound listener or front end set
  // earlier; both are therefore connected after it.
  Reset(config);
  InstallShellStandIn();
  if (options.printer) {
    SetPrinterDestination(*options.printer);
  } else if (const char* dest = std::getenv(kPrinterEnvironment.data()); dest != nullptr) {
    SetPrinterDestination(dest);
  }
  if (info.game_directory) dos::SetDataDirectory(InstalledDataDirectory());
  if (recording) {
    SetSoundListener([&recording](const SoundEvent& event) { recording->OnSound(event); });
  }

  std::unique_ptr<FrontEnd> front_end;
  if (headless) {
    front_end = std::make_unique<headless::HeadlessFrontEnd>(std::move(*script));
  } else if (options.front_end == FrontEndKind::Window) {
    front_end = std::make_unique<sdl::SdlFrontEnd>(
        std::string(info.name),
        sdl::WindowOptions{.scale = options.scale, .square_pixels = options.square_pixels});
  } else {
    front_end = std::make_unique<terminal::TerminalFrontEnd>(std::string(info.name));
  }
  // The machine keeps a plain pointer; front_end remains the owner.
  SetFrontEnd(front_end.get());

  int status = 0;
  // A program ends either by returning its status or by throwing ProgramExit from anywhere in its
  // calls; both continue with the shutdown below.
  try {
    status = main(options.arguments);
  } catch (const ProgramExit& exit) {
    status = exit.code;
  }

  // Disconnected before it is destroyed, because each safe point outside a timer interrupt calls
  // Refresh on a front end that is set.
  SetFrontEnd(nullptr);
  // The listener refers to the local `recording`, while the machine outlives this function.
  SetSoundListener(nullptr);
  // The terminal and the window are given back before anything more is printed.
  front_end.reset();
  EndConsole();
  // Closes a print job the program left open; for a command destination this waits until the
  // command ends.
  EndPrintJob();
  SyncShellBlock();
  if (recording && !recording->Finish(Now())) {
    Report(info, "writing " + *options.wav + " failed");
    // A failed recording changes only a status of 0; a program that ended with 3 still returns 3.
    if (status == 0) status = kExitHostFailure;
  }
  return status;
}

}  // namespace pc
