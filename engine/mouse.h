// The card game's layer over the mouse driver: detection, a nesting show and
// hide of the driver's pointer, the movement window, position and buttons.
// Without a mouse every call but MouseReset does nothing.
#pragma once

#include <cstdint>

namespace engine {

// Filled by MouseRead; buttons: bit 0 left, bit 1 right, 1 = pressed.
struct MouseReading {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t buttons = 0;
};

struct MouseState {
  bool MousePresent = false;    // set by a successful MouseReset, never cleared
  std::int16_t show_level = 0;  // the pointer is shown while it is 1 or more
};

MouseState& Mouse();
// Forgets the driver without calling it (MouseReset asks the driver).
void ResetMouse();

// The number of buttons, or 0 when no driver answers.
std::uint16_t MouseReset();
void MouseShow();
void MouseHide();
void MouseConfine(std::uint16_t xmin, std::uint16_t ymin, std::uint16_t xmax, std::uint16_t ymax);
void MouseRead(MouseReading& reading);

}  // namespace engine
