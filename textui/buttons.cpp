/*
 * Keeps the table of on-screen buttons and turns a mouse position or a key into one of them.
 * InitButtons has to build the table before PlaceButton gives a button its place, and drawing and
 * hit tests then use that place. Only buttons entered in the slots react to the mouse or to a
 * focus key, while drawing works on any valid index.
 */
#include "textui/buttons.h"

#include "textui/frame.h"
#include "textui/screen.h"
#include "textui/ui_text.h"

namespace textui {
namespace {

// All four share the background in the high digit and differ only in the foreground colour.
constexpr std::uint8_t kFaceAttr = 0x20;
constexpr std::uint8_t kHotAttr = 0x2E;
constexpr std::uint8_t kPressedAttr = 0x2F;
constexpr std::uint8_t kDimmedAttr = 0x28;

ButtonState g_buttons;

bool ValidButton(int index) { return index >= 0 && index < kButtonCount; }

const ItemRec& Button(int index) { return g_buttons.ButtonTable[static_cast<std::size_t>(index)]; }

bool MouseOver(const ItemRec& item) {
  const InputState& in = Input();
  return RectContains(in.MouseCol, in.MouseRow, Rect{item.top, item.left, item.bottom, item.right});
}

// The slotted buttons 0 .. SlotCount - 1, skipping empty slots.
template <typename Visit>
void ForEachSlotted(Visit visit) {
  // The second bound keeps a SlotCount that is too large from reading past the array.
  for (int s = 0; s < g_buttons.SlotCount && s < kSlotCount; ++s) {
    const int index = g_buttons.ButtonSlots[static_cast<std::size_t>(s)];
    if (ValidButton(index)) {
      visit(index);
    }
  }
}

}  // namespace

ButtonState& Buttons() { return g_buttons; }
void ResetButtons() { g_buttons = {}; }

void InitButtons() {
  int count = 0;
  BuildItems(ButtonCaptions, g_buttons.ButtonTable, count, g_buttons.ButtonWidth);
  // Slots and their count are left as they were; only the hit regions are dropped.
  g_buttons.HitRegionCount = 0;
}

void PlaceButton(int index, int row, int col) {
  if (!ValidButton(index)) {
    return;
  }
  ItemRec& item = g_buttons.ButtonTable[static_cast<std::size_t>(index)];
  PlaceItem(item, row, col);
  item.style = 0;
}

void DrawButton(int index) {
  if (ValidButton(index)) {
    DrawItemLook(Button(index), kFaceAttr, kHotAttr, ShadowAttr);
  }
}

void PressButton(int index) {
  if (ValidButton(index)) {
    PressItemLook(Button(index), kPressedAttr);
    DrawButton(index);
  }
}

void DimButton(int index) {
  if (!ValidButton(index)) {
    return;
  }
  const ItemRec& item = Button(index);
  PaintRect(item.top, item.left, item.bottom - item.top, item.right - item.left, kDimmedAttr);
}

// Returns 0 when nothing is under the mouse position held in Input(). Buttons win over hit
// regions, and among overlapping ones the last in order wins, since neither scan stops early.
// Region 1 gives kHitRegionCode + 1.
KeyCode ButtonAtMouse() {
  KeyCode code = 0;
  ForEachSlotted([&](int index) {
    if (MouseOver(Button(index))) {
      code = Button(index).key;
    }
  });
  if (code != 0) {
    return code;
  }
  const InputState& in = Input();
  for (int i = 0; i < g_buttons.HitRegionCount && i < kMaxHitRegions; ++i) {
    if (RectContains(in.MouseCol, in.MouseRow, g_buttons.HitRegions[static_cast<std::size_t>(i)])) {
      code = static_cast<KeyCode>(kHitRegionCode + i);
    }
  }
  return code;
}

void FocusButtonForKey(KeyCode key) {
  int found = -1;
  ForEachSlotted([&](int index) {
    if (Button(index).key == key) {
      found = index;
    }
  });
  // Pressing waits until the scan is over, so a key shared by several slotted buttons presses just
  // the last of them.
  if (found >= 0) {
    PressButton(found);
  }
}

}  // namespace textui
