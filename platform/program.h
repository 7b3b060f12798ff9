// Starting a program on the stand-in PC: host options, front end, exit.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace pc {

enum class FrontEndKind : std::uint8_t { Window, Terminal, Headless };

// A host option of a program's own, such as "--report FILE"; its value is
// kept in HostOptions::values under its name.
struct ProgramOption {
  std::string_view name;   // with its "--"
  std::string_view value;  // the value's placeholder in --help
  std::string_view help;   // its line in --help
  // The value names a file the run writes: a replay never takes it from a
  // recording, whose author could otherwise write anywhere the player can.
  bool output = false;
};

// What a program tells the runner about itself.
struct ProgramInfo {
  std::string_view name;          // the command's name, for messages and the window
  std::string_view version_line;  // for --version
  std::string_view description;   // the first line of --help
  FrontEndKind default_front_end = FrontEndKind::Terminal;
  // The name of the game directory under $XDG_DATA_HOME; a program without
  // one takes no --dir.
  std::string_view data_directory;
  // Where the installed data is, relative to the directory of the program's
  // executable; data files not found in the game directory come from there.
  std::string_view installed_data;
  bool prints = false;  // takes --printer
  // The environment variable naming the default printer destination, if any.
  std::string_view printer_environment;
  std::vector<ProgramOption> value_options;
  // Whether the mouse wheel gives the Up and Down keys: right for a program
  // that scrolls with them, wrong for one where they are moves of a game.
  bool wheel_scrolls = false;
  // The window's icon as a PNG file's bytes; empty for none.
  std::span<const std::uint8_t> icon_png;
};

// The host options of one run ("--" options; the program's own "/" switches
// and any other argument stay in `arguments`).
struct HostOptions {
  FrontEndKind front_end = FrontEndKind::Terminal;
  std::optional<std::string> script;
  std::optional<std::string> wav;
  std::optional<std::string> printer;
  std::optional<std::uint32_t> clock;  // seconds of the day
  std::optional<std::string> dir;
  std::optional<std::string> record;  // where the run's recording goes
  // The recording to play back; empty: list the kept ones.
  std::optional<std::string> replay;
  int scale = 0;  // 0 = fit the window
  bool square_pixels = false;
  // The program's own options and arguments, in code page 437.
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::string> arguments;
};

// Parses the host options; nullopt with a message in `error` on a bad command line.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& argv,
                                            const ProgramInfo& info, std::string& error);

// The options of the current run.
const HostOptions& Options();

// The program's entry, given its DOS command-line arguments; returns the exit code.
using ProgramMain = int (*)(const std::vector<std::string>& arguments);

// Parses the options, powers on the machine with the chosen front end, runs the
// program and ends the process's part of it in order. Returns the exit status.
int RunProgram(int argc, char** argv, const ProgramInfo& info, ProgramMain main);

// Thrown by pc::dos::Exit to unwind the program to RunProgram.
struct ProgramExit {
  int code;
};

// Keeps the recording of the run so far among the program's kept recordings,
// under the player's name (code page 437) and the score: a game does it for
// a score that enters its table. Nothing happens in a replay, or where the
// host keeps no recordings.
void KeepRecording(std::string_view player, std::int64_t score);
// The host's side of it.
using RecordingKeeper = std::function<void(std::string_view player, std::int64_t score)>;
void SetRecordingKeeper(RecordingKeeper keeper);

// Exit statuses of scripted runs.
inline constexpr int kExitExpectFailed = 2;
inline constexpr int kExitScriptEnded = 3;

}  // namespace pc
