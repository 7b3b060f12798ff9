/*
 * Checks the critical error handler's prompt, its choice of keys and its answer code, first by
 * calling the handler directly and then through DOS writes with injected faults. A test queues its
 * steps in the scripted front end before it makes the call, because the prompt waits inside that
 * call for a key. The graphics mode decides the path: with it the handler asks on the screen,
 * without it the call fails at once and the front end is never idle. Screens are compared whole,
 * so a prompt must also leave no pixel behind.
 */
#include "game/critical.h"

#include <cerrno>
#include <fstream>
#include <string>

#include "engine/sound.h"
#include "game/textmode.h"
#include "platform/dos.h"
#include "popups_fixture.h"

namespace {

using game::CriticalErrorHandler;

constexpr std::uint8_t kDiskWrite = 0x39;    // retry, fail, ignore, data area, write
constexpr std::uint8_t kDeviceWrite = 0xB9;  // the same on a character device

class CriticalTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // These tests do not run game::LoadGraphicsSet, so the block behind the error box and the span
    // over it are set up here, before the handler can be called.
    game::Graphics().error_box_block = engine::farmalloc(game::kErrorBoxBytes);
    game::Graphics().ErrorBoxSave.data =
        engine::FarBytes(game::Graphics().error_box_block, game::kErrorBoxBytes);
    game::InstallCriticalErrorHandler();
  }

  // The prompt as it must look: centred, 24 pixels wider than its text.
  static std::vector<int> ExpectedPrompt(std::string_view text) {
    // Eight pixels a character and 12 at either side: the 26 characters of "Disk Error: A)bort,
    // R)etry" give width 232, x = 204 and text from 216.
    const int width = static_cast<int>(text.size()) * 8 + 24;
    const int x = (640 - width) / 2;
    game::ClearScreen();
    engine::FillRect(static_cast<std::uint16_t>(x), 86, static_cast<std::uint16_t>(x + width - 1),
                     113, 8);
    engine::DrawFrame(static_cast<std::uint16_t>(x), 86, static_cast<std::uint16_t>(x + width - 1),
                      113, 11);
    engine::SetTextColor(game::GameFont(), 11);
    engine::SetTextBackground(game::GameFont(), 8);
    engine::DrawText(game::GameFont(), static_cast<std::uint16_t>(x + 12), 96, text);
    const std::vector<int> screen = Screen();
    game::ClearScreen();
    return screen;
  }

  static std::uint8_t Answer(std::uint8_t ah) {
    pc::Regs regs;
    // The error flags go in through AH, and the handler leaves its answer in AL.
    regs.ax = pc::Regs::Word(ah, 0);
    regs.di = 10;  // write fault
    CriticalErrorHandler(regs);
    return regs.al();
  }
};

TEST_F(CriticalTest, ThePromptsFormAndItsKeysDependOnTheUnitAndTheExit) {
  struct Case {
    std::uint8_t ah;
    bool exiting;
    std::string_view text;
    std::vector<char> keys;  // the last one answers
    std::uint8_t answer;
  };
  // The first row must pass over 'i', since Ignore is offered only on exit, and the second must
  // pass over 'a', since Abort is not. The device row keeps Abort even on exit.
  const Case cases[] = {
      {kDiskWrite, false, "Disk Error: A)bort, R)etry", {'i', 'x', 'r'}, game::kCriticalRetry},
      {kDiskWrite,
       true,
       "Can't Save. Disk Error: I)gnore, R)etry",
       {'a', 'i'},
       game::kCriticalIgnore},
      {kDiskWrite, true, "Can't Save. Disk Error: I)gnore, R)etry", {'R'}, game::kCriticalRetry},
      {kDeviceWrite, true, "Device error: A)bort, R)etry", {'I', 'r'}, game::kCriticalRetry},
  };
  EnterGraphics(engine::kEgaMode);
  for (const Case& c : cases) {
    game::Game().Exiting = c.exiting;
    // This draws on the real screen and clears it, so it has to come before the snapshot of the
    // background.
    const std::vector<int> expected = ExpectedPrompt(c.text);
    game::ClearScreen();
    const std::vector<int> before = Screen();
    std::vector<int> asking;
    // Queued ahead of the keys, so that the prompt is captured before a key can close it.
    WhenIdle([&] { asking = Screen(); });
    for (char key : c.keys) KeyWhenIdle(Key(key));
    EXPECT_EQ(Answer(c.ah), c.answer) << c.text;
    EXPECT_TRUE(asking == expected) << c.text;
    EXPECT_TRUE(Screen() == before) << c.text;
    EXPECT_TRUE(front_end_.Done()) << c.text;
  }
}

