#include "game/mainloop.h"

#include <optional>
#include <vector>

#include "engine/mouse.h"
#include "engine/sound.h"
#include "fixture.h"
#include "game/board.h"
#include "game/globals.h"
#include "game/input.h"
#include "game/play.h"

namespace {

using game::Game;

class MainLoopTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteSoundFiles();
    engine::SD_OpenAudio();
    engine::SD_Init();
    engine::MouseReset();
  }
  void TearDown() override {
    engine::SD_Close();
    engine::SD_CloseAudio();
    GameTest::TearDown();
  }
  // The action some code ran, read from the screens' log.
  template <typename F>
  static std::optional<game::Action> ActionOf(F&& code) {
    const ScreensLog before = Log();
    code();
    const ScreensLog& after = Log();
    if (after.help > before.help) return game::Action::Help;
    if (after.toggles > before.toggles) return game::Action::Sound;
    if (after.line_starts.size() > before.line_starts.size()) return game::Action::NewGame;
    if (after.boxes.size() > before.boxes.size()) return game::Action::Scores;
    if (after.about > before.about) return game::Action::About;
    if (after.questions.size() > before.questions.size()) return game::Action::Quit;
    return std::nullopt;
  }
  static std::optional<game::Action> ActionOfPass() { return ActionOf(game::MainLoopPass); }
};

TEST_F(MainLoopTest, KeysRunTheirActions) {
  struct Case {
    std::uint16_t key;
    std::optional<game::Action> action;
  };
  const Case cases[] = {
      {pc::kKeyF1, game::Action::Help},
      {pc::kKeyF2, game::Action::Sound},
      {pc::kKeyF4, game::Action::NewGame},
      {pc::kKeyF6, game::Action::Scores},
      {pc::kKeyF9, game::Action::About},
      {pc::kKeyEsc, game::Action::Quit},
      {0x273B, std::nullopt},  // ';' has the byte of F1 but is no extended key
      {0x1B00, std::nullopt},  // an extended key with the byte of Esc
      {pc::kKeyF5, std::nullopt},
      {pc::kKeySpace, std::nullopt},
  };
  for (const Case& c : cases) {
    Game().GameState = game::kStateIdle;
    if (c.action == game::Action::Scores) KeyWhenIdle(pc::kKeyEnter);  // ends the list's wait
    pc::PushKey(c.key);
    EXPECT_EQ(ActionOfPass(), c.action) << std::hex << c.key;
    EXPECT_TRUE(Game().KeyHit);
    EXPECT_TRUE(pc::KeyBufferEmpty());
  }
  Game().GameState = game::kStateIdle;
  Log().answers.push_back('Y');
  pc::PushKey(pc::kKeyEsc);
  game::MainLoopPass();
  EXPECT_EQ(Game().GameState, game::kStateQuit);
}

TEST_F(MainLoopTest, AnExtendedKeyOfByte20hZapsLikeSpace) {
  Game().GameState = game::kStateFalling;
  game::Grid().FallingCard = {4, 3, 9};
  game::Cell(4, 3) = 9;
  pc::PushKey(0x2000);  // Alt+D
  game::MainLoopPass();
  EXPECT_EQ(Game().GameState, game::kStateZapped);
  EXPECT_EQ(game::Grid().FallingCard.row, 4);
}

TEST_F(MainLoopTest, PanelButtonsAreFourteenPixelsHigh) {
  struct Case {
    std::uint16_t x, y;
    std::optional<game::Action> action;
  };
  const Case cases[] = {
      {76, 81, game::Action::Help},     {167, 93, game::Action::Help},
      {100, 94, game::Action::Sound},   {100, 108, game::Action::NewGame},
      {100, 122, game::Action::Scores}, {100, 136, game::Action::About},
      {100, 150, game::Action::Quit},   {166, 163, game::Action::Quit},
      {100, 164, std::nullopt},         {168, 100, std::nullopt},
      {75, 100, std::nullopt},          {100, 79, std::nullopt},
  };
  for (const Case& c : cases) {
    if (c.action == game::Action::Scores) KeyWhenIdle(pc::kKeyEnter);
    EXPECT_EQ(ActionOf([&c] { game::PanelClick(c.x, c.y); }), c.action) << c.x << "," << c.y;
  }
}

