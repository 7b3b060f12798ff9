/*
 * Runs the keyboard, mouse, timer and speaker code against an emulated PC. A test sets the machine
 * state or queues events, calls the routine, then compares the shared Input() record or the
 * emulated hardware with what is expected. ScriptedInput delivers its events while the code under
 * test halts, and its idle count shows how often that happened. Start sets the machine up again,
 * here to run without a mouse.
 */
#include "textui/input.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/machine.h"
#include "ui_fixture.h"

namespace {

using namespace textui;
using ui_test::ScriptedInput;

class InputTest : public ui_test::UiTest {};

TEST_F(InputTest, MouseIsFoundThroughItsVector) {
  EXPECT_TRUE(Input().MouseAvailable);

  // A vector that is set is not enough proof of a mouse, since this one leads to a handler that
  // just returns.
  Start({.mouse = false});  // the vector points at an IRET
  EXPECT_FALSE(Input().MouseAvailable);

  // The second way to have no mouse: an empty vector. InitMouse has to leave -1 for the position
  // and no buttons.
  pc::SetVector(0x33, {});
  InitMouse();
  EXPECT_FALSE(Input().MouseAvailable);
  EXPECT_EQ(Input().MouseRow, -1);
  EXPECT_EQ(Input().MouseCol, -1);
  EXPECT_EQ(Input().MouseButtons, 0);
}

TEST_F(InputTest, WithoutMouseOnlyKeysCount) {
  Start({.mouse = false});
  // The button is set in the emulated hardware, yet without a driver it must not end the wait or
  // show up in the result.
  pc::Machine().mouse.buttons = 1;
  pc::PushKey(0x1E61);
  WaitInput(true, true);
  EXPECT_EQ(Input().LastKey, 0x1E61);
  EXPECT_EQ(Input().MouseButtons, 0);
  EXPECT_EQ(Input().MouseRow, -1);
  EXPECT_EQ(Input().MouseCol, -1);
}

TEST_F(InputTest, ClickInTheCornerCell) {
  // The driver reports pixels, eight to a cell: 639 / 8 + 1 = 80 and 199 / 8 + 1 = 25.
  pc::SetMousePosition(639, 199);
  pc::SetMouseButtons(LeftButton);
  WaitInput(false, false);
  EXPECT_EQ(Input().LastKey, 0);
  EXPECT_EQ(Input().MouseButtons, LeftButton);
  EXPECT_EQ(Input().MouseCol, 80);
  EXPECT_EQ(Input().MouseRow, 25);
}

TEST_F(InputTest, KeyPressLeavesTheMouseStateToo) {
  ui_test::MouseAt(5, 12, 0);
  pc::PushKey(pc::kKeyEnter);
  WaitInput(false, false);
  EXPECT_EQ(Input().LastKey, pc::kKeyEnter);
  EXPECT_EQ(Input().MouseRow, 5);
  EXPECT_EQ(Input().MouseCol, 12);
}

TEST_F(InputTest, CtrlAltSetsBit15) {
  // With Ctrl and Alt both down, bit 15 is added to the code: 0x1E01 | 0x8000 = 0x9E01, which is
  // negative as a signed 16-bit number.
  pc::SetShiftFlags(pc::kShiftFlagCtrl | pc::kShiftFlagAlt);
  pc::PushKey(0x1E01);  // Ctrl-A
  EXPECT_EQ(PollKey(), 0x9E01);
  EXPECT_LT(static_cast<std::int16_t>(0x9E01), 0);
  pc::SetShiftFlags(pc::kShiftFlagCtrl);  // Ctrl alone
  pc::PushKey(0x1E01);
  EXPECT_EQ(PollKey(), 0x1E01);
  // The poll above took the key from the queue, and an empty queue gives 0.
  EXPECT_EQ(PollKey(), 0);
}

TEST_F(InputTest, WaitInputHaltsUntilInputArrives) {
  ScriptedInput script;
  script.Pause(5).Key(pc::kKeyEsc);
  WaitInput(true, false);
  EXPECT_EQ(Input().LastKey, pc::kKeyEsc);
  // Five idles for the pause and a sixth that delivers the key.
  EXPECT_EQ(script.idles, 6);
  // The pointer was shown while waiting and is hidden again.
  EXPECT_FALSE(Input().MouseShown);
  const auto& calls = pc::Machine().mouse.calls;
  // Needed before front() and back(), which are undefined on an empty container. Driver function 1
  // shows the pointer and function 2 hides it.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front().ax, 0x01);
  EXPECT_EQ(calls.back().ax, 0x02);
  EXPECT_FALSE(pc::Machine().mouse.PointerShown());
}

TEST_F(InputTest, WaitReleaseKeepsTheClick) {
  ScriptedInput script;
  script.Mouse(3, 4, LeftButton).Pause(3).Release();
  // The call returns after the release, so the hardware shows no button while Input() still holds
  // the press and its position.
  WaitInput(true, true);
  EXPECT_EQ(Input().MouseButtons, LeftButton);
  EXPECT_EQ(Input().MouseRow, 3);
  EXPECT_EQ(Input().MouseCol, 4);
  EXPECT_EQ(pc::Machine().mouse.buttons, 0);
}

// A screen that ignores a click and polls again must let the release in.
TEST_F(InputTest, HeldButtonIsReportedAgainOnlyAfterAHalt) {
  ScriptedInput script;
  script.Mouse(3, 4, LeftButton).Release().Key(pc::kKeyEsc);
  WaitInput(false, false);
  EXPECT_EQ(Input().MouseButtons, LeftButton);
  WaitInput(false, false);
  EXPECT_EQ(Input().LastKey, pc::kKeyEsc);
  EXPECT_EQ(Input().MouseButtons, 0);
  // One halt each for the press, the release and Esc. Both waits together use three.
  EXPECT_EQ(script.idles, 3);

  // A button still held after the halt is reported again.
  pc::SetMouseButtons(LeftButton);
  // The first wait sees a new press and returns without a halt. The second halts once before it
  // reports the same button, which brings the count from 3 to 4.
  WaitInput(false, false);
  WaitInput(false, false);
  EXPECT_EQ(Input().MouseButtons, LeftButton);
  EXPECT_EQ(script.idles, 4);
}

TEST_F(InputTest, ShowAndHideOnlyChangeState) {
  ShowMouse();
  ShowMouse();
  HideMouse();
  HideMouse();
  // Four calls reach the driver as two. The driver counts hides against shows, so passing on a
  // repeated hide would leave the pointer hidden after the next show.
  EXPECT_EQ(pc::Machine().mouse.calls.size(), 2u);
  SetTextPointer(PointerInverse);
  EXPECT_EQ(pc::Machine().mouse.screen_mask, 0x77FF);
  EXPECT_EQ(pc::Machine().mouse.cursor_mask, 0x7700);

  Start({.mouse = false});
  ShowMouse();
  EXPECT_FALSE(Input().MouseShown);
}

TEST_F(InputTest, MouseInRectIsInclusive) {
  Input().MouseRow = 5;
  Input().MouseCol = 10;
  EXPECT_TRUE(MouseInRect(5, 10, 5, 10));
  EXPECT_TRUE(MouseInRect(1, 1, 25, 80));
  EXPECT_FALSE(MouseInRect(6, 1, 25, 80));
  EXPECT_FALSE(MouseInRect(1, 11, 25, 80));
}

TEST_F(InputTest, ElapsedTicksAcrossMidnight) {
  // Two ticks before midnight the count is about to restart. Reaching 1 takes 2 + 1 = 3 ticks,
  // though the new count is smaller than the saved one.
  pc::PokeD(pc::kBiosDataSeg, pc::kBdaTickCount, pc::kTicksPerDay - 2);
  StartTimer();
  pc::PokeD(pc::kBiosDataSeg, pc::kBdaTickCount, 1);
  EXPECT_EQ(ElapsedTicks(), 3);
}

TEST_F(InputTest, PressReleaseLastsMoreThanThreeTicks) {
  const std::uint32_t start = TicksNow();
  WaitPressRelease();
  // The wait ends once more than three ticks have passed, so the fourth is the first that will do.
  EXPECT_EQ(TicksNow() - start, 4u);

  // With the button held longer, it waits for the release.
  ScriptedInput script;
  // The release comes on idle 21, after 20 of pause, and each idle lasts one tick.
  script.Pause(20).Release();
  pc::SetMouseButtons(LeftButton);
  const std::uint32_t held = TicksNow();
  WaitPressRelease();
  EXPECT_EQ(pc::Machine().mouse.buttons, 0);
  EXPECT_EQ(TicksNow() - held, 21u);
  EXPECT_EQ(script.idles, 21);
}

TEST_F(InputTest, RepeatDelayEndsOnReleaseOrAfterThreeTicks) {
  const std::uint32_t start = TicksNow();
  WaitRepeatDelay();  // nothing held
  EXPECT_EQ(TicksNow(), start);

  pc::SetMouseButtons(LeftButton);
  WaitRepeatDelay();
  // The first call took no time, so start still holds. A held button makes the wait run until the
  // fourth tick.
  EXPECT_EQ(TicksNow() - start, 4u);
}

TEST_F(InputTest, DelayBusyWaitsEmulatedTime) {
  const pc::Ticks start = pc::Now();
  Delay(0);
  EXPECT_EQ(pc::Now(), start);
  Delay(10);
  EXPECT_EQ(pc::Now() - start, pc::MillisecondsToTicks(10));
}

TEST_F(InputTest, SpeakerTones) {
  auto& pit = pc::Machine().pit.channel[2];
  // 1193180 / 18 = 66287 does not fit the timer's 16-bit divisor, so the tone is refused and the
  // timer is left untouched.
  SoundOn(18);
  EXPECT_EQ(pc::Machine().speaker.value & 3, 0);
  EXPECT_EQ(pit.writes, 0u);

  SoundOn(1100);
  // The two low bits connect the timer to the speaker, and both must be set for a tone. The
  // divisor is rounded down: 1193180 / 1100 = 1084.
  EXPECT_EQ(pc::Machine().speaker.value & 3, 3);
  EXPECT_EQ(pit.divisor, 1084u);
  SoundOn(440);  // already sounding: only the divisor changes
  EXPECT_EQ(pit.divisor, 1193180u / 440);
  SoundOff();
  EXPECT_EQ(pc::Machine().speaker.value & 3, 0);

  const pc::Ticks start = pc::Now();
  // A beep is the 1100 Hz tone for 10 ms, and it leaves the speaker off.
  Beep();
  EXPECT_EQ(pit.divisor, 1084u);
  EXPECT_EQ(pc::Machine().speaker.value & 3, 0);
  EXPECT_EQ(pc::Now() - start, pc::MillisecondsToTicks(10));
}

TEST_F(InputTest, KeyIndexIsOneBased) {
  const std::array<KeyCode, 4> table{pc::kKeyUp, pc::kKeyDown, pc::kKeyHome, pc::kKeyEnd};
  // Counting from 1 leaves 0 free to mean that the key is not in the table.
  EXPECT_EQ(KeyIndex(pc::kKeyHome, table), 3);
  EXPECT_EQ(KeyIndex(pc::kKeyUp, table), 1);
  EXPECT_EQ(KeyIndex(pc::kKeyEsc, table), 0);
  EXPECT_EQ(KeyIndex(pc::kKeyUp, {}), 0);
}

}  // namespace
