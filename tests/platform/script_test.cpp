/*
 * Checks how script text becomes a list of commands, and what is reported when it does not. Parse
 * and Words reduce a script to commands and key words for the tests of good input, while the fault
 * tests call ParseScript or LoadScript directly to look at the error. Each command carries the
 * number of its source line, which the tests check along with its contents.
 */
#include "platform/headless/script.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

using pc::headless::Command;
using pc::headless::Op;

// On a fault this records a failure and returns an empty list, so callers check the size before
// they index into it.
std::vector<Command> Parse(std::string_view text) {
  std::string error;
  const auto script = pc::headless::ParseScript(text, "t.txt", error);
  EXPECT_TRUE(script.has_value()) << error;
  return script ? script->commands : std::vector<Command>{};
}

// Drops everything but the BIOS word: scan code in the high byte, character in the low one, as in
// 1E61h for a.
std::vector<std::uint16_t> Words(const Command& c) {
  std::vector<std::uint16_t> words;
  for (const auto& key : c.keys) words.push_back(key.word);
  return words;
}

TEST(Script, ReadsEveryCommand) {
  const auto commands = Parse(
      "# a comment\n"
      "\n"
      "key Esc Alt-S a\r\n"
      "  type Hi é\n"
      "mouse 10 -5\n"
      "down right\n"
      "up left\n"
      "wait 250\n"
      "screenshot shot.png\n"
      "dump /tmp/screen.txt\n"
      "expect Total: 1,000.00\n"
      "until \"  Ready \" 500\n"
      "until Net worth\n"
      "until Year 2000 1500\n");
  ASSERT_EQ(commands.size(), 12u);
  EXPECT_EQ(commands[0].line, 3);
  EXPECT_EQ(Words(commands[0]), (std::vector<std::uint16_t>{0x011B, 0x1F00, 0x1E61}));
  // Characters no key types come as Alt-keypad entries.
  EXPECT_EQ(Words(commands[1]), (std::vector<std::uint16_t>{0x2348, 0x1769, 0x3920, 0x0082}));
  EXPECT_EQ(commands[2].op, Op::Mouse);
  EXPECT_EQ(commands[2].x, 10);
  EXPECT_EQ(commands[2].y, -5);
  EXPECT_EQ(commands[3].op, Op::Down);
  EXPECT_EQ(commands[3].button, pc::headless::kRightButton);
  EXPECT_EQ(commands[4].button, pc::headless::kLeftButton);
  EXPECT_EQ(commands[5].ms, 250);
  // A relative name is tied to the current directory while parsing; the absolute one on the next
  // line stays as written.
  EXPECT_EQ(commands[6].text, (std::filesystem::current_path() / "shot.png").string());
  EXPECT_EQ(commands[7].text, "/tmp/screen.txt");
  EXPECT_EQ(commands[8].text, "Total: 1,000.00");
  // Quotes keep the outer blanks and separate the text from the time limit.
  EXPECT_EQ(commands[9].text, "  Ready ");
  EXPECT_EQ(commands[9].ms, 500);
  EXPECT_EQ(commands[10].text, "Net worth");
  EXPECT_EQ(commands[10].ms, pc::headless::kDefaultUntilMs);
  // Without quotes only the last number is the limit, so 2000 stays in the text and 1500 becomes
  // the milliseconds. "Net worth" has no number and gets the default.
  EXPECT_EQ(commands[11].text, "Year 2000");
  EXPECT_EQ(commands[11].ms, 1500);
}

TEST(Script, ClickIsMovePressHoldRelease) {
  const auto commands = Parse("\nclick left 100 50\nclick right\n");
  ASSERT_EQ(commands.size(), 7u);
  const Op expected[] = {Op::Mouse, Op::Down, Op::Wait, Op::Up, Op::Down, Op::Wait, Op::Up};
  for (std::size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(commands[i].op, expected[i]) << i;
    // Commands 0 to 3 come from the first click and 4 to 6 from the second; each expanded command
    // keeps the line of its click.
    EXPECT_EQ(commands[i].line, i < 4 ? 2 : 3) << i;
  }
  EXPECT_EQ(commands[2].ms, pc::headless::kClickHoldMs);
  EXPECT_EQ(commands[4].button, pc::headless::kRightButton);
}

TEST(Script, FaultsNameFileAndLine) {
  // Several cases sit at a limit: 40000 exceeds a signed 16-bit coordinate, 86400001 is one above
  // the longest wait, twenty nines overflow 64 bits, and 0x12345 is wider than a key word.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"press a", "unknown command \"press\""},
      {"key a Ctrl-1", "unknown key \"Ctrl-1\""},
      {"key", "key wants"},
      {"type", "type wants a text"},
      {"type a\tb", "cannot type"},
      {"type €", "cannot type"},
      {"mouse 10", "mouse wants X Y"},
      {"mouse 10 y", "two whole numbers"},
      {"mouse 40000 0", "two whole numbers"},
      {"down middle", "down wants left or right"},
      {"click left 5", "click wants"},
      {"wait", "wait wants"},
      {"wait -1", "wait wants"},
      {"wait 1s", "wait wants"},
      {"wait 10000000000000", "wait wants at most 86400000 milliseconds"},
      {"wait 99999999999999999999", "wait wants"},
      {"screenshot", "screenshot wants one file name"},
      {"dump a b", "dump wants one file name"},
      {"expect", "expect wants a text"},
      {"expect \"open", "no closing quote"},
      {"expect \"a\" b", "expect wants one text"},
      {"until \"a\" soon", "until wants"},
      {"until Ready 86400001", "until wants at most"},
      {"key 0x12345", "unknown key \"0x12345\""},
      {"at -5", "at wants a moment"},
      {"check 12g", "check wants a fingerprint"},
      {"shift 100", "shift wants the shift flags"},
      {"buttons 4", "buttons wants 0 to 3"},
      {"quit now", "quit wants close, or signal"},
      {"quit signal", "quit wants close, or signal"},
      {"break 1", "break takes nothing"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto script =
        pc::headless::ParseScript(std::string("wait 1\n") + c.line + "\n", "s.txt", error);
    EXPECT_FALSE(script.has_value()) << c.line;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(error.rfind("s.txt:2: ", 0), 0u) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " -> " << error;
  }
}

TEST(Script, LoadingAMissingOrUnreadableFileFails) {
  std::string error;
  EXPECT_FALSE(pc::headless::LoadScript("/nonexistent/script.txt", error));
  EXPECT_NE(error.find("/nonexistent/script.txt: cannot read"), std::string::npos);
  // A directory exists but cannot be read as a script, so it has to fail as well.
  EXPECT_FALSE(pc::headless::LoadScript("/tmp", error));

  const testsupport::TempDir dir("script_test");
  const auto path = dir.Path() / "load.txt";
  dir.Put("load.txt", "key Enter\n");
  const auto script = pc::headless::LoadScript(path.string(), error);
  ASSERT_TRUE(script.has_value()) << error;
  // The script keeps the path it was loaded from, just as ParseScript's name argument appears in
  // its messages.
  EXPECT_EQ(script->file, path.string());
  EXPECT_EQ(Words(script->commands.at(0)), (std::vector<std::uint16_t>{0x1C0D}));
}

}  // namespace