TEST_F(MainLoopTest, AClickCountsOnceAndNotInAPassThatReadAKey) {
  pc::SetMousePosition(100, 85);  // help
  pc::SetMouseButtons(1);
  Game().MouseArmed = false;
  EXPECT_EQ(ActionOfPass(), std::nullopt);  // held from before: must be released first
  pc::SetMouseButtons(0);
  EXPECT_EQ(ActionOfPass(), std::nullopt);
  EXPECT_TRUE(Game().MouseArmed);
  pc::SetMouseButtons(2);  // the right button is no click
  EXPECT_EQ(ActionOfPass(), std::nullopt);
  pc::SetMouseButtons(1);
  pc::PushKey(0x1F73);  // 's': the mouse is not read in this pass
  EXPECT_EQ(ActionOfPass(), std::nullopt);
  EXPECT_EQ(ActionOfPass(), game::Action::Help);  // the held button counts now
  EXPECT_EQ(ActionOfPass(), std::nullopt);        // and only once
}

TEST_F(MainLoopTest, PassesArePacedBySleepingUntilTheNextTick) {
  game::MainLoopPass();
  const std::uint32_t start = engine::SD_TickCount();
  const pc::Ticks started_at = pc::Now();
  front_end_.idles = 0;
  for (int i = 0; i < 70; ++i) game::MainLoopPass();
  EXPECT_EQ(engine::SD_TickCount(), start + 70);
  EXPECT_EQ(Game().LastTick, start + 70);
  EXPECT_GE(front_end_.idles, 140);  // two 140 Hz interrupts a tick
  EXPECT_NEAR(static_cast<double>(pc::Now() - started_at), static_cast<double>(pc::kTimerClockHz),
              pc::kTimerClockHz / 70.0);

  // After a pop-up has kept the loop waiting, the next pass does not wait.
  pc::AdvanceVirtualTime(pc::Now() + pc::MillisecondsToTicks(500));
  pc::SafePoint();
  front_end_.idles = 0;
  game::MainLoopPass();
  EXPECT_EQ(front_end_.idles, 0);
}

TEST_F(MainLoopTest, WaitKeyOrClickNeedsAFreshClickOrAKey) {
  pc::SetMouseButtons(1);
  Game().MouseArmed = true;  // armed by an earlier pass: the held button counts
  game::WaitKeyOrClick();
  EXPECT_EQ(front_end_.idles, 0);
  EXPECT_FALSE(Game().MouseArmed);

  WhenIdle([] { pc::SetMouseButtons(0); });
  WhenIdle([] { pc::SetMouseButtons(2); });
  game::WaitKeyOrClick();  // held again: released once, then the right button clicks
  EXPECT_EQ(front_end_.idles, 2);

  pc::SetMouseButtons(0);
  pc::PushKey('a');  // flushed before the wait
  KeyWhenIdle('b');
  game::WaitKeyOrClick();
  EXPECT_EQ(front_end_.idles, 3);
  EXPECT_TRUE(pc::KeyBufferEmpty());
}

}  // namespace

namespace {

TEST_F(MainLoopTest, ClosingTheWindowAsksAndASecondCloseOrASignalEnds) {
  game::HostQuit(pc::QuitReason::Close, 0);
  EXPECT_EQ(ActionOfPass(), game::Action::Quit);  // answered No: the game goes on
  EXPECT_GT(game::Game().GameState, game::kStateQuit);
  game::HostQuit(pc::QuitReason::Close, 0);  // asks again after a No
  EXPECT_EQ(ActionOfPass(), game::Action::Quit);
  game::HostQuit(pc::QuitReason::Close, 0);
  EXPECT_EQ(ExitStatusOf([] { game::HostQuit(pc::QuitReason::Close, 0); }), 0);
}

// A signal ends the game at once with the status the host expects; DOS's
// Ctrl-C handler passes Ctrl-C on the same way.
TEST_F(MainLoopTest, ASignalEndsAtOnceWithItsStatus) {
  EXPECT_EQ(ExitStatusOf([] { game::HostQuit(pc::QuitReason::Signal, 143); }), 143);
  pc::SetQuitHandler(game::HostQuit);
  EXPECT_EQ(ExitStatusOf([] { pc::RequestBreak(); }), pc::kBreakStatus);
}

}  // namespace
