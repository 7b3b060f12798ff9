// The window's buttons as the driver reports them: a press and a release that
// come together still show the button down for a short click's time, and a
// quick second click follows the first.
#include "platform/sdl/button_hold.h"

#include <gtest/gtest.h>

namespace {

using pc::MillisecondsToTicks;
using pc::Ticks;
using pc::sdl::ButtonHold;
using pc::sdl::kShortestPress;

constexpr std::uint16_t kLeft = 1;
constexpr std::uint16_t kRight = 2;

TEST(ButtonHold, AReleaseTogetherWithItsPressWaitsForAShortClicksTime) {
  ButtonHold hold;
  hold.Press(kLeft, 1000);
  hold.Release(kLeft, 1000);
  EXPECT_EQ(hold.Buttons(1000), kLeft);
  EXPECT_EQ(hold.NextChange(), 1000 + kShortestPress);
  EXPECT_EQ(hold.Buttons(1000 + kShortestPress - 1), kLeft);
  EXPECT_EQ(hold.Buttons(1000 + kShortestPress), 0);
  EXPECT_FALSE(hold.NextChange());
}

TEST(ButtonHold, AHeldButtonGoesUpWithItsRelease) {
  ButtonHold hold;
  hold.Press(kRight, 0);
  const Ticks later = MillisecondsToTicks(150);
  EXPECT_EQ(hold.Buttons(later), kRight);
  hold.Release(kRight, later);
  EXPECT_EQ(hold.Buttons(later), 0);
  EXPECT_FALSE(hold.NextChange());
}

TEST(ButtonHold, ButtonsWaitEachOnItsOwnPress) {
  ButtonHold hold;
  const Ticks half = kShortestPress / 2;
  hold.Press(kLeft, 0);
  hold.Release(kLeft, 0);
  hold.Press(kRight, half);
  hold.Release(kRight, half);
  EXPECT_EQ(hold.NextChange(), kShortestPress);
  EXPECT_EQ(hold.Buttons(kShortestPress), kRight);
  EXPECT_EQ(hold.NextChange(), half + kShortestPress);
  EXPECT_EQ(hold.Buttons(half + kShortestPress), 0);
}

TEST(ButtonHold, AQuickSecondClickComesAfterTheFirstInsteadOfMergingWithIt) {
  ButtonHold hold;
  hold.Press(kLeft, 0);
  hold.Release(kLeft, 0);
  hold.Press(kLeft, 10);  // a double tap before the first one showed up
  hold.Release(kLeft, 20);
  // Down, up and down again, each for a short click's time, then up.
  const Ticks p = kShortestPress;
  const struct {
    Ticks at;
    std::uint16_t buttons;
  } seen[] = {{0, kLeft}, {p - 1, kLeft}, {p, 0}, {2 * p - 1, 0}, {2 * p, kLeft}, {3 * p, 0}};
  for (const auto& s : seen) {
    SCOPED_TRACE(s.at);
    EXPECT_EQ(hold.Buttons(s.at), s.buttons);
  }
  EXPECT_FALSE(hold.NextChange());
}

TEST(ButtonHold, StrayEventsChangeNothing) {
  ButtonHold hold;
  hold.Release(kLeft, 0);
  EXPECT_EQ(hold.Buttons(0), 0);
  EXPECT_FALSE(hold.NextChange());
  hold.Press(kLeft, 0);
  hold.Press(kLeft, 5);  // a repeated press while it is down
  hold.Release(kLeft, 10);
  EXPECT_EQ(hold.NextChange(), kShortestPress);
  EXPECT_EQ(hold.Buttons(kShortestPress), 0);
  EXPECT_FALSE(hold.NextChange());
}

}  // namespace
