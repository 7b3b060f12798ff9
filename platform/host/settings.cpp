/*
 * Finds, reads, changes and writes back a small settings file, and turns its values into flags,
 * window sizes and switches. Load keeps each line's raw text beside its parsed key and value, so
 * Save can write untouched lines back as they were. Get and Set both work on the last line with a
 * given key. Set marks the settings as changed, without which Save writes nothing. Text that
 * cannot be parsed becomes nullopt or a message in the caller's list.
 */
#include "platform/host/settings.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr int kLargestWindowSide = 16384;

// Dropping '\r' as well lets a file with CRLF line ends parse like any other.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Only `a` is folded, so `b` has to be lower case already. The cast matters because tolower is
// undefined for negative char values.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<fs::path> SettingsPath(std::string_view program) {
  const std::string file = "settings.conf";
  // A relative XDG_CONFIG_HOME is passed over and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    return fs::path(xdg) / program / file;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".config" / program / file;
  }
  return std::nullopt;
}

Settings Settings::Load(const fs::path& path, std::vector<std::string>& problems) {
  Settings settings;
  settings.path_ = path;
  std::ifstream in(path);
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    const std::string_view line = Trim(text);
    // The untrimmed text goes in, so indentation and comments survive a save.
    Line kept{text, {}, {}};
    if (!line.empty() && line[0] != '#') {
      const auto equals = line.find('=');
      const std::string_view key =
          equals == std::string_view::npos ? "" : Trim(line.substr(0, equals));
      // True both for a line without '=' and for one such as "= 5".
      if (key.empty()) {
        problems.push_back(path.string() + ":" + std::to_string(number) +
                           ": not a \"key = value\" line");
      } else {
        kept.key = key;
        kept.value = Trim(line.substr(equals + 1));
      }
    }
    settings.lines_.push_back(std::move(kept));
  }
  return settings;
}

std::optional<std::string> Settings::Get(std::string_view key) const {
  std::optional<std::string> value;
  for (const Line& line : lines_) {
    if (line.key == key) value = line.value;  // the last one counts
  }
  return value;
}

void Settings::Set(std::string_view key, std::string_view value) {
  // A key that is absent gives nullopt, which equals no value, so even an empty value is added for
  // it.
  if (Get(key) == value) return;
  changed_ = true;
  // Searched from the end, so that with duplicate keys the line changed is the one Get reads.
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if (it->key == key) {
      it->value = value;
      it->text = std::string(key) + " = " + std::string(value);
      return;
    }
  }
  lines_.push_back(
      {std::string(key) + " = " + std::string(value), std::string(key), std::string(value)});
}

bool Settings::Save() const {
  if (!changed_) return true;
  if (path_.empty()) return false;
  std::error_code ec;
  fs::create_directories(path_.parent_path(), ec);
  if (ec) return false;
  fs::path temporary = path_;
  // In the same directory as the target, so the rename stays within one file system; the process
  // id keeps two running programs off each other's temporary file.
  temporary += ".new-" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const Line& line : lines_) out << line.text << '\n';
    // Brings buffered write errors out now, before the old file is replaced.
    out.flush();
    if (!out) {
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, path_, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

std::optional<bool> SettingFlag(std::string_view value) {
  for (std::string_view yes : {"yes", "true", "on", "1"}) {
    if (SameLetters(value, yes)) return true;
  }
  for (std::string_view no : {"no", "false", "off", "0"}) {
    if (SameLetters(value, no)) return false;
  }
  return std::nullopt;
}

std::optional<WindowSizeSetting> SettingWindowSize(std::string_view value) {
  WindowSizeSetting size;
  const char* const end = value.data() + value.size();
  auto [at, ec] = std::from_chars(value.data(), end, size.width);
  // For "1280x960" the first number stops at the 'x'; "1280" alone ends here.
  if (ec != std::errc() || at == end || (*at != 'x' && *at != 'X')) return std::nullopt;
  const auto [stop, ec2] = std::from_chars(at + 1, end, size.height);
  // The height must reach the end of the text, so "1280x960p" is refused.
  if (ec2 != std::errc() || stop != end) return std::nullopt;
  const auto fits = [](int side) { return side >= 1 && side <= kLargestWindowSide; };
  if (!fits(size.width) || !fits(size.height)) return std::nullopt;
  return size;
}

std::vector<std::string> SettingSwitches(std::string_view value,
                                         std::vector<std::string>& problems) {
  std::vector<std::string> switches;
  std::istringstream words{std::string(value)};
  std::string word;
  while (words >> word) {
    // A lone "/" names no switch and is reported.
    if (word.size() > 1 && word[0] == '/') {
      switches.push_back(word);
    } else {
      problems.push_back("switches: \"" + word + "\" is not a switch such as /S");
    }
  }
  return switches;
}

}  // namespace pc
