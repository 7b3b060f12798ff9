/*
 * Runs small programs against the headless front end, which plays a script in place of a user, and
 * checks what the programs saw and how the run ended. RunScript resets the machine, parses the
 * script and installs the front end; the program then calls Halt, directly or while waiting for a
 * key, and that is where commands take effect and simulated time passes. A run ends when the
 * program returns or when pc::ProgramExit is thrown, as at the end of the script or after a failed
 * command. The machine is global, so its clock and tick count can still be read after a run, until
 * the next one resets them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "key_wait.h"
#include "platform/headless/headless_front_end.h"
#include "platform/headless/text_screen.h"
#include "platform/keys.h"
#include "platform/program.h"
#include "support/png_image.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Gives the program's own return value, or the code of the exit that cut it short. The name
// "t.txt" is what error messages put before the script's line number.
int RunScript(std::string_view text, const std::function<int()>& program) {
  pc::Reset();
  std::string error;
  auto script = pc::headless::ParseScript(text, "t.txt", error);
  EXPECT_TRUE(script.has_value()) << error;
  pc::headless::HeadlessFrontEnd front_end(std::move(*script));
  pc::SetFrontEnd(&front_end);
  int status = -1;
  try {
    status = program();
  } catch (const pc::ProgramExit& exit) {
    status = exit.code;
  }
  // The front end is a local object, so the machine must let go of its address before this
  // function returns.
  pc::SetFrontEnd(nullptr);
  return status;
}

// A program's poll loop: takes keys as they come, noting when and what else
// was waiting, and sleeps in Halt otherwise. Esc ends it.
struct Seen {
  std::uint16_t word;
  pc::Ticks at;
  bool more_waiting;
  std::uint8_t shift_flags;
};

// Returns 0 on Esc, so a script without Esc shows up by a different status, kExitScriptEnded.
int ReadKeys(std::vector<Seen>& seen) {
  for (;;) {
    const std::uint16_t word = keytest::WaitForKey();
    // Sampled after the key was taken, so the buffer holds only the keys that came with it or
    // after it.
    seen.push_back(
        {word, pc::Now(), !pc::KeyBufferEmpty(), pc::Peek(pc::kBiosDataSeg, pc::kBdaShiftFlags)});
    if (word == pc::kKeyEsc) return 0;
  }
}

// A text cell is two bytes, the character first, so row 5, column 10 is at (5 * 80 + 10) * 2 =
// 820. The attribute byte stays as it was.
void WriteText(int row, int col, std::string_view text) {
  for (const char c : text) {
    pc::Poke(0xB800, static_cast<std::uint16_t>((row * 80 + col++) * 2),
             static_cast<std::uint8_t>(c));
  }
}

std::uint32_t BiosTicks() { return pc::PeekD(pc::kBiosDataSeg, pc::kBdaTickCount); }

TEST(HeadlessRunner, RunsOneCommandPerHaltSoTheProgramSeesEachKeyAlone) {
  std::vector<Seen> seen;
  EXPECT_EQ(RunScript("key a\nkey b\nkey Esc\n", [&] { return ReadKeys(seen); }), 0);
  ASSERT_EQ(seen.size(), 3u);
  // The high byte is the scan code, the low byte the character: 1Eh and 61h for "a".
  EXPECT_EQ(seen[0].word, 0x1E61);
  EXPECT_EQ(seen[1].word, 0x3062);
  for (const Seen& s : seen) {
    EXPECT_FALSE(s.more_waiting);
    EXPECT_EQ(s.at, 0);  // no time passes without wait
  }
}

TEST(HeadlessRunner, KeysOfOneLineArriveTogetherAndTheBufferKeepsFifteen) {
  std::vector<Seen> seen;
  const int status =
      RunScript("key a b\ntype abcdefghijklmnopqrst\n", [&] { return ReadKeys(seen); });
  EXPECT_EQ(status, pc::kExitScriptEnded);
  // Two keys from the first line, then 15 of the 20 letters: they are put in at once, before the
  // program can take one, and the BIOS buffer keeps one of its 16 places free.
  ASSERT_EQ(seen.size(), 2u + 15u);
  EXPECT_TRUE(seen[0].more_waiting);
  EXPECT_EQ(seen[2].word & 0xFF, 'a');
  EXPECT_EQ(seen.back().word & 0xFF, 'o');  // p to t were lost
}

TEST(HeadlessRunner, ModifiersAreHeldUntilTheNextCommand) {
  std::vector<Seen> seen;
  RunScript("key Ctrl-Alt-A\nwait 0\nkey b\nkey Esc\n", [&] { return ReadKeys(seen); });
  ASSERT_EQ(seen.size(), 3u);
  // Ctrl-Alt-A has a scan code but no character, so the low byte is 0.
  EXPECT_EQ(seen[0].word, 0x1E00);
  // Ctrl is 04h and Alt is 08h in the BIOS shift flags.
  EXPECT_EQ(seen[0].shift_flags, 0x0C);
  EXPECT_EQ(seen[1].shift_flags, 0);
}

TEST(HeadlessRunner, WaitDeliversEveryTimerInterruptAndLetsTheProgramRunBetween) {
  std::vector<std::uint32_t> ticks_seen;
  const int status = RunScript("wait 1000\nwait 500\n", [&] {
    for (;;) {
      ticks_seen.push_back(BiosTicks());
      pc::Halt();
    }
    // Never reached, as the end of the script leaves the loop by an exception. It gives the lambda
    // the int result that RunScript asks for.
    return 0;
  });
  EXPECT_EQ(status, pc::kExitScriptEnded);
  // Each wait is converted on its own, so the sum is taken in the same way and not from 1500 ms.
  EXPECT_EQ(pc::Now(), pc::MillisecondsToTicks(1000) + pc::MillisecondsToTicks(500));
  EXPECT_EQ(BiosTicks(), 27u);  // 1.5 s at 18.2 Hz
  // The program saw every tick value on its way.
  for (std::uint32_t t = 0; t <= 27; ++t) {
    // A wait that went straight to its end would give the right final count but leave gaps here.
    EXPECT_NE(std::find(ticks_seen.begin(), ticks_seen.end(), t), ticks_seen.end()) << t;
  }
}

// Shows "Ready" once half a second has passed, then waits for Esc.
int ReadyAfterHalfASecond(std::vector<Seen>& seen) {
  while (BiosTicks() < 9) pc::Halt();
  WriteText(5, 10, "Ready");
  return ReadKeys(seen);
}

TEST(HeadlessRunner, UntilEndsAsSoonAsTheTextStandsOnTheScreen) {
  std::vector<Seen> seen;
  EXPECT_EQ(RunScript("until Ready 5000\nkey Esc\n", [&] { return ReadyAfterHalfASecond(seen); }),
            0);
  ASSERT_EQ(seen.size(), 1u);
  // Nine BIOS ticks are about 494 ms. The upper bound leaves room for one more tick of 55 ms, far
  // below the limit of 5000 ms.
  EXPECT_GE(seen[0].at, pc::MillisecondsToTicks(490));
  EXPECT_LT(seen[0].at, pc::MillisecondsToTicks(560));
}

TEST(HeadlessRunner, FailedUntilAndExpectEndTheRunWithStatusTwo) {
  std::vector<Seen> seen;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunScript("wait 10\nuntil Ready 300\n", [&] { return ReadyAfterHalfASecond(seen); }),
            pc::kExitExpectFailed);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("t.txt:2: until: \"Ready\" did not appear within 300 ms"), std::string::npos)
      << err;
  // The limit counts from the start of the until, and the run stops exactly when it is over.
  EXPECT_EQ(pc::Now(), pc::MillisecondsToTicks(10) + pc::MillisecondsToTicks(300));

  testing::internal::CaptureStderr();
  // An until without a limit has to last past 494 ms for the script to reach its third line.
  EXPECT_EQ(RunScript("until Ready\nexpect Ready\nexpect Steady\nkey Esc\n",
                      [&] { return ReadyAfterHalfASecond(seen); }),
            pc::kExitExpectFailed);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("t.txt:3: expect: \"Steady\" is not on the screen"), std::string::npos) << err;
  // The screen's rows are printed after a bar, so the text follows ten blanks, its column.
  EXPECT_NE(err.find("|          Ready"), std::string::npos) << "the screen is shown: " << err;
}

TEST(HeadlessRunner, MouseCommandsMoveAndPressAndClickHoldsTheButton) {
  struct Sample {
    pc::Ticks at;
    std::int16_t x, y;
    std::uint16_t buttons;
  };
  std::vector<Sample> samples;
  RunScript("mouse 100 50\ndown right\nup right\nclick left 7 8\n", [&] {
    for (;;) {
      const auto& m = pc::Machine().mouse;
      samples.push_back({pc::Now(), m.x, m.y, m.buttons});
      pc::Halt();
    }
    return 0;
  });
  // The first sample is taken before any Halt, so samples[n] shows the mouse after the n-th
  // command.
  ASSERT_GE(samples.size(), 5u);
  EXPECT_EQ(samples[1].x, 100);
  EXPECT_EQ(samples[1].y, 50);
  // The right button is bit 1, the left one bit 0.
  EXPECT_EQ(samples[2].buttons, 2);
  EXPECT_EQ(samples[3].buttons, 0);
  EXPECT_EQ(samples[4].x, 7);
  // The left button is down from the press until 100 ms later.
  pc::Ticks down_from = -1, down_to = -1;
  // Keeps the first and the last time at which the left button alone was down.
  for (const Sample& s : samples) {
    if (s.buttons == 1 && down_from < 0) down_from = s.at;
    if (s.buttons == 1) down_to = s.at;
  }
  EXPECT_EQ(down_from, 0);
  // The last sample with the button down comes somewhat before its release at 100 ms, hence the
  // lower bound of 90.
  EXPECT_GE(down_to, pc::MillisecondsToTicks(90));
  EXPECT_EQ(samples.back().buttons, 0);
  EXPECT_EQ(samples.back().at, pc::MillisecondsToTicks(100));
}

// Files written by screenshot and dump, removed afterwards.
class HeadlessFiles : public testing::Test {
 protected:
  // Runs a script of one command on the screen `draw` sets up.
  int RunOn(const std::string& command, const std::function<void()>& draw) {
    // One Halt carries out the one command, and then the program returns 0 by itself. Any other
    // status therefore comes from the command.
    return RunScript(command + "\n", [&] {
      draw();
      pc::Halt();
      return 0;
    });
  }

  // Each call writes over the same file, so the image is read back at once.
  testsupport::RgbImage Screenshot(const std::function<void()>& draw) {
    const fs::path file = dir_ / "shot.png";
    EXPECT_EQ(RunOn("screenshot " + file.string(), draw), 0);
    return testsupport::ReadRgbPng(file);
  }

  testsupport::TempDir temp_{"headless_test"};
  const fs::path dir_ = temp_.Path();
};

// Goes through the video BIOS, INT 10h, which takes the mode number in AL.
void SetMode(std::uint8_t mode) {
  pc::Regs r;
  r.set_al(mode);
  pc::Interrupt(0x10, r);
}

TEST_F(HeadlessFiles, ScreenshotsShowWhatEachModePutsOnTheMonitor) {
  struct Pixel {
    int x, y;
    std::uint32_t rgb;
  };
  const struct {
    const char* mode;
    std::function<void()> draw;
    std::uint32_t width, height;
    std::vector<Pixel> pixels;
  } cases[] = {
      {"CGA 6: black and white, odd rows in the second bank",
       [] {
         SetMode(0x06);
         pc::Poke(0xB800, 0x0000, 0x80);                 // (0, 0)
         // Even rows start at 0 and odd rows at 2000h, 80 bytes each, so row 199 is number 99 in
         // the second bank. The lowest bit of a byte is its rightmost pixel.
         pc::Poke(0xB800, 0x2000 + 99 * 80 + 79, 0x01);  // (639, 199)
       },
       640,
       200,
       {{0, 0, 0xFFFFFF}, {1, 0, 0x000000}, {0, 1, 0x000000}, {639, 199, 0xFFFFFF}}},
      {"EGA 14: a pixel's colour from its bit in each plane",
       [] {
         SetMode(0x0E);
         // Colour 5 (planes 0 and 2) at (8, 1), colour 14 (planes 1-3) at (639, 0).
         auto& planes = pc::Machine().ega.plane;
         // Writes the planes directly, past the adapter's registers. Row 1 starts at byte 80, and
         // the top bit of the byte after it is x = 8; the lowest bit of byte 79 is x = 639.
         planes[0][80 + 1] = planes[2][80 + 1] = 0x80;
         planes[1][79] = planes[2][79] = planes[3][79] = 0x01;
       },
       640,
       200,
       {{8, 1, 0xAA00AA}, {639, 0, 0xFFFF55}, {9, 1, 0x000000}}},
      {"text 3: the font in double-height cells; the top attribute bit is no blink",
       [] {
         pc::Poke(0xB800, 0, 0xDB);  // full block, yellow on blue
         pc::Poke(0xB800, 1, 0x1E);
         pc::Poke(0xB800, 2, ' ');  // blank on bright blue
         // 97h is background 9, bright blue, with the top bit counted as intensity. If it meant
         // blinking, the background would be the plain blue 1.
         pc::Poke(0xB800, 3, 0x97);
       },
       640,
       400,
       {{0, 0, 0xFFFF55}, {7, 15, 0xFFFF55}, {8, 0, 0x5555FF}, {0, 16, 0x000000}}},
  };
  for (const auto& c : cases) {
    const testsupport::RgbImage image = Screenshot(c.draw);
    ASSERT_EQ(image.width, c.width) << c.mode;
    ASSERT_EQ(image.height, c.height) << c.mode;
    for (const Pixel& p : c.pixels) {
      EXPECT_EQ(image.At(p.x, p.y), p.rgb) << c.mode << " at " << p.x << "," << p.y;
    }
  }
}

TEST_F(HeadlessFiles, DumpWritesEveryRowAsUtf8KeepingTrailingBlanks) {
  const fs::path file = dir_ / "screen.txt";
  EXPECT_EQ(RunOn("dump " + file.string(),
                  [] {
                    WriteText(0, 0, "Net worth");
                    // Row 1, column 79: the preceding 79 cells were never written and must still
                    // come out as blanks.
                    pc::Poke(0xB800, 2 * (80 + 79), 0xC9);  // ╔ in the last column
                  }),
            0);
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 25u);
  // 9 characters and 71 blanks make the full 80 columns.
  EXPECT_EQ(lines[0], "Net worth" + std::string(71, ' '));
  EXPECT_EQ(lines[1], std::string(79, ' ') + "╔");
}

TEST_F(HeadlessFiles, WritingFailuresAndGraphicsDumpsEndTheRunWithStatusTwo) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunOn("dump " + (dir_ / "x.txt").string(), [] { SetMode(0x06); }),
            pc::kExitExpectFailed);
  // The directories "no" and "such" do not exist, so the file cannot be created.
  EXPECT_EQ(RunOn("screenshot " + (dir_ / "no" / "such" / "x.png").string(), [] {}),
            pc::kExitExpectFailed);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("t.txt:1: dump: the screen is in a graphics mode"), std::string::npos) << err;
  EXPECT_NE(err.find("t.txt:1: screenshot: cannot write"), std::string::npos) << err;
}

}  // namespace
