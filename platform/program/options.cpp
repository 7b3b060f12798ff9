// Host options: the "--" options of a run, parsed from the command line, and
// the help text that lists them.
#include <charconv>
#include <cstdio>

#include "platform/program/command_line.h"

namespace pc {
namespace {

constexpr int kMaxScale = 16;
constexpr std::string_view kEndOfHostOptions = "--";

HostOptions g_options;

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
    if (ec != std::errc() || stop - start != 2) return std::nullopt;
    at = stop;
  }
  if (at != end || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

bool IsFlag(std::string_view name) {
  return name == "--headless" || name == "--window" || name == "--terminal" ||
         name == "--square-pixels" || name == "--help" || name == "--version";
}

bool IsValueOption(std::string_view name, const ProgramInfo& info) {
  if (name == "--script" || name == "--clock" || name == "--wav" || name == "--printer" ||
      name == "--scale") {
    return true;
  }
  if (name == "--dir") return info.game_directory;
  for (const std::string_view option : info.value_options) {
    if (option == name) return true;
  }
  return false;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& argv,
                                            const ProgramInfo& info, std::string& error) {
  CommandLine line;
  HostOptions& o = line.options;
  o.front_end = info.default_front_end;
  std::optional<FrontEndKind> chosen;
  bool host_options = true;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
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
        value = argv[++i];
      }
    } else if (value) {
      error = name + " takes no value";
      return std::nullopt;
    }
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

std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& argv,
                                            const ProgramInfo& info, std::string& error) {
  auto line = ParseCommandLine(argv, info, error);
  if (!line) return std::nullopt;
  return std::move(line->options);
}

const HostOptions& Options() { return g_options; }

void SetOptions(HostOptions options) { g_options = std::move(options); }

}  // namespace pc
