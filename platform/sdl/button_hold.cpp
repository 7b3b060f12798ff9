#include "platform/sdl/button_hold.h"

namespace pc::sdl {

namespace {

constexpr std::uint16_t Bit(int button) { return static_cast<std::uint16_t>(1u << button); }

}  // namespace

void ButtonHold::Press(std::uint16_t bit, Ticks now) {
  for (int b = 0; b < kButtons; ++b) {
    if ((bit & Bit(b)) != 0) pressed_at_[static_cast<std::size_t>(b)] = now;
  }
  down_ |= bit;
  waiting_ = static_cast<std::uint16_t>(waiting_ & ~bit);
}

void ButtonHold::Release(std::uint16_t bit, Ticks now) {
  waiting_ |= static_cast<std::uint16_t>(bit & down_);
  Buttons(now);
}

std::uint16_t ButtonHold::Buttons(Ticks now) {
  for (int b = 0; b < kButtons; ++b) {
    const std::uint16_t bit = Bit(b);
    if ((waiting_ & bit) != 0 && now - pressed_at_[static_cast<std::size_t>(b)] >= kShortestPress) {
      down_ = static_cast<std::uint16_t>(down_ & ~bit);
      waiting_ = static_cast<std::uint16_t>(waiting_ & ~bit);
    }
  }
  return down_;
}

std::optional<Ticks> ButtonHold::NextRelease() const {
  std::optional<Ticks> next;
  for (int b = 0; b < kButtons; ++b) {
    if ((waiting_ & Bit(b)) == 0) continue;
    const Ticks due = pressed_at_[static_cast<std::size_t>(b)] + kShortestPress;
    if (!next || due < *next) next = due;
  }
  return next;
}

}  // namespace pc::sdl
