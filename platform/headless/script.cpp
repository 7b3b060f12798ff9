/*
 * Turns the text of an input script into a list of commands and gives up at the first line that is
 * wrong. LoadScript reads the file and hands its text to ParseScript, which feeds one Parser line
 * after line. The parser picks a method by the first word; that method checks its arguments, then
 * appends commands, or records the fault and returns false. Words are views into the script text
 * until they are copied into a command, so the finished script does not depend on that text.
 */
#include "platform/headless/script.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/machine/cp437.h"

namespace pc::headless {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0;;) {
    const auto first = s.find_first_not_of(kBlanks, at);
    if (first == std::string_view::npos) return words;
    const auto end = std::min(s.find_first_of(kBlanks, first), s.size());
    words.push_back(s.substr(first, end - first));
    at = end;
  }
}

std::string TooLong(std::string_view command) {
  return std::string(command) + " wants at most " + std::to_string(kLongestWaitMs) +
         " milliseconds";
}

// Takes a word only as a whole: "12x" stops before the end, and an empty word or a value too large
// for T sets `ec`. A minus sign passes for signed types, so callers that need zero or more test
// for it.
template <typename T>
std::optional<T> Number(std::string_view word) {
  T value{};
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Digits only, without a prefix: in "0x1F" parsing stops at the x. The type sets the range, so
// "100" is too large for the 8-bit shift flags.
template <typename T>
std::optional<T> Hex(std::string_view word) {
  T value{};
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
  if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// A key word as a number, "0x1E61": what a front end handed over, which may
// have no name (a character with the scan code of the key that typed it).
std::optional<NamedKey> KeyByWord(std::string_view name) {
  if (!name.starts_with("0x")) return std::nullopt;
  // A bare "0x" leaves an empty word here, and anything above FFFF overflows; both are refused.
  const auto word = Hex<std::uint16_t>(name.substr(2));
  if (!word) return std::nullopt;
  return NamedKey{*word, {}};
}

// A text argument: the rest of the line, or a "quoted" text that keeps its
// blanks. `after` receives what follows a closing quote.
std::optional<std::string> TextArgument(std::string_view rest, std::string_view& after) {
  // The first quote after the opening one closes the text; there is no escape. From `"Ready "
  // 5000` comes the text `Ready ` with its blank, and `after` becomes `5000`. A lone quote
  // character is too short to open a text and counts as plain text.
  after = {};
  if (rest.size() >= 2 && rest.front() == '"') {
    const auto close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    after = Trim(rest.substr(close + 1));
    return std::string(rest.substr(1, close - 1));
  }
  return std::string(rest);
}

// Collects the commands of one script. It keeps references to the file name and the error text, so
// both must outlive it.
class Parser {
 public:
  Parser(const std::string& file, std::string& error) : file_(file), error_(error) {}

  bool Line(int number, std::string_view line);
  std::vector<Command> Take() { return std::move(commands_); }

 private:
  bool Fail(const std::string& what) {
    error_ = file_ + ":" + std::to_string(line_) + ": " + what;
    return false;
  }
  // Stamps the command with the current script line. The reference holds only until the next Add,
  // which may move the list in memory.
  Command& Add(Op op) {
    Command& c = commands_.emplace_back();
    c.op = op;
    c.line = line_;
    return c;
  }
  bool Keys(const std::vector<std::string_view>& words);
  bool Type(std::string_view text);
  bool Button(Op op, const std::vector<std::string_view>& words, std::string_view command);
  bool Click(const std::vector<std::string_view>& words);
  bool Move(std::string_view x, std::string_view y);
  bool Path(Op op, const std::vector<std::string_view>& words, std::string_view command);
  bool Text(Op op, std::string_view rest, std::string_view command);

  const std::string& file_;
  std::string& error_;
  int line_ = 0;
  std::vector<Command> commands_;
};

bool Parser::Line(int number, std::string_view line) {
  line_ = number;
  // The file is read in binary mode, so a CRLF ending leaves a CR, which Trim would not remove.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line = Trim(line);
  if (line.empty() || line.front() == '#') return true;
  const auto split = std::min(line.find_first_of(kBlanks), line.size());
  const std::string_view command = line.substr(0, split);
  const std::string_view rest = Trim(line.substr(split));
  // Commands with a text argument use `rest`, where inner blanks survive; the others use the
  // words.
  const std::vector<std::string_view> words = Words(rest);
  if (command == "key") return Keys(words);
  if (command == "type") return Type(rest);
  if (command == "mouse") {
    if (words.size() != 2) return Fail("mouse wants X Y");
    return Move(words[0], words[1]);
  }
  if (command == "down") return Button(Op::Down, words, command);
  if (command == "up") return Button(Op::Up, words, command);
  if (command == "click") return Click(words);
  if (command == "wait") {
    // A wrong count of words and an unreadable number both end as nullopt, so one test covers
    // them; the limit has its own message.
    const auto ms = words.size() == 1 ? Number<std::int64_t>(words[0]) : std::nullopt;
    if (!ms || *ms < 0) return Fail("wait wants a number of milliseconds");
    if (*ms > kLongestWaitMs) return Fail(TooLong("wait"));
    Add(Op::Wait).ms = *ms;
    return true;
  }
  if (command == "at") {
    const auto at = words.size() == 1 ? Number<std::int64_t>(words[0]) : std::nullopt;
    if (!at || *at < 0) return Fail("at wants a moment in timer ticks");
    Add(Op::At).at = *at;
    return true;
  }
  if (command == "check") {
    const auto check = words.size() == 1 ? Hex<std::uint64_t>(words[0]) : std::nullopt;
    if (!check) return Fail("check wants a fingerprint in hexadecimal");
    Add(Op::Check).check = *check;
    return true;
  }
  if (command == "shift") {
    const auto flags = words.size() == 1 ? Hex<std::uint8_t>(words[0]) : std::nullopt;
    if (!flags) return Fail("shift wants the shift flags in hexadecimal");
    Add(Op::Shift).button = *flags;
    return true;
  }
  if (command == "buttons") {
    const auto buttons = words.size() == 1 ? Number<std::uint16_t>(words[0]) : std::nullopt;
    // The bits add up: 3 means both buttons are held, 0 none.
    if (!buttons || *buttons > (kLeftButton | kRightButton)) {
      return Fail("buttons wants 0 to 3 (1 left, 2 right)");
    }
    Add(Op::Buttons).button = *buttons;
    return true;
  }
  if (command == "quit") {
    // Two forms pass: `quit close`, with status 0, and `quit signal N`, with N as the status. Once
    // the test below is passed, `status` holds a value in either case.
    const bool signal = words.size() == 2 && words[0] == "signal";
    const auto status = signal ? Number<std::int64_t>(words[1]) : std::optional<std::int64_t>(0);
    if (!(words.size() == 1 && words[0] == "close") && !(signal && status)) {
      return Fail("quit wants close, or signal and a status");
    }
    Command& c = Add(Op::Quit);
    c.signal = signal;
    c.at = *status;
    return true;
  }
  if (command == "break") {
    if (!words.empty()) return Fail("break takes nothing");
    Add(Op::Break);
    return true;
  }
  if (command == "screenshot") return Path(Op::Screenshot, words, command);
  if (command == "dump") return Path(Op::Dump, words, command);
  if (command == "expect") return Text(Op::Expect, rest, command);
  if (command == "until") return Text(Op::Until, rest, command);
  return Fail("unknown command \"" + std::string(command) + "\"");
}

bool Parser::Keys(const std::vector<std::string_view>& words) {
  if (words.empty()) return Fail("key wants one or more key names");
  std::vector<NamedKey> keys;
  for (const std::string_view name : words) {
    // The prefix alone decides: a malformed "0x" word is an unknown key and is not looked up as a
    // name.
    const auto key = name.starts_with("0x") ? KeyByWord(name) : KeyByName(name);
    if (!key) return Fail("unknown key \"" + std::string(name) + "\"");
    keys.push_back(*key);
  }
  Add(Op::Keys).keys = std::move(keys);
  return true;
}

bool Parser::Type(std::string_view rest) {
  std::string_view after;
  const auto text = TextArgument(rest, after);
  if (!text || !after.empty()) return Fail("type wants a text, quoted or to the end of the line");
  const auto chars = DecodeUtf8(*text);
  if (!chars) return Fail("the text of type is not UTF-8");
  if (chars->empty()) return Fail("type wants a text");
  std::vector<NamedKey> keys;
  for (const char32_t ch : *chars) {
    const auto code = UnicodeToCp437(ch);
    // Code page 437 has pictures at the control codes, such as a smiley at 1; as keys these codes
    // would mean control keys, so the range is tested after the conversion.
    if (!code || *code < 0x20 || *code == 0x7F) {
      return Fail("type cannot type this character; use key for control keys");
    }
    // Characters of the keyboard come as their keys; others as a PC user
    // enters them, with Alt and the keypad.
    const char typed = static_cast<char>(*code);
    const auto key = KeyByName(std::string_view(&typed, 1));
    keys.push_back(key ? *key : NamedKey{KeyWordForChar(*code, {}), {}});
  }
  Add(Op::Keys).keys = std::move(keys);
  return true;
}

bool Parser::Button(Op op, const std::vector<std::string_view>& words, std::string_view command) {
  if (words.size() != 1 || (words[0] != "left" && words[0] != "right")) {
    return Fail(std::string(command) + " wants left or right");
  }
  Add(op).button = words[0] == "left" ? kLeftButton : kRightButton;
  return true;
}

bool Parser::Click(const std::vector<std::string_view>& words) {
  if ((words.size() != 1 && words.size() != 3) || (words[0] != "left" && words[0] != "right")) {
    return Fail("click wants left or right, and optionally X Y");
  }
  // The move comes first, so the press happens at the new place, and a bad position is refused
  // before a press is added. `click left 100 50` gives four commands: Mouse, Down, Wait for 100
  // ms, Up; without a position there are three.
  if (words.size() == 3 && !Move(words[1], words[2])) return false;
  const std::uint16_t button = words[0] == "left" ? kLeftButton : kRightButton;
  Add(Op::Down).button = button;
  Add(Op::Wait).ms = kClickHoldMs;
  Add(Op::Up).button = button;
  return true;
}

// Positions must fit 16 signed bits, -32768 to 32767; whether they lie on the screen is not tested
// here.
bool Parser::Move(std::string_view x, std::string_view y) {
  const auto px = Number<std::int16_t>(x);
  const auto py = Number<std::int16_t>(y);
  if (!px || !py) return Fail("the mouse position wants two whole numbers X Y");
  Command& c = Add(Op::Mouse);
  c.x = *px;
  c.y = *py;
  return true;
}

bool Parser::Path(Op op, const std::vector<std::string_view>& words, std::string_view command) {
  if (words.size() != 1) return Fail(std::string(command) + " wants one file name");
  std::error_code ec;
  // Only the name is made absolute; the file need not exist. A name with blanks counts as several
  // words and is refused, quoted or not.
  const auto path = std::filesystem::absolute(std::filesystem::path(words[0]), ec);
  if (ec) return Fail("cannot resolve the file name " + std::string(words[0]));
  Add(op).text = path.string();
  return true;
}

bool Parser::Text(Op op, std::string_view rest, std::string_view command) {
  std::string_view after;
  auto text = TextArgument(rest, after);
  if (!text) return Fail("the text of " + std::string(command) + " has no closing quote");
  std::int64_t ms = kDefaultUntilMs;
  if (op == Op::Until) {
    // A last word of digits is the time limit: `until Ready 5000`.
    std::string_view limit = after;
    // Only an unquoted text needs its limit split off: in `Ready 5000` the last of two words is a
    // number, so the text is "Ready" and the limit 5000. A single word is the text even if it is a
    // number, and a quoted text may end in digits.
    if (after.empty() && !rest.starts_with('"')) {
      const auto words = Words(rest);
      if (words.size() >= 2 && Number<std::int64_t>(words.back())) {
        limit = words.back();
        // `rest` was trimmed and so ends with the limit; cutting by length is enough.
        text = std::string(Trim(rest.substr(0, rest.size() - limit.size())));
      }
    }
    if (!limit.empty()) {
      const auto value = Number<std::int64_t>(limit);
      if (!value || *value < 0) return Fail("until wants TEXT and a number of milliseconds");
      if (*value > kLongestWaitMs) return Fail(TooLong("until"));
      ms = *value;
    }
  } else if (!after.empty()) {
    return Fail("expect wants one text");
  }
  if (text->empty()) return Fail(std::string(command) + " wants a text");
  if (!DecodeUtf8(*text)) return Fail("the text of " + std::string(command) + " is not UTF-8");
  Command& c = Add(op);
  c.text = std::move(*text);
  c.ms = ms;
  return true;
}

}  // namespace

std::optional<Script> ParseScript(std::string_view text, const std::string& file,
                                  std::string& error) {
  Parser parser(file, error);
  int number = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto end = std::min(text.find('\n', at), text.size());
    if (!parser.Line(++number, text.substr(at, end - at))) return std::nullopt;
    at = end + 1;
  }
  return Script{file, parser.Take()};
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
  std::error_code ec;
  std::ifstream in;
  // Opening a directory can succeed on some platforms and fail only on reading, so it is turned
  // away first. The error code keeps the test from throwing.
  if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    error = path + ": cannot read the script";
    return std::nullopt;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    error = path + ": cannot read the script";
    return std::nullopt;
  }
  return ParseScript(text, path, error);
}

}  // namespace pc::headless
