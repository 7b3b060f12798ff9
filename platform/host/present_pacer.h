// When an interactive front end presents: the one rule for the window and the
// terminal. While the program runs, the screen is checked at most
// kPresentsPerSecond times a second, and only every kSafePointsPerCheck safe
// points is the clock even read, so that safe points stay cheap. A halted
// program's front end presents what changed and then waits for input until the
// next timer interrupt, but never longer than a second, so that signals and
// resizes are seen.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace pc {

class PresentPacer {
 public:
  static constexpr int kPresentsPerSecond = 60;
  static constexpr std::uint32_t kSafePointsPerCheck = 512;
  static constexpr Ticks kFramePeriod = kTimerClockHz / kPresentsPerSecond;

  // At a safe point: true when the screen should be checked now.
  bool CheckAtSafePoint(Ticks now) { return ++safe_points_ % kSafePointsPerCheck == 0 && Due(now); }
  // True when a frame period has passed since the last check.
  bool Due(Ticks now) const { return now - last_check_ >= kFramePeriod; }
  void Checked(Ticks now) { last_check_ = now; }

  // How long a halted program's front end waits for input, in milliseconds.
  static int WaitMs(Ticks now, Ticks until);

 private:
  std::uint32_t safe_points_ = 0;
  Ticks last_check_ = 0;
};

}  // namespace pc
