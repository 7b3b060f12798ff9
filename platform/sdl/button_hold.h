// The window's mouse buttons as the driver reports them. A tap on a touchpad,
// a remote desktop or a synthetic click delivers the press and the release
// together, and a program that polls the driver would never see the button
// down; so a release that comes too soon waits until the press has lasted as
// long as a short click of a real mouse.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace pc::sdl {

// Long enough for a program that looks at the buttons only once a BIOS tick.
inline constexpr Ticks kShortestPress = MillisecondsToTicks(60);

class ButtonHold {
 public:
  // bit: the driver's button bit (1 left, 2 right, 4 middle); now: emulated time.
  void Press(std::uint16_t bit, Ticks now);
  void Release(std::uint16_t bit, Ticks now);
  // The buttons down at `now`, releases that have waited long enough applied.
  std::uint16_t Buttons(Ticks now);
  // When the earliest waiting release falls due.
  std::optional<Ticks> NextRelease() const;

 private:
  static constexpr int kButtons = 3;
  std::uint16_t down_ = 0;
  std::uint16_t waiting_ = 0;  // released by the window, still shown down
  std::array<Ticks, kButtons> pressed_at_{};
};

}  // namespace pc::sdl
