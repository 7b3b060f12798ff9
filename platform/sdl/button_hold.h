// The window's mouse buttons as the driver reports them. A tap on a touchpad,
// a remote desktop or a synthetic click delivers the press and the release
// together, and a program that polls the driver would never see the button
// down; so every state a button takes is shown until the program has read
// the buttons and for at least as long as a short click of a real mouse
// lasts, and what comes sooner waits its turn: a quick release keeps the
// button down a little longer, a quick second press comes a little later,
// and no click is lost.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace pc::sdl {

// Long enough for a program that looks at the buttons only once a BIOS tick.
inline constexpr Ticks kShortestPress = MillisecondsToTicks(60);
// A program that does not read the buttons at all does not hold them up longer.
inline constexpr Ticks kLongestUnseen = MillisecondsToTicks(1000);

class ButtonHold {
 public:
  // bit: the driver's button bit (1 left, 2 right, 4 middle); now: emulated
  // time; reads: how often the program has read the buttons so far.
  void Press(std::uint16_t bit, Ticks now, std::uint64_t reads);
  void Release(std::uint16_t bit, Ticks now, std::uint64_t reads);
  // The buttons down at `now`, the changes that have waited long enough applied.
  std::uint16_t Buttons(Ticks now, std::uint64_t reads);
  // When the earliest waiting change falls due if the program reads no more.
  std::optional<Ticks> NextChange(std::uint64_t reads) const;

 private:
  static constexpr int kButtons = 3;
  struct Button {
    bool down = false;
    Ticks since = -kLongestUnseen;  // when the driver began to show `down`
    std::uint64_t reads_since = 0;  // the program's reads by then
    std::vector<Ticks> waiting;     // times of the changes still to show, each a flip
  };
  void Change(std::uint16_t bit, bool down, Ticks now, std::uint64_t reads);
  static Ticks Due(const Button& button, std::uint64_t reads);
  std::array<Button, kButtons> buttons_{};
};

}  // namespace pc::sdl
