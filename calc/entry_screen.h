// The data-entry screens: one per category group, a boxed amount field for
// each category with its name as the label, the F1/F7/F8 buttons, and the
// help lines of the highlighted category at the bottom of the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calc/groups.h"
#include "textui/field_keys.h"
#include "textui/input.h"

namespace calc {

// The keys that end an edit while an entry screen is open; Escape is not
// among them, so that it resets the field instead.
inline constexpr std::array<textui::KeyCode, 9> EntryExitKeys{
    pc::kKeyUp,   pc::kKeyDown, pc::kKeyEnter, pc::kKeyTab, pc::kKeyF1,
    pc::kKeyPgUp, pc::kKeyPgDn, pc::kKeyF7,    pc::kKeyF8};

// Runs the entry screen of a group from its first field and returns the key
// that ended it: PgDn (also for F7), PgUp (also for F8) or the index of a
// main-menu entry chosen by its key or a click.
textui::KeyCode EditGroupScreen(GroupIndex group, std::string_view title);

// The whole screen with field `current` (1-based) highlighted.
void DrawEntryScreen(GroupIndex group, std::string_view title, int current);
// Label, box and value of field i, and its area for clicks.
void DrawEntryField(GroupIndex group, int i, std::uint8_t labelAttr, std::uint8_t valueAttr);
// The title letter-spaced, with a blank before and after it, on a row of
// bullets that fills the columns first..last.
void DrawSpacedTitle(int row, int first, int last, std::uint8_t attr, std::string_view title);

}  // namespace calc
