// Raised, shadowed items: the face shared by the menu entries and the dialog
// buttons, with its normal, highlighted and pressed looks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "textui/input.h"
#include "textui/stringlist.h"

namespace textui {

// The face covers rows top .. bottom - 1 and columns left .. right - 1; the
// shadow takes the right column and the bottom row.
struct ItemRec {
  std::uint8_t top = 0;
  std::uint8_t left = 0;
  std::uint8_t bottom = 0;
  std::uint8_t right = 0;
  std::uint8_t textRow = 0;
  std::uint8_t textCol = 0;
  std::string_view caption;  // marked up, inside a text table
  KeyCode key = 0;
  std::uint8_t bgAttr = 0;  // the screen's attribute at (top, left) when placed
  std::uint8_t style = 0;   // 1 when that attribute's foreground is bright
};

// One item per entry of the list, at (0, 0); returns the common width
// (the longest visible caption + 3) through `width`.
void BuildItems(StringList list, std::span<ItemRec> items, int& count, int& width);
void PlaceItem(ItemRec& item, int row, int col);
void DrawItem(const ItemRec& item);
void DrawItemFocused(const ItemRec& item);
void PressItem(const ItemRec& item);

// The looks with their colours given, for faces of other colours.
void DrawItemLook(const ItemRec& item, std::uint8_t faceAttr, std::uint8_t hotAttr,
                  std::uint8_t shadowColour);
// The pressed face, held for at least four ticks and until the mouse button
// is let go; the caller draws the released look afterwards.
void PressItemLook(const ItemRec& item, std::uint8_t pressedAttr);

}  // namespace textui
