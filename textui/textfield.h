// The one-line text field editor: a labelled field with a cursor inside the
// text, insert and overwrite modes, word moves, horizontal scrolling when
// the text is longer than the field, and a click that places the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textui/input.h"

namespace textui {

// Shown in the empty cells of a field.
inline constexpr std::uint8_t kEmptyFieldCell = 0xF9;

// Edits text in a field of width columns right after label, at most maxLen
// characters; fieldIndex is the caller's hit region of this field. Returns
// a key of FieldExitKeys, the key of a clicked button, kHitRegionCode + i
// for a click on another region i, Esc for a left click outside the work
// area, or a main-menu index for a menu function key or a click on a menu
// entry with another button than the left one. text takes the edit unless
// the key is Esc.
KeyCode EditTextField(std::string_view label, std::string& text, int row, int column,
                      std::uint8_t attribute, bool upperCase, int maxLen, int width,
                      int fieldIndex);

}  // namespace textui
