// Keyboard and mouse input: the one polled wait for a key or a click, the
// mouse in text cells, the text pointer shapes, tick timing, the delay and
// the speaker beep.
#pragma once

#include <cstdint>
#include <span>

#include "platform/keys.h"

namespace textui {

// A key as the BIOS gives it (platform/keys.h), with kKeyCtrlAltBit set on
// a key read while Ctrl and Alt are both held.
using KeyCode = std::uint16_t;

// The key with its character upper-cased, as hot keys are compared.
constexpr KeyCode WithUpperChar(KeyCode key) {
  const std::uint8_t ch = pc::KeyChar(key);
  return ch >= 'a' && ch <= 'z' ? static_cast<KeyCode>(key - ('a' - 'A')) : key;
}

inline constexpr std::uint16_t LeftButton = 1;
inline constexpr std::uint16_t RightButton = 2;

// The state every screen reads after WaitInput.
struct InputState {
  KeyCode LastKey = 0;
  std::uint16_t MouseButtons = 0;
  std::int16_t MouseCol = -1;
  std::int16_t MouseRow = -1;
  bool MouseAvailable = false;
  bool MouseShown = false;
  bool ReturnedHeld = false;  // the last WaitInput ended on a button still held
  std::uint32_t StartTick = 0;
};

// The one input state.
InputState& Input();
void ResetInput();

// A text pointer for function 0Ah of the mouse driver.
struct PointerShape {
  std::uint16_t type;
  std::uint16_t screenMask;
  std::uint16_t cursorMask;
};
inline constexpr PointerShape PointerDiamond{0, 0x7000, 0x0F04};
inline constexpr PointerShape PointerInverse{0, 0x77FF, 0x7700};

void InitMouse();
KeyCode PollKey();
void ReadMouse(std::uint16_t& buttons, std::int16_t& col, std::int16_t& row);
void ShowMouse();
void HideMouse();
void SetTextPointer(const PointerShape& shape);
// Polls until a key or a mouse button arrives. A button that is still held
// from the last call counts again, but only after one halt, so that a screen
// that ignores a click and polls again lets the mouse move on.
void WaitInput(bool showPointer, bool waitRelease);
void WaitMouseRelease();
bool MouseInRect(int row1, int col1, int row2, int col2);

std::uint32_t TicksNow();
void StartTimer();
std::int32_t ElapsedTicks();
void WaitRepeatDelay();
void WaitPressRelease();

void Delay(int ms);
void SoundOn(int hz);
void SoundOff();
void Beep();

// 1-based position of key in the table, 0 when it is not there.
int KeyIndex(KeyCode key, std::span<const KeyCode> table);

}  // namespace textui
