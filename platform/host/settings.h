// What a program remembers between runs: a small text file of "key = value"
// lines in $XDG_CONFIG_HOME/<program>/ (else ~/.config/<program>/). Lines
// starting with '#' and blank lines are comments; a key that is not known is
// kept as it stands, so a file edited by hand survives a save.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// Keys of the settings file.
inline constexpr std::string_view kSettingFullscreen = "fullscreen";  // yes or no
inline constexpr std::string_view kSettingWindow = "window";          // WIDTHxHEIGHT
inline constexpr std::string_view kSettingSwitches = "switches";      // /S /C ...

// The settings file of a program; nullopt without HOME and XDG_CONFIG_HOME.
std::optional<std::filesystem::path> SettingsPath(std::string_view program);

class Settings {
 public:
  Settings() = default;
  // Reads the file; a missing file is an empty one. Lines that are neither a
  // comment nor "key = value" are kept and reported in `problems`.
  static Settings Load(const std::filesystem::path& path, std::vector<std::string>& problems);

  std::optional<std::string> Get(std::string_view key) const;
  // Changes a key's value, or adds it at the end.
  void Set(std::string_view key, std::string_view value);
  // Writes the file if something changed (creating its directory), through a
  // temporary file so a crash leaves the old one whole. False on failure.
  bool Save() const;

 private:
  struct Line {
    std::string text;  // the line as read, for comments and lines kept as they stand
    std::string key;   // empty for those
    std::string value;
  };
  std::filesystem::path path_;
  std::vector<Line> lines_;
  bool changed_ = false;
};

// "yes"/"no" (also "true"/"false", "on"/"off", "1"/"0").
std::optional<bool> SettingFlag(std::string_view value);
// "1280x960": both sides from 1 to 16384.
struct WindowSizeSetting {
  int width = 0;
  int height = 0;
};
std::optional<WindowSizeSetting> SettingWindowSize(std::string_view value);
// The words of "switches" that are switches ("/X"); the others go to `problems`.
std::vector<std::string> SettingSwitches(std::string_view value,
                                         std::vector<std::string>& problems);

}  // namespace pc
