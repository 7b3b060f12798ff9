// What the two field editors share: the table of keys that end an edit, the
// insert-mode flag and the entry beep.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "textui/input.h"

namespace textui {

inline constexpr int kFieldExitCapacity = 10;
// An entry of the table that no key produces.
inline constexpr KeyCode kNoKey = 0xFF11;
// The file dialog puts the keys of its accept and cancel buttons here.
inline constexpr int kDialogAcceptKeySlot = 8;
inline constexpr int kDialogCancelKeySlot = 9;

// A key table: the first `count` keys are the live ones.
struct FieldKeyTable {
  std::uint16_t count = 0;
  std::array<KeyCode, kFieldExitCapacity> keys{};

  std::span<const KeyCode> Live() const { return std::span{keys}.first(count); }
};

inline constexpr FieldKeyTable kStandardExitKeys{
    kFieldExitCapacity,
    {pc::kKeyTab, pc::kKeyShiftTab, pc::kKeyEsc, pc::kKeyEnter, pc::kKeyPgUp, pc::kKeyPgDn,
     pc::kKeyUp, pc::kKeyDown, kNoKey, kNoKey}};

struct FieldEditState {
  FieldKeyTable FieldExitKeys = kStandardExitKeys;
  bool InsertMode = false;  // kept from one edit to the next
};

// The one field-editor state.
FieldEditState& FieldEditors();
void ResetFieldEditors();

// Start-up: the standard exit keys, overwrite mode.
void InitFieldEditors();
bool IsFieldExitKey(KeyCode key);
// The editors' complaint: 800 Hz for 170 ms.
void EntryBeep();

}  // namespace textui
