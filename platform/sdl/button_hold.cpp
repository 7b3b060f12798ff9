/*
 * Spaces out mouse button changes so that a polling program can see them. Press and Release go
 * through Change, which queues a timed flip for each button concerned; Buttons applies the flips
 * that have fallen due, and NextChange gives the time of the earliest one left.
 */
#include "platform/sdl/button_hold.h"

#include <algorithm>

namespace pc::sdl {

namespace {

constexpr std::uint16_t Bit(int button) { return static_cast<std::uint16_t>(1u << button); }

}  // namespace

void ButtonHold::Change(std::uint16_t bit, bool down, Ticks now, std::uint64_t reads) {
  for (int b = 0; b < kButtons; ++b) {
    if ((bit & Bit(b)) == 0) continue;
    Button& button = buttons_[static_cast<std::size_t>(b)];
    // The state the button ends in once everything waiting is shown: a
    // press of a button already down (or a release of one up) changes nothing.
    const bool last = button.down != (button.waiting.size() % 2 == 1);
    if (last != down) button.waiting.push_back(now);
  }
  Buttons(now, reads);
}

void ButtonHold::Press(std::uint16_t bit, Ticks now, std::uint64_t reads) {
  Change(bit, true, now, reads);
}

void ButtonHold::Release(std::uint16_t bit, Ticks now, std::uint64_t reads) {
  Change(bit, false, now, reads);
}

// Needs a waiting flip. With press and release both at 0 ms, the press shows at once; the release
// falls due at 60 ms if the program has read since, otherwise at 1000 ms.
Ticks ButtonHold::Due(const Button& button, std::uint64_t reads) {
  const bool seen = reads > button.reads_since;
  return std::max(button.waiting.front(), button.since + (seen ? kShortestPress : kLongestUnseen));
}

std::uint16_t ButtonHold::Buttons(Ticks now, std::uint64_t reads) {
  std::uint16_t down = 0;
  for (int b = 0; b < kButtons; ++b) {
    Button& button = buttons_[static_cast<std::size_t>(b)];
    while (!button.waiting.empty() && Due(button, reads) <= now) {
      // Restarting the span at `now` makes the next queued flip wait its own turn instead of
      // following in the same call.
      button.since = now;
      button.reads_since = reads;
      button.down = !button.down;
      button.waiting.erase(button.waiting.begin());
    }
    if (button.down) down |= Bit(b);
  }
  return down;
}

std::optional<Ticks> ButtonHold::NextChange(std::uint64_t reads) const {
  std::optional<Ticks> next;
  for (const Button& button : buttons_) {
    if (button.waiting.empty()) continue;
    const Ticks due = Due(button, reads);
    if (!next || due < *next) next = due;
  }
  return next;
}

}  // namespace pc::sdl
