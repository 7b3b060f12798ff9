// The input scripts of headless runs: one command a line, read and checked as
// a whole before the program starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/keyboard.h"

namespace pc::headless {

enum class Op : std::uint8_t {
  Keys,
  Mouse,
  Down,
  Up,
  Wait,
  Screenshot,
  Dump,
  Expect,
  Until,
  // A recording's lines: a moment, and what the host handed over at it.
  At,
  Check,
  Shift,
  Buttons,
  Quit,
  Break,
};

// Whether a command belongs to the input an `at` line starts: all of it is
// handed over at the same halt.
constexpr bool InAtGroup(Op op) {
  return op == Op::Keys || op == Op::Mouse || op == Op::Check || op == Op::Shift ||
         op == Op::Buttons || op == Op::Quit || op == Op::Break;
}

inline constexpr std::uint16_t kLeftButton = 1;
inline constexpr std::uint16_t kRightButton = 2;
inline constexpr std::int64_t kDefaultUntilMs = 10000;
inline constexpr std::int64_t kClickHoldMs = 100;
// The longest wait or time limit a script may give: a day of program time,
// far within what the clock can count.
inline constexpr std::int64_t kLongestWaitMs = 24 * 60 * 60 * 1000;

struct Command {
  Op op = Op::Keys;
  int line = 0;                // in the script file, from 1
  std::vector<NamedKey> keys;  // Keys: `key` and `type`
  int x = 0, y = 0;            // Mouse
  std::uint16_t button = 0;    // Down, Up; Buttons: all of them; Shift: the flags
  std::int64_t at = 0;         // At: the moment; Quit: the status
  std::uint64_t check = 0;     // Check: the fingerprint
  bool signal = false;         // Quit: asked by a signal, not a closed window
  std::int64_t ms = 0;         // Wait, Until
  std::string text;            // Expect, Until: UTF-8; Screenshot, Dump: absolute path
};

struct Script {
  std::string file;  // as named on the command line, for messages
  std::vector<Command> commands;
};

// A `click` becomes its steps (move, press, hold, release), all with the
// click's line. Relative paths are taken from the current directory now.
// On a fault: nullopt, and `error` says "FILE:LINE: what".
std::optional<Script> ParseScript(std::string_view text, const std::string& file,
                                  std::string& error);
std::optional<Script> LoadScript(const std::string& path, std::string& error);

}  // namespace pc::headless
