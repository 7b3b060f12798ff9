// Host options: the "--" options of a run. One table lists them; the command
// line is parsed from it and --help is printed from it.
#include <charconv>
#include <cstdio>

#include "platform/machine/cp437.h"
#include "platform/program/command_line.h"

namespace pc {
namespace {

constexpr int kMaxScale = 16;
constexpr const char* kProblemReports = VISTREL_PROBLEM_REPORTS;
// Matched as a whole word before the test for a leading "--"; otherwise it would be looked up in
// the table and refused as unknown.
constexpr std::string_view kEndOfHostOptions = "--";

// Holds the defaults until SetOptions is called. Options() returns a reference to this object, so
// a later SetOptions also changes what an earlier caller sees through it.
HostOptions g_options;

// The command line as far as it is parsed.
struct ParseState {
  CommandLine line;
  // Stays empty until an option chooses, because line.options.front_end already holds the
  // program's default and could not show whether the user asked for it.
  std::optional<FrontEndKind> front_end;  // as chosen by an option
};

// What an option does with its value (empty for a flag); false with a message
// in `error` when it refuses the value.
using Apply = bool (*)(ParseState& state, std::string_view name, const std::string& value,
                       std::string& error);

// One row of the table. The placeholder in `value` also steers the parser: empty means a flag, a
// leading "[" an optional value, anything else a required one. `help` owns its text because some
// lines are put together at run time.
struct HostOption {
  std::string_view name;
  char short_name;         // the one-letter form ("-h"), or 0
  std::string_view value;  // the value's placeholder in --help; empty for a flag
  std::string help;
  Apply apply;
};

// Takes exactly two digits for each part, so "07:00:00" gives 25200 while "7:00:00" and "07:00"
// give nullopt.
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
    // For an unsigned type from_chars takes neither a sign nor leading blanks, so a length of two
    // means two digits.
    if (ec != std::errc() || stop - start != 2) return std::nullopt;
    at = stop;
  }
  if (at != end || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// Repeating the same choice is accepted; a different second one is refused rather than overriding
// the first.
template <FrontEndKind kind>
bool ChooseFrontEnd(ParseState& state, std::string_view, const std::string&, std::string& error) {
  if (state.front_end && *state.front_end != kind) {
    error = "choose one of --headless, --window and --terminal";
    return false;
  }
  state.front_end = kind;
  return true;
}

// The field is a template argument, so each use becomes a plain function that fits Apply. An empty
// value still sets the optional, which is how --replay without FILE differs from no --replay; a
// repeated option keeps the last value.
template <std::optional<std::string> HostOptions::*field>
bool SetText(ParseState& state, std::string_view, const std::string& value, std::string&) {
  state.line.options.*field = value;
  return true;
}

template <bool CommandLine::*field>
bool SetCommandLineFlag(ParseState& state, std::string_view, const std::string&, std::string&) {
  state.line.*field = true;
  return true;
}

bool SetClock(ParseState& state, std::string_view, const std::string& value, std::string& error) {
  state.line.options.clock = ParseClock(value);
  if (!state.line.options.clock) {
    error = "--clock wants a time of day as HH:MM:SS, not \"" + value + "\"";
    return false;
  }
  return true;
}

bool SetScale(ParseState& state, std::string_view, const std::string& value, std::string& error) {
  int scale = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
  // The end check refuses "2x", where from_chars would stop at the "x" and report 2. Zero is
  // refused because HostOptions uses it for fitting the window.
  if (ec != std::errc() || end != value.data() + value.size() || scale < 1 || scale > kMaxScale) {
    error = "--scale wants a whole number from 1 to " + std::to_string(kMaxScale);
    return false;
  }
  state.line.options.scale = scale;
  return true;
}

bool SetSquarePixels(ParseState& state, std::string_view, const std::string&, std::string&) {
  state.line.options.square_pixels = true;
  return true;
}

// What goes to the program reaches it as a DOS program's command line does:
// in its code page.
std::string ForProgram(const std::string& arg) { return Utf8ToCp437(arg); }

bool KeepProgramValue(ParseState& state, std::string_view name, const std::string& value,
                      std::string&) {
  // The key is the full name with its "--", and a repeated option overwrites the earlier value.
  state.line.options.values[std::string(name)] = ForProgram(value);
  return true;
}

// The host options of a program, in the order --help lists them.
std::vector<HostOption> OptionTable(const ProgramInfo& info) {
  std::vector<HostOption> table = {
      {"--headless", 0, "", "run without screen or sound devices, input from --script",
       ChooseFrontEnd<FrontEndKind::Headless>},
      {"--window", 0, "", "show the program in a window", ChooseFrontEnd<FrontEndKind::Window>},
      {"--terminal", 0, "", "show the program in this terminal",
       ChooseFrontEnd<FrontEndKind::Terminal>},
      {"--script", 0, "FILE", "take the user's input from FILE (implies --headless)",
       SetText<&HostOptions::script>},
      {"--clock", 0, "HH:MM:SS", "time of day the PC starts at (default: now; headless 00:00:00)",
       SetClock},
      {"--wav", 0, "FILE", "write a headless run's sound to FILE as a 16-bit WAV",
       SetText<&HostOptions::wav>},
      {"--record", 0, "FILE", "record the run into FILE, for --replay",
       SetText<&HostOptions::record>},
      {"--replay", 0, "[FILE]",
       info.data_directory.empty() ? "play a recorded run back"
                                   : "play a recorded run back; without FILE, list the kept ones",
       SetText<&HostOptions::replay>},
  };
  // A program that does not print gets no row, so --printer is then refused as an unknown option.
  if (info.prints) {
    std::string printer_help = "printer output: a file, or |command";
    if (!info.printer_environment.empty()) {
      printer_help += " (default: $" + std::string(info.printer_environment) + ")";
    }
    table.push_back(
        {"--printer", 0, "DEST", std::move(printer_help), SetText<&HostOptions::printer>});
  }
  if (!info.data_directory.empty()) {
    table.push_back(
        {"--dir", 0, "DIR",
         "the game directory (default: $XDG_DATA_HOME/" + std::string(info.data_directory) + ")",
         SetText<&HostOptions::dir>});
  }
  table.push_back(
      {"--scale", 0, "N", "window pixels per PC pixel (default: fit the window)", SetScale});
  table.push_back({"--square-pixels", 0, "",
                   "show square pixels instead of the monitor's 4:3 picture", SetSquarePixels});
  // Find takes the first match, so a program option cannot replace a host option listed above it.
  for (const ProgramOption& option : info.value_options) {
    table.push_back({option.name, 0, option.value, std::string(option.help), KeepProgramValue});
  }
  table.push_back({"--help", 'h', "", "show this help", SetCommandLineFlag<&CommandLine::help>});
  table.push_back(
      {"--version", 'V', "", "show the version", SetCommandLineFlag<&CommandLine::version>});
  return table;
}

// The option that `arg` names: "--name" for every option, "-x" for one with a
// short form. Anything else that starts with "-" belongs to the program.
const HostOption* Find(const std::vector<HostOption>& table, std::string_view arg) {
  for (const HostOption& option : table) {
    if (arg == option.name) return &option;
    if (option.short_name != 0 && arg.size() == 2 && arg[0] == '-' && arg[1] == option.short_name) {
      return &option;
    }
  }
  return nullptr;
}

}  // namespace

// Works in two stages: the loop applies options word by word, then the checks after it judge
// combinations, so the order of the options does not matter to them. On failure `error` says why
// and nothing parsed is returned.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& argv,
                                            const ProgramInfo& info, std::string& error) {
  const std::vector<HostOption> table = OptionTable(info);
  ParseState state;
  HostOptions& o = state.line.options;
  o.front_end = info.default_front_end;
  bool host_options = true;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    if (!host_options) {
      o.arguments.push_back(ForProgram(arg));
      continue;
    }
    if (arg == kEndOfHostOptions) {
      host_options = false;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    const HostOption* option = nullptr;
    if (arg.starts_with("--")) {
      // Only the first "=" splits, so "--printer=a=b" gives the value "a=b". With "--wav=" the
      // value is empty but present, and the next word is not taken.
      if (const auto eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      option = Find(table, name);
      if (option == nullptr) {
        error = "unknown option " + name;
        return std::nullopt;
      }
    } else {
      // A short form matches here; other words, such as "/x" or "-q", go to the program.
      option = Find(table, arg);
      if (option == nullptr) {
        o.arguments.push_back(ForProgram(arg));
        continue;
      }
    }
    if (option->value.starts_with('[')) {
      // An optional value is the next word, unless that is another option.
      if (!value && i + 1 < argv.size() && !argv[i + 1].starts_with("--")) value = argv[++i];
    } else if (!option->value.empty()) {
      // A required value is the next word whatever it starts with, so "--wav --clock" names a file
      // "--clock".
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
    if (!option->apply(state, option->name, value.value_or(""), error)) return std::nullopt;
  }
  // A script is a headless run's input.
  if (o.script && state.front_end && *state.front_end != FrontEndKind::Headless) {
    error = "--script needs the headless front end";
    return std::nullopt;
  }
  if (o.replay && (o.script || o.record)) {
    error = "--replay goes with neither --script nor --record";
    return std::nullopt;
  }
  // An explicit choice comes first, then the one a script implies, then the default set before the
  // loop. The --wav check below needs the settled result.
  if (state.front_end) {
    o.front_end = *state.front_end;
  } else if (o.script) {
    o.front_end = FrontEndKind::Headless;
  }
  // The window plays the sound itself; only a headless run records it.
  if (o.wav && o.front_end != FrontEndKind::Headless) {
    error = "--wav needs a headless run (--headless or --script)";
    return std::nullopt;
  }
  // A member is not moved out implicitly on return, so without std::move the options would be
  // copied.
  return std::move(state.line);
}

void PrintHelp(const ProgramInfo& info) {
  // A string_view need not end in a null character, so its length goes to printf as the precision.
  std::printf("%.*s\n\n", static_cast<int>(info.description.size()), info.description.data());
  std::printf("Usage: %.*s [options] [program arguments]\n\nOptions:\n",
              static_cast<int>(info.name.size()), info.name.data());
  for (const HostOption& option : OptionTable(info)) {
    std::string form;
    if (option.short_name != 0) form = std::string{'-', option.short_name, ','} + " ";
    form += option.name;
    if (!option.value.empty()) form += " " + std::string(option.value);
    // The 18 is a least width: "--clock HH:MM:SS" takes 16 columns and gets two blanks, while a
    // longer form pushes its help text to the right.
    std::printf("  %-18s %s\n", form.c_str(), option.help.c_str());
  }
  std::printf("\nReport problems to %s.\n", kProblemReports);
}

std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& argv,
                                            const ProgramInfo& info, std::string& error) {
  // Drops the help and version flags: a line with --help parses as a success here, with no trace
  // of it in the result.
  auto line = ParseCommandLine(argv, info, error);
  if (!line) return std::nullopt;
  return std::move(line->options);
}

const HostOptions& Options() { return g_options; }

void SetOptions(HostOptions options) { g_options = std::move(options); }

}  // namespace pc
