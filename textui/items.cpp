/*
 * Draws button-like items as a face with a shadow one cell to the right and below. BuildItems
 * sizes the items from a caption list at the origin, then PlaceItem moves one to its spot and
 * samples the background there, which the drawing functions use for the shadow. A press shifts the
 * face onto its shadow, waits for the mouse and is followed by a normal drawing.
 */
#include "textui/items.h"

#include <algorithm>
#include <array>

#include "textui/markup.h"
#include "textui/screen.h"

namespace textui {
namespace {

constexpr std::uint8_t kFaceAttr = 0x30;
constexpr std::uint8_t kHotAttr = 0x3E;
constexpr std::uint8_t kPressedAttr = 0x3F;
constexpr std::uint8_t kFocusedAttr = 0x74;
constexpr std::uint8_t kFocusedHotAttr = 0x7F;
constexpr std::uint8_t kBrightBit = 0x08;
constexpr std::uint8_t kShadowMask = 0xF0;

// First face row, further face rows, bottom row of the shadow; and the
// character that erases a shadow cell.
struct ShadowSet {
  std::array<std::uint8_t, 3> chars;
  std::uint8_t erase;
};
constexpr std::array<ShadowSet, 2> kShadowSets{{
    {{LowerHalfBlock, FullBlock, UpperHalfBlock}, ' '},  // on a blank background
    {{UpperHalfBlock, ' ', LowerHalfBlock}, FullBlock},  // on solid blocks
}};

const ShadowSet& ShadowOf(const ItemRec& item) { return kShadowSets[item.style & 1]; }

}  // namespace

void BuildItems(StringList list, std::span<ItemRec> items, int& count, int& width) {
  // Leaves room for a blank on either side and the shadow column. A longest caption of 6 gives
  // width 9, face columns 0 to 7 and textCol 1; a 3-character caption beside it starts at (8 - 3)
  // / 2 = 2.
  width = MaxVisibleLength(list) + 3;
  count = std::min(static_cast<int>(ListCount(list)), static_cast<int>(items.size()));
  for (int i = 0; i < count; ++i) {
    ItemRec& item = items[static_cast<std::size_t>(i)];
    item = {};
    // The caption is a view, so the text behind the list must outlive the items.
    item.caption = ListItemView(list, i);
    item.bottom = 1;
    item.right = static_cast<std::uint8_t>(width - 1);
    const int plainLength =
        static_cast<int>(item.caption.size()) - CountChar(item.caption, kHotMark);
    item.textCol = static_cast<std::uint8_t>((width - 1 - plainLength) / 2);
    item.key = HotKeyOf(item.caption, false);
  }
}

void PlaceItem(ItemRec& item, int row, int col) {
  const int dr = row - item.top;
  const int dc = col - item.left;
  const auto move = [](std::uint8_t& v, int d) { v = static_cast<std::uint8_t>(v + d); };
  move(item.top, dr);
  move(item.bottom, dr);
  move(item.textRow, dr);
  move(item.left, dc);
  move(item.right, dc);
  move(item.textCol, dc);
  // Has to be read before the item is drawn here, or its own face would pass for the background.
  item.bgAttr = GetCellAttr(row, col);
  item.style = (item.bgAttr & kBrightBit) != 0 ? 1 : 0;
}

void DrawItemLook(const ItemRec& item, std::uint8_t faceAttr, std::uint8_t hotAttr,
                  std::uint8_t shadowColour) {
  const int faceHeight = item.bottom - item.top;
  const int faceWidth = item.right - item.left;
  const ShadowSet& shadow = ShadowOf(item);
  FillCells(item.top, item.left, faceHeight, faceWidth, faceAttr, ' ');
  BlendFillRect(item.top, item.left + faceWidth, 1, 1, kShadowMask, shadowColour, shadow.chars[0]);
  // A one-row face passes height 0 here; its shadow is the cell above and the row below.
  BlendFillRect(item.top + 1, item.left + faceWidth, faceHeight - 1, 1, kShadowMask, shadowColour,
                shadow.chars[1]);
  BlendFillRect(item.top + faceHeight, item.left + 1, 1, faceWidth, kShadowMask, shadowColour,
                shadow.chars[2]);
  WriteMarkup(item.textRow, item.textCol, hotAttr, 0x00, item.caption);
}

void PressItemLook(const ItemRec& item, std::uint8_t pressedAttr) {
  const int faceHeight = item.bottom - item.top;
  const int faceWidth = item.right - item.left;
  const std::uint8_t erase = ShadowOf(item).erase;
  // The face moves one column right: the column it leaves gets the background back, the shadow
  // column is covered, and the shadow row is erased.
  PutCharAttr(item.top, item.left, item.bgAttr, erase);
  FillCells(item.top, item.left + 1, faceHeight, faceWidth, pressedAttr, ' ');
  FillCells(item.top + 1, item.left + 1, faceHeight, faceWidth, item.bgAttr, erase);
  WritePlain(item.textRow, item.textCol + 1, item.caption);
  WaitPressRelease();
  // The pressed face reached into the shadow column, so the background attribute is put back
  // before the caller blends the shadow there again.
  SetCellAttr(item.top, item.right, item.bgAttr);
}

void DrawItem(const ItemRec& item) { DrawItemLook(item, kFaceAttr, kHotAttr, item.bgAttr & 0x0F); }

void DrawItemFocused(const ItemRec& item) {
  DrawItemLook(item, kFocusedAttr, kFocusedHotAttr, item.bgAttr & 0x0F);
}

void PressItem(const ItemRec& item) {
  PressItemLook(item, kPressedAttr);
  DrawItemFocused(item);
}

}  // namespace textui