TEST_F(CriticalTest, AbortGivesTheTimerAndTheTextModeBackBeforeDosEnds) {
  WriteSoundFiles();
  engine::SD_OpenAudio();
  engine::SD_Init();
  EnterGraphics(engine::kEgaMode);
  KeyWhenIdle(Key('a'));
  EXPECT_EQ(Answer(kDiskWrite), game::kCriticalAbort);
  EXPECT_FALSE(engine::Sound().started);
  // A divisor of 65536 is the timer's full count, which gives the BIOS rate of about 18.2 ticks a
  // second.
  EXPECT_EQ(pc::Machine().pit.channel[0].divisor, 65536u);
  EXPECT_TRUE(game::InTextMode());
  engine::SD_CloseAudio();
}

TEST_F(CriticalTest, BeforeTheGraphicsModeTheCallFailsWithoutAPrompt) {
  EXPECT_EQ(Answer(kDiskWrite), game::kCriticalFail);
  EXPECT_EQ(front_end_.idles, 0);
}

// Through DOS: a full disk on writing the high-score file.
TEST_F(CriticalTest, RetryRepeatsTheWriteAndIgnoreLetsItGoOn) {
  EnterGraphics(engine::kEgaMode);
  // Ignore is a valid key only while the game is exiting; the 'i' below depends on this.
  game::Game().Exiting = true;
  const pc::dos::Result created = pc::dos::Create("ZANDOLE.CFG");
  ASSERT_TRUE(created.ok());
  const auto handle = static_cast<std::uint16_t>(created.value);
  const std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};

  // Two faults need two 'r' keys: the third attempt goes through and reports all 4 bytes.
  pc::dos::InjectFault(
      {.on = pc::dos::Fault::On::Write, .host_errno = ENOSPC, .count = 2, .path_contains = {}});
  KeyWhenIdle(Key('r'));
  KeyWhenIdle(Key('r'));
  const pc::dos::Result retried = pc::dos::Write(handle, bytes);
  EXPECT_TRUE(retried.ok());
  EXPECT_EQ(retried.value, 4u);

  pc::dos::InjectFault(
      {.on = pc::dos::Fault::On::Write, .host_errno = ENOSPC, .count = 1, .path_contains = {}});
  KeyWhenIdle(Key('i'));
  // The ignored write counts as done for the caller, yet adds nothing: the file still has the 4
  // bytes of the first write.
  EXPECT_TRUE(pc::dos::Write(handle, bytes).ok());
  pc::dos::Close(handle);
  EXPECT_TRUE(front_end_.Done());
  EXPECT_EQ(std::filesystem::file_size(directory_ / "ZANDOLE.CFG"), 4u);
}

TEST_F(CriticalTest, BeforeTheGraphicsModeAFullDiskIsReportedAsAFailure) {
  const pc::dos::Result created = pc::dos::Create("ZANDOLE.CFG");
  ASSERT_TRUE(created.ok());
  pc::dos::InjectFault(
      {.on = pc::dos::Fault::On::Write, .host_errno = ENOSPC, .count = -1, .path_contains = {}});
  const std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
  const pc::dos::Result written = pc::dos::Write(static_cast<std::uint16_t>(created.value), bytes);
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(front_end_.idles, 0);
  pc::dos::ClearFaults();
  pc::dos::Close(static_cast<std::uint16_t>(created.value));
}

}  // namespace
