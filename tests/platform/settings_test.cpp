// The remembered settings: the file a user may edit by hand, read and written
// back without losing what it holds, and the values the window takes from it.
#include "platform/host/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/temp_dir.h"

namespace {

using pc::Settings;

// The last of the six lines has no equals sign, so Load reports it, yet Save must still write it
// back. A key the file already holds keeps its place, and a new one goes to the end.
TEST(Settings, ASaveChangesOnlyItsKeysAndKeepsTheRestOfTheFile) {
  testsupport::TempDir dir("settings");
  const auto path = dir.Path() / "zandole" / "settings.conf";
  dir.Put("zandole/settings.conf",
          "# my settings\n"
          "switches = /S /C\n"
          "\n"
          "colour = green\n"
          "window=800x600\n"
          "not a setting\n");
  std::vector<std::string> problems;
  Settings settings = Settings::Load(path, problems);
  ASSERT_EQ(problems.size(), 1u);
  // The problem text carries the line number between colons, counted with the comment and the
  // blank line.
  EXPECT_NE(problems[0].find(":6:"), std::string::npos) << problems[0];
  EXPECT_EQ(settings.Get("switches"), "/S /C");
  EXPECT_EQ(settings.Get("window"), "800x600");
  EXPECT_FALSE(settings.Get("fullscreen"));
  // The line stands as "window=800x600" and comes back with blanks around the equals sign, so only
  // a changed line takes the written form.
  settings.Set("window", "1280x960");
  settings.Set("fullscreen", "yes");
  ASSERT_TRUE(settings.Save());
  EXPECT_EQ(dir.Get("zandole/settings.conf"),
            "# my settings\n"
            "switches = /S /C\n"
            "\n"
            "colour = green\n"
            "window = 1280x960\n"
            "not a setting\n"
            "fullscreen = yes\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"zandole"});  // no temporary file left
}

TEST(Settings, AMissingFileIsEmptyAndItsDirectoryIsMadeOnSave) {
  testsupport::TempDir dir("settings");
  const auto path = dir.Path() / "deep" / "ledgerly" / "settings.conf";
  std::vector<std::string> problems;
  Settings settings = Settings::Load(path, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_FALSE(settings.Get("window"));
  ASSERT_TRUE(settings.Save());  // nothing changed: nothing written
  EXPECT_FALSE(std::filesystem::exists(path));
  settings.Set("fullscreen", "no");
  ASSERT_TRUE(settings.Save());
  EXPECT_EQ(dir.Get("deep/ledgerly/settings.conf"), "fullscreen = no\n");
}

TEST(Settings, SaveFailsWhereTheDirectoryCannotBeMade) {
  testsupport::TempDir dir("settings");
  // A plain file stands where the directory is needed, which makes Save fail whatever rights the
  // user running the test has.
  dir.Put("file", "");
  std::vector<std::string> problems;
  Settings settings = Settings::Load(dir.Path() / "file" / "settings.conf", problems);
  // Without a change Save has nothing to write and succeeds, so the failure needs this Set.
  settings.Set("fullscreen", "yes");
  EXPECT_FALSE(settings.Save());
}

TEST(Settings, ThePathFollowsXdgConfigHomeElseHome) {
  const char* xdg = getenv("XDG_CONFIG_HOME");
  const char* home = getenv("HOME");
  // Copied because setenv and unsetenv may invalidate what getenv returned; afterwards the
  // pointers only tell whether each variable was set.
  const std::string saved_xdg = xdg != nullptr ? xdg : "";
  const std::string saved_home = home != nullptr ? home : "";
  setenv("HOME", "/home/user", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(pc::SettingsPath("zandole"), "/cfg/zandole/settings.conf");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: not used
  EXPECT_EQ(pc::SettingsPath("zandole"), "/home/user/.config/zandole/settings.conf");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_FALSE(pc::SettingsPath("zandole"));
  // Both variables are unset by now, so one that was unset at the start needs no restoring. The
  // checks above are EXPECT, not ASSERT, so a failed one still gets here.
  if (xdg != nullptr) setenv("XDG_CONFIG_HOME", saved_xdg.c_str(), 1);
  if (home != nullptr) setenv("HOME", saved_home.c_str(), 1);
}

TEST(Settings, ValuesAreCheckedBeforeTheyAreUsed) {
  EXPECT_EQ(pc::SettingFlag("Yes"), true);
  EXPECT_EQ(pc::SettingFlag("off"), false);
  EXPECT_FALSE(pc::SettingFlag("maybe"));
  const auto size = pc::SettingWindowSize("1280x960");
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 1280);
  EXPECT_EQ(size->height, 960);
  // A missing side, a zero, a third number, a side too large and a negative one each refuse the
  // whole value.
  for (const char* bad : {"1280", "1280x", "x960", "0x960", "1280x960x2", "99999x10", "-5x10"}) {
    EXPECT_FALSE(pc::SettingWindowSize(bad)) << bad;
  }
  std::vector<std::string> problems;
  // The extra blanks yield no empty entries, and a refused word does not stop the ones after it.
  EXPECT_EQ(pc::SettingSwitches("  /S  /pcsp file.ldg /", problems),
            (std::vector<std::string>{"/S", "/pcsp"}));
  EXPECT_EQ(problems.size(), 2u);  // a file name and a lone slash are not switches
}

}  // namespace
