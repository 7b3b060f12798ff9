// The browser's keyboard as the BIOS reports it. A key event names the
// physical key (`KeyboardEvent.code`, after its place on a US keyboard) and
// what the layout makes of it (`KeyboardEvent.key`); a key that types a
// character gives the layout's character with the key's US scan code, as a
// DOS keyboard driver for the layout did.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/host/keyboard.h"

namespace pc::web {

struct BrowserModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_graph = false;  // AltGr: the layout's third level, neither Ctrl nor Alt
  bool num_lock = false;
  bool caps_lock = false;
};

// The BIOS key word of a key press; 0 when a PC gives none (a modifier alone,
// a dead key, a character code page 437 lacks). `key` is UTF-8.
std::uint16_t KeyWordOfBrowserKey(std::string_view code, std::string_view key,
                                  BrowserModifiers mods);

// Whether the key is a modifier alone (Shift, Ctrl, Alt, AltGr, the locks).
bool IsModifierKey(std::string_view code);

// The BIOS shift-flag byte (0040:0017) for the modifiers held.
std::uint8_t ShiftFlagsOfBrowser(BrowserModifiers mods);

}  // namespace pc::web
