/*
 * Turns the ticks left until a given time into a wait in milliseconds, at most a second.
 */
#include "platform/host/present_pacer.h"

#include <algorithm>

namespace pc {
namespace {

constexpr Ticks kLongestWaitMs = 1000;

}  // namespace

int PresentPacer::WaitMs(Ticks now, Ticks until) {
  const Ticks left = until - now;
  // The added 1 covers the fraction the division drops.
  return left <= 0
             ? 0
             : static_cast<int>(std::min<Ticks>(left * 1000 / kTimerClockHz + 1, kLongestWaitMs));
}

}  // namespace pc
