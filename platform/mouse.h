// The mouse driver on interrupt 33h: position, buttons, show level, window,
// text pointer, and a record of the calls a program made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace pc {

struct MouseCall {
  std::uint16_t ax, bx, cx, dx;
  friend bool operator==(const MouseCall&, const MouseCall&) = default;
};

struct MouseDriver {
  bool installed = true;
  std::int16_t show_level = -1;  // the pointer is drawn while it is 0
  std::int16_t x = 320, y = 100;
  std::uint16_t buttons = 0;  // bit 0 left, bit 1 right
  // How often the program has read the buttons (function 3): a front end
  // holds a click until the program has seen it.
  std::uint64_t button_reads = 0;
  std::int16_t min_x = 0, max_x = 639, min_y = 0, max_y = 199;
  std::uint16_t pointer_type = 0;
  std::uint16_t screen_mask = 0x77FF;
  std::uint16_t cursor_mask = 0x7700;
  // The latest calls, for tests and for front ends to see that the mouse is
  // used; the oldest half is dropped when it fills, so a long run stays small.
  std::vector<MouseCall> calls;
  static constexpr std::size_t kCallsKept = 4096;

  bool PointerShown() const { return show_level >= 0; }
};

// Host side: the front ends report the host pointer in driver coordinates.
void SetMousePosition(int x, int y);
void SetMouseButtons(std::uint16_t buttons);

// The driver's service routine (installed by Reset when a mouse is configured).
void MouseService(Regs& regs);

}  // namespace pc
