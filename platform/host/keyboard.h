// The US PC keyboard as the BIOS reports it: key words (scan code x 256 +
// character) for every key alone and with Shift, Ctrl and Alt, the script
// names of keys, and the shift-flag byte of held modifiers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keys.h"

namespace pc {

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend bool operator==(KeyModifiers, KeyModifiers) = default;
};

// The keys without a character of their own on the main block, and the keypad.
// Keys that type a character are reached through KeyWordForChar.
enum class PcKey : std::uint8_t {
  Esc,
  Enter,
  Tab,
  Backspace,
  Space,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Centre,  // keypad 5 with Num Lock off
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  PadStar,
  PadMinus,
  PadPlus,
  PadSlash,
  PadEnter,
  // The keypad's digit keys with Num Lock on.
  Pad0,
  Pad1,
  Pad2,
  Pad3,
  Pad4,
  Pad5,
  Pad6,
  Pad7,
  Pad8,
  Pad9,
  PadDot,
};

// The key word of a key with modifiers held; 0 when the PC gives none (Ctrl
// with a key that has no control code, Ctrl-Alt-Del). Alt takes precedence
// over Ctrl, and Ctrl over Shift, as in the BIOS.
std::uint16_t KeyWordFor(PcKey key, KeyModifiers mods);

// The key word of the main-block key that types `ch` (code page 437). Shift
// turns a key's own character into its shifted one; Ctrl and Alt give the
// key's control and Alt words. A character no key types (controls, codes from
// 80h) comes as it does when entered with Alt and the keypad: scan code 0.
std::uint16_t KeyWordForChar(std::uint8_t ch, KeyModifiers mods);

// A key of a script: "a", "A", "/", "Esc", "F1", "PgDn", "Pad+", with any of
// the prefixes "Shift-", "Ctrl-", "Alt-". Names of more than one letter and
// the prefixes are matched without regard to case. `mods` includes the Shift
// implied by a shifted character such as "A" or "!".
struct NamedKey {
  std::uint16_t word = 0;
  KeyModifiers mods;
};
std::optional<NamedKey> KeyByName(std::string_view name);

// The shift-flag byte (keys.h) while these modifiers are held (Shift as the
// left one).
std::uint8_t ShiftFlagsFor(KeyModifiers mods);

}  // namespace pc
