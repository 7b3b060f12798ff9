#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {

using pc::web::BrowserModifiers;
using pc::web::KeyWordOfBrowserKey;

constexpr BrowserModifiers kNone{};
constexpr BrowserModifiers kShift{.shift = true};
constexpr BrowserModifiers kCtrl{.ctrl = true};
constexpr BrowserModifiers kAlt{.alt = true};
constexpr BrowserModifiers kAltGraph{.ctrl = true, .alt = true, .alt_graph = true};

struct KeyCase {
  const char* code;
  const char* key;
  BrowserModifiers mods;
  std::uint16_t word;
};

TEST(BrowserKeys, GiveTheBiosWordsOfThePhysicalKeyAndTheLayoutsCharacter) {
  const KeyCase cases[] = {
      // Keys without a character, by their place.
      {"Escape", "Escape", kNone, 0x011B},
      {"Enter", "Enter", kNone, 0x1C0D},
      {"F4", "F4", kNone, 0x3E00},
      {"F4", "F4", kShift, 0x5700},
      {"F4", "F4", kAlt, 0x6B00},
      {"ArrowUp", "ArrowUp", kNone, 0x4800},
      {"Space", " ", kNone, 0x3920},
      {"Tab", "Tab", kShift, 0x0F00},
      // The US layout.
      {"KeyA", "a", kNone, 0x1E61},
      {"KeyA", "A", kShift, 0x1E41},
      {"Digit1", "1", kNone, 0x0231},
      {"Digit1", "!", kShift, 0x0221},
      {"Slash", "/", kNone, 0x352F},
      // Another layout: its character on the key's US scan code.
      {"KeyQ", "a", kNone, 0x1061},              // AZERTY's A where US has Q
      {"Digit2", "\xC3\xA9", kNone, 0x0382},     // AZERTY's é, 82h in code page 437
      {"Semicolon", "\xC3\xB6", kNone, 0x2794},  // German ö
      {"IntlBackslash", "<", kNone, 0x563C},
      // Ctrl and Alt with a letter: the letter the layout puts on the key.
      {"KeyQ", "a", kCtrl, 0x1E01},
      {"KeyW", "z", kAlt, 0x2C00},
      {"KeyS", "s", kAlt, 0x1F00},
      {"Digit1", "&", kAlt, 0x7800},
      // AltGr is the layout's third level, not Ctrl-Alt.
      {"KeyQ", "@", kAltGraph, 0x1040},
      // The keypad with Num Lock on, and off.
      {"Numpad8", "8", kNone, 0x4838},
      {"Numpad8", "ArrowUp", kNone, 0x4800},
      {"Numpad5", "Clear", kNone, 0x4C00},
      {"NumpadAdd", "+", kNone, 0x4E2B},
      // Nothing a PC gives.
      {"ShiftLeft", "Shift", kShift, 0},
      {"Quote", "Dead", kNone, 0},
      {"KeyA", "\xE2\x82\xAC", kNone, 0},  // €, not in code page 437
      {"MediaPlayPause", "MediaPlayPause", kNone, 0},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyWordOfBrowserKey(c.code, c.key, c.mods), c.word) << c.code << " " << c.key;
  }
}

TEST(BrowserKeys, ModifierKeysAreTold) {
  for (const char* code : {"ShiftLeft", "ControlRight", "AltRight", "MetaLeft", "CapsLock"}) {
    EXPECT_TRUE(pc::web::IsModifierKey(code)) << code;
  }
  for (const char* code : {"KeyA", "Space", "Pause", "Escape"}) {
    EXPECT_FALSE(pc::web::IsModifierKey(code)) << code;
  }
}

TEST(BrowserKeys, ShiftFlagsLeaveAltGraphOut) {
  EXPECT_EQ(pc::web::ShiftFlagsOfBrowser({.shift = true, .num_lock = true}),
            pc::kShiftFlagLeftShift | pc::kShiftFlagNumLock);
  EXPECT_EQ(pc::web::ShiftFlagsOfBrowser(kAltGraph), 0);
  EXPECT_EQ(pc::web::ShiftFlagsOfBrowser({.ctrl = true, .alt = true}),
            pc::kShiftFlagCtrl | pc::kShiftFlagAlt);
}

}  // namespace
