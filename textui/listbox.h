// The file dialog's scrolling list: ten rows of names with a highlighted
// selection and a scroll bar while it has the focus, moved by the keys and
// the mouse.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "textui/input.h"

namespace textui {

inline constexpr int kListRows = 10;
inline constexpr int kListEntryWidth = 13;
inline constexpr int kListHighlightWidth = 15;
inline constexpr int kListBarOffset = 16;
// ListBox's code for a click that hit neither the dialog nor a menu entry.
inline constexpr KeyCode kNoMenuEntry = 255;

struct ListPosition {
  int selected = 0;
  int top = 0;  // the entry on the first row
};

struct ListBoxView {
  int row = 0;  // the first of the ten rows
  int col = 0;  // the highlight's first column; names start one further
  std::span<const std::string> entries;
  std::uint8_t highlightMask = 0;     // XORed into the selected row's attributes
  int region = 0;                     // the list's hit region (buttons.h)
  std::function<void(int)> onSelect;  // after the selection moved, with the new one
};

// An entry as a row shows it: 13 columns, a longer name shortened in the
// middle.
std::string ListEntryText(std::string_view entry);
// The ten rows from entry top on, blank below the last entry.
void DrawListEntries(int row, int col, std::span<const std::string> entries, int top);

// Runs the list until a key or click takes the focus elsewhere; returns it.
// An empty list returns 0 at once. Enter, Esc, Tab, Shift-Tab, Left, Right,
// a slotted button's key or click, another hit region's code and a click
// on nothing (kNoMenuEntry) end it as they are; a main-menu key or click
// ends it with the entry's index. A click on the selected row gives Enter.
KeyCode ListBox(const ListBoxView& view, ListPosition& pos);

}  // namespace textui
