// The dialog buttons: one table of fifteen raised buttons placed by message
// boxes and dialogs, the slots that say which are on show, and the hit
// regions of a dialog's fields.
#pragma once

#include <array>
#include <cstdint>

#include "textui/input.h"
#include "textui/items.h"
#include "textui/strings.h"

namespace textui {

// Button indexes, also the digits of a message's button code string.
enum ButtonIndex : int {
  ButtonYes,
  ButtonNo,
  ButtonCancel,
  ButtonPause,
  ButtonContinue,
  ButtonLoad,
  ButtonSave,
  ButtonPrinter,
  ButtonDisk,
  ButtonAltCancel,
  ButtonAltLoad,
  ButtonAltSave,
  ButtonActiveKeys,
  ButtonNext,
  ButtonPrevious,
};

inline constexpr int kButtonCount = 15;
inline constexpr int kSlotCount = 15;
inline constexpr int kMaxHitRegions = 5;
inline constexpr std::int16_t kNoButton = -1;
// ButtonAtMouse's code for a click in hit region i: kHitRegionCode + i.
inline constexpr KeyCode kHitRegionCode = 0xFFE0;

struct ButtonState {
  std::array<ItemRec, kButtonCount> ButtonTable{};
  int ButtonWidth = 0;
  std::array<std::int16_t, kSlotCount> ButtonSlots{};  // button indexes or kNoButton
  int SlotCount = 0;
  std::array<Rect, kMaxHitRegions> HitRegions{};
  int HitRegionCount = 0;
};

// The one button state.
ButtonState& Buttons();
void ResetButtons();

void InitButtons();
void PlaceButton(int index, int row, int col);
void DrawButton(int index);
void PressButton(int index);
void DimButton(int index);
// The key of the last slotted button under the mouse; else kHitRegionCode + i
// for the last hit region i under it; else 0.
KeyCode ButtonAtMouse();
// Presses the last slotted button with this key.
void FocusButtonForKey(KeyCode key);

}  // namespace textui
