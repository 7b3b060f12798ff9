// When an interactive front end presents: the one rule for the window and the
// terminal. A changed screen is presented as soon as a frame period has passed
// since the last present, so presents are at most kPresentsPerSecond a second
// and a drawing finished after a quiet spell goes out at once. While the
// program runs, video memory is looked at no more than every kCheckPeriod, and
// only every kSafePointsPerCheck safe points is the clock even read, so that
// safe points stay cheap. A halted program's front end presents what changed
// and then waits for input until the next timer interrupt, but never longer
// than a second, so that signals and resizes are seen.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace pc {

class PresentPacer {
 public:
  static constexpr int kPresentsPerSecond = 60;
  static constexpr std::uint32_t kSafePointsPerCheck = 512;
  static constexpr Ticks kFramePeriod = kTimerClockHz / kPresentsPerSecond;
  static constexpr Ticks kCheckPeriod = kTimerClockHz / 500;

  // At a safe point: true when the screen should be looked at now.
  bool CheckAtSafePoint(Ticks now) { return ++safe_points_ % kSafePointsPerCheck == 0 && Due(now); }
  // True when a changed screen may be presented and it is time to look.
  bool Due(Ticks now) const { return MayPresent(now) && now - last_check_ >= kCheckPeriod; }
  // True when a frame period has passed since the last present.
  bool MayPresent(Ticks now) const { return now - last_present_ >= kFramePeriod; }
  Ticks LastPresent() const { return last_present_; }
  Ticks LastCheck() const { return last_check_; }
  // The earliest time of the next present.
  Ticks NextPresent() const { return last_present_ + kFramePeriod; }
  // The screen was looked at and found unchanged.
  void Looked(Ticks now) { last_check_ = now; }
  // The screen was looked at and what changed presented.
  void Presented(Ticks now) { last_check_ = last_present_ = now; }

  // How long a halted program's front end waits for input, in milliseconds.
  static int WaitMs(Ticks now, Ticks until);

 private:
  std::uint32_t safe_points_ = 0;
  Ticks last_check_ = 0;
  Ticks last_present_ = 0;
};

}  // namespace pc
