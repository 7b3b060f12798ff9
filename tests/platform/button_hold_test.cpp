// The window's buttons as the driver reports them: a press and a release that
// come together still show the button down for a short click's time.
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
  EXPECT_EQ(hold.NextRelease(), 1000 + kShortestPress);
  EXPECT_EQ(hold.Buttons(1000 + kShortestPress - 1), kLeft);
  EXPECT_EQ(hold.Buttons(1000 + kShortestPress), 0);
  EXPECT_FALSE(hold.NextRelease());
}

TEST(ButtonHold, AHeldButtonGoesUpWithItsRelease) {
  ButtonHold hold;
  hold.Press(kRight, 0);
  const Ticks later = MillisecondsToTicks(150);
  EXPECT_EQ(hold.Buttons(later), kRight);
  hold.Release(kRight, later);
  EXPECT_EQ(hold.Buttons(later), 0);
  EXPECT_FALSE(hold.NextRelease());
}

TEST(ButtonHold, ButtonsWaitEachOnItsOwnPress) {
  ButtonHold hold;
  const Ticks half = kShortestPress / 2;
  hold.Press(kLeft, 0);
  hold.Release(kLeft, 0);
  hold.Press(kRight, half);
  hold.Release(kRight, half);
  EXPECT_EQ(hold.NextRelease(), kShortestPress);
  EXPECT_EQ(hold.Buttons(kShortestPress), kRight);
  EXPECT_EQ(hold.NextRelease(), half + kShortestPress);
  EXPECT_EQ(hold.Buttons(half + kShortestPress), 0);
}

TEST(ButtonHold, ANewPressKeepsTheButtonDownAndAStrayReleaseDoesNothing) {
  ButtonHold hold;
  hold.Release(kLeft, 0);
  EXPECT_EQ(hold.Buttons(0), 0);
  EXPECT_FALSE(hold.NextRelease());
  hold.Press(kLeft, 0);
  hold.Release(kLeft, 0);
  hold.Press(kLeft, 10);  // a quick second tap before the first one showed up
  EXPECT_FALSE(hold.NextRelease());
  EXPECT_EQ(hold.Buttons(10 + 10 * kShortestPress), kLeft);
}

}  // namespace
