// When the front ends present: as soon as a frame period has passed since the
// last present, and then at once, not at the next tick of a fixed cadence.
#include "platform/host/present_pacer.h"

#include <gtest/gtest.h>

namespace {

using pc::PresentPacer;
using pc::Ticks;

constexpr Ticks kFrame = PresentPacer::kFramePeriod;

TEST(PresentPacer, AChangeAfterAQuietSpellGoesOutAtOnce) {
  PresentPacer pacer;
  pacer.Presented(10 * kFrame);
  // Looking and finding nothing changed does not hold back the next present.
  for (Ticks t = 10 * kFrame + kFrame / 2; t < 20 * kFrame; t += kFrame / 3) pacer.Looked(t);
  const Ticks drawn = 20 * kFrame + 7;
  EXPECT_TRUE(pacer.MayPresent(drawn));
  pacer.Presented(drawn);
  // Right after a present the next waits out the frame period, and no longer.
  EXPECT_FALSE(pacer.MayPresent(drawn + kFrame - 1));
  EXPECT_EQ(pacer.NextPresent(), drawn + kFrame);
  EXPECT_TRUE(pacer.MayPresent(drawn + kFrame));
}

}  // namespace
