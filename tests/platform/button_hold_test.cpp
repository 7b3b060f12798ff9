// The window's buttons as the driver reports them: a press and a release that
// come together still show the button down until the program has read the
// buttons and for a short click's time, and a quick second click follows the
// first.
#include "platform/sdl/button_hold.h"

#include <gtest/gtest.h>

namespace {

using pc::MillisecondsToTicks;
using pc::Ticks;
using pc::sdl::ButtonHold;
using pc::sdl::kLongestUnseen;
using pc::sdl::kShortestPress;

constexpr std::uint16_t kLeft = 1;
constexpr std::uint16_t kRight = 2;

TEST(ButtonHold, AReleaseTogetherWithItsPressWaitsUntilTheProgramHasSeenIt) {
  ButtonHold hold;
  hold.Press(kLeft, 1000, 0);
  hold.Release(kLeft, 1000, 0);
  EXPECT_EQ(hold.Buttons(1000, 0), kLeft);
  // A program too busy to look does not miss the click.
  EXPECT_EQ(hold.Buttons(1000 + 5 * kShortestPress, 0), kLeft);
  // Once it has read the buttons, a short click's time is enough.
  EXPECT_EQ(hold.NextChange(1), 1000 + kShortestPress);
  EXPECT_EQ(hold.Buttons(1000 + kShortestPress - 1, 1), kLeft);
  EXPECT_EQ(hold.Buttons(1000 + kShortestPress, 1), 0);
  EXPECT_FALSE(hold.NextChange(1));
}

TEST(ButtonHold, AProgramThatDoesNotReadTheButtonsSeesTheReleaseAfterASecond) {
  ButtonHold hold;
  hold.Press(kLeft, 0, 7);
  hold.Release(kLeft, 0, 7);
  EXPECT_EQ(hold.NextChange(7), kLongestUnseen);
  EXPECT_EQ(hold.Buttons(kLongestUnseen - 1, 7), kLeft);
  EXPECT_EQ(hold.Buttons(kLongestUnseen, 7), 0);
}

TEST(ButtonHold, AHeldButtonGoesUpWithItsRelease) {
  ButtonHold hold;
  hold.Press(kRight, 0, 0);
  const Ticks later = MillisecondsToTicks(150);
  EXPECT_EQ(hold.Buttons(later, 4), kRight);
  hold.Release(kRight, later, 4);
  EXPECT_EQ(hold.Buttons(later, 4), 0);
  EXPECT_FALSE(hold.NextChange(4));
}

TEST(ButtonHold, ButtonsWaitEachOnItsOwnPress) {
  ButtonHold hold;
  const Ticks half = kShortestPress / 2;
  hold.Press(kLeft, 0, 0);
  hold.Release(kLeft, 0, 0);
  hold.Press(kRight, half, 0);
  hold.Release(kRight, half, 0);
  EXPECT_EQ(hold.NextChange(1), kShortestPress);
  EXPECT_EQ(hold.Buttons(kShortestPress, 1), kRight);
  EXPECT_EQ(hold.NextChange(1), half + kShortestPress);
  EXPECT_EQ(hold.Buttons(half + kShortestPress, 1), 0);
}

TEST(ButtonHold, AQuickSecondClickComesAfterTheFirstInsteadOfMergingWithIt) {
  ButtonHold hold;
  hold.Press(kLeft, 0, 0);
  hold.Release(kLeft, 0, 0);
  hold.Press(kLeft, 10, 0);  // a double tap before the first one showed up
  hold.Release(kLeft, 20, 0);
  // A program that reads the buttons once a short click's time sees down,
  // up, down and up.
  const Ticks p = kShortestPress;
  const struct {
    Ticks at;
    std::uint64_t reads;
    std::uint16_t buttons;
  } seen[] = {{0, 0, kLeft},     {p - 1, 1, kLeft}, {p, 1, 0},
              {2 * p - 1, 2, 0}, {2 * p, 2, kLeft}, {3 * p, 3, 0}};
  for (const auto& s : seen) {
    SCOPED_TRACE(s.at);
    EXPECT_EQ(hold.Buttons(s.at, s.reads), s.buttons);
  }
  EXPECT_FALSE(hold.NextChange(3));
}

TEST(ButtonHold, StrayEventsChangeNothing) {
  ButtonHold hold;
  hold.Release(kLeft, 0, 0);
  EXPECT_EQ(hold.Buttons(0, 0), 0);
  EXPECT_FALSE(hold.NextChange(0));
  hold.Press(kLeft, 0, 0);
  hold.Press(kLeft, 5, 0);  // a repeated press while it is down
  hold.Release(kLeft, 10, 0);
  EXPECT_EQ(hold.NextChange(1), kShortestPress);
  EXPECT_EQ(hold.Buttons(kShortestPress, 1), 0);
  EXPECT_FALSE(hold.NextChange(1));
}

}  // namespace
