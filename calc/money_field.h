// The numeric field editor of the entry screens: a right-aligned field that
// takes digits, "." and "," as a calculator does (they appear at the right
// end and the text moves left), beeps at anything else and goes back to the
// text it started with on Escape.
#pragma once

#include <array>
#include <string>

#include "textui/input.h"
#include "textui/strings.h"

namespace calc {

// A click in field i of the screen ends the editor with kFieldClick + i.
inline constexpr textui::KeyCode kFieldClick = 0xFFE0;
inline constexpr int kMaxFieldAreas = 16;

constexpr bool IsFieldClick(textui::KeyCode key) {
  return key >= kFieldClick && key < kFieldClick + kMaxFieldAreas;
}

struct MoneyFieldState {
  std::array<textui::Rect, kMaxFieldAreas> FieldAreas{};  // the screen's fields, for clicks
  int FieldAreaCount = 0;
};

// The one editor state.
MoneyFieldState& MoneyFields();
void ResetMoneyFields();

// Edits text in the field of `width` columns from (row, col) and returns the
// key that ended the edit: a key of the field exit table, a dialog button's
// key, kFieldClick + i for a click in another field i, or the index of a
// main-menu entry chosen by its key or a click. F1 shows the key help and
// editing goes on. `field` is the 0-based index of the field being edited.
textui::KeyCode EditMoneyField(int row, int col, std::uint8_t attr, std::string& text, int width,
                               int field);

}  // namespace calc
