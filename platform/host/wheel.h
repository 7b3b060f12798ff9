// The mouse wheel, which the PC's mouse did not have. A program that scrolls
// with the arrow keys asks for it (ProgramInfo::wheel_scrolls); each notch then
// gives the Up or Down key as often as a user presses it to scroll three lines.
#pragma once

namespace pc {

inline constexpr int kKeysPerWheelNotch = 3;

struct WheelState {
  bool scrolls = false;
};

WheelState& Wheel();
void ResetWheel();

// Turns the wheel by `notches`, towards the user (down) when positive. The
// keys go into the keyboard buffer as far as it has room; a wheel spun faster
// than the program reads is not worth replaying later.
void TurnWheel(int notches);

}  // namespace pc
