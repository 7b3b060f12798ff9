/*
 * Holds the one field-editing state, tests keys against its live exit keys, and sounds a beep
 * whose length is the delay between on and off.
 */
#include "textui/field_keys.h"

namespace textui {
namespace {

constexpr int kEntryBeepHz = 800;
constexpr int kEntryBeepMs = 170;

FieldEditState g_fields;

}  // namespace

FieldEditState& FieldEditors() { return g_fields; }
void ResetFieldEditors() { g_fields = {}; }

void InitFieldEditors() { g_fields = {}; }

bool IsFieldExitKey(KeyCode key) { return KeyIndex(key, g_fields.FieldExitKeys.Live()) > 0; }

void EntryBeep() {
  SoundOn(kEntryBeepHz);
  Delay(kEntryBeepMs);
  SoundOff();
}

}  // namespace textui
