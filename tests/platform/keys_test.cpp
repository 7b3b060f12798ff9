/*
 * Checks how key names, characters and enumerated keys turn into 16-bit BIOS key words, which hold
 * the scan code in the high byte and the character in the low one. Tables of names run through
 * KeyByName, first against literal words and then against the constants programs compare with.
 * Names that have no word must give an empty optional, and the modifiers returned beside a word
 * include a Shift that the character itself implies. The last tests call KeyWordForChar and
 * KeyWordFor directly, where the answer for no word is 0.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/keyboard.h"

namespace {

struct NameCase {
  const char* name;
  std::uint16_t word;
};

TEST(KeyNames, GiveTheBiosWordsOfAUsKeyboard) {
  // The "a" key has scan code 0x1E, so "a" is 0x1E61, "A" and "Shift-a" are 0x1E41, Ctrl gives
  // 0x1E01, and Ctrl-Alt leaves the character byte 0. Case counts only for a bare letter: "esc"
  // and "CTRL-ENTER" are accepted as well. In "Ctrl--" the last dash is the key itself.
  const NameCase cases[] = {
      {"Esc", 0x011B},        {"Enter", 0x1C0D},       {"Tab", 0x0F09},
      {"Shift-Tab", 0x0F00},  {"Backspace", 0x0E08},   {"Space", 0x3920},
      {"F1", 0x3B00},         {"F5", 0x3F00},          {"F10", 0x4400},
      {"Shift-F1", 0x5400},   {"Ctrl-F10", 0x6700},    {"Alt-F4", 0x6B00},
      {"Up", 0x4800},         {"Down", 0x5000},        {"Left", 0x4B00},
      {"Right", 0x4D00},      {"Home", 0x4700},        {"End", 0x4F00},
      {"PgUp", 0x4900},       {"PgDn", 0x5100},        {"Ins", 0x5200},
      {"Del", 0x5300},        {"Ctrl-Left", 0x7300},   {"Ctrl-Right", 0x7400},
      {"Ctrl-PgUp", 0x8400},  {"Ctrl-Home", 0x7700},   {"a", 0x1E61},
      {"A", 0x1E41},          {"Shift-a", 0x1E41},     {"Ctrl-A", 0x1E01},
      {"Ctrl-a", 0x1E01},     {"Alt-S", 0x1F00},       {"Alt-s", 0x1F00},
      {"z", 0x2C7A},          {"1", 0x0231},           {"!", 0x0221},
      {"Shift-1", 0x0221},    {"Alt-1", 0x7800},       {"Alt-0", 0x8100},
      {"Ctrl-2", 0x0300},     {"Ctrl-6", 0x071E},      {"/", 0x352F},
      {"?", 0x353F},          {"-", 0x0C2D},           {"Ctrl--", 0x0C1F},
      {"Alt--", 0x8200},      {"#", 0x0423},           {"\"", 0x2822},
      {"Ctrl-[", 0x1A1B},     {"esc", 0x011B},         {"CTRL-ENTER", 0x1C0A},
      {"Pad+", 0x4E2B},       {"Pad5", 0x4C35},        {"Shift-Pad7", 0x4700},
      {"Ctrl-Alt-A", 0x1E00}, {"Alt-Ctrl-Up", 0x9800},
  };
  for (const NameCase& c : cases) {
    const auto key = pc::KeyByName(c.name);
    // The assertion must come before the dereference below, since an unknown name gives an empty
    // optional.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->word, c.word) << c.name;
  }
}

// The words programs compare against are the ones the keyboard gives.
TEST(KeyNames, GiveTheWordsProgramsLookFor) {
  const NameCase cases[] = {
      {"Esc", pc::kKeyEsc},
      {"Enter", pc::kKeyEnter},
      {"Ctrl-Enter", pc::kKeyCtrlEnter},
      {"Tab", pc::kKeyTab},
      {"Shift-Tab", pc::kKeyShiftTab},
      {"Backspace", pc::kKeyBackspace},
      {"Space", pc::kKeySpace},
      {"F1", pc::kKeyF1},
      {"F2", pc::kKeyF2},
      {"F3", pc::kKeyF3},
      {"F4", pc::kKeyF4},
      {"F5", pc::kKeyF5},
      {"F6", pc::kKeyF6},
      {"F7", pc::kKeyF7},
      {"F8", pc::kKeyF8},
      {"F9", pc::kKeyF9},
      {"F10", pc::kKeyF10},
      {"Up", pc::kKeyUp},
      {"Down", pc::kKeyDown},
      {"Left", pc::kKeyLeft},
      {"Right", pc::kKeyRight},
      {"Home", pc::kKeyHome},
      {"End", pc::kKeyEnd},
      {"PgUp", pc::kKeyPgUp},
      {"PgDn", pc::kKeyPgDn},
      {"Ins", pc::kKeyIns},
      {"Del", pc::kKeyDel},
      {"Ctrl-Left", pc::kKeyCtrlLeft},
      {"Ctrl-Right", pc::kKeyCtrlRight},
      {"Alt-C", pc::kKeyAltC},
      {"Alt-L", pc::kKeyAltL},
      {"Alt-S", pc::kKeyAltS},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(pc::KeyByName(c.name)->word, c.word) << c.name;
  }
  EXPECT_EQ(pc::ScanCode(pc::kKeyEnter), 0x1C);
  EXPECT_EQ(pc::KeyChar(pc::kKeyEnter), 0x0D);
}

TEST(KeyNames, RejectKeysAPcHasNoWordFor) {
  // Several are near misses: Ctrl-1 has no word although Ctrl-2 is 0x0300, and a modifier prefix
  // needs a key after it.
  for (const char* name :
       {"", "Shift-", "Ctrl-1", "Ctrl-;", "Alt-Pad3", "Ctrl-Alt-Del", "Meta-a", "F13", "é", "ab"}) {
    EXPECT_FALSE(pc::KeyByName(name).has_value()) << name;
  }
}

TEST(KeyNames, ReportTheModifiersHeldIncludingImpliedShift) {
  EXPECT_EQ(pc::KeyByName("A")->mods, (pc::KeyModifiers{.shift = true}));
  EXPECT_EQ(pc::KeyByName("a")->mods, pc::KeyModifiers{});
  // A capital implies Shift only when it stands alone; after Ctrl or Alt it just names the key.
  // "!" below still implies Shift.
  EXPECT_EQ(pc::KeyByName("Ctrl-Alt-X")->mods, (pc::KeyModifiers{.ctrl = true, .alt = true}));
  EXPECT_EQ(pc::KeyByName("Alt-!")->mods, (pc::KeyModifiers{.shift = true, .alt = true}));
  EXPECT_EQ(pc::ShiftFlagsFor({.ctrl = true, .alt = true}), 0x0C);
  EXPECT_EQ(pc::ShiftFlagsFor({.shift = true}), pc::kShiftFlagLeftShift);
}

TEST(KeyWords, ForCharactersAsAFrontEndPassesThem) {
  EXPECT_EQ(pc::KeyWordForChar('q', {}), 0x1071);
  EXPECT_EQ(pc::KeyWordForChar('Q', {}), 0x1051);
  // Ctrl keeps the low five bits of the letter: 0x71 & 0x1F is 0x11.
  EXPECT_EQ(pc::KeyWordForChar('q', {.ctrl = true}), 0x1011);
  EXPECT_EQ(pc::KeyWordForChar('Q', {.alt = true}), 0x1000);
  // "+" comes from the main key with scan code 0x0D, not from the keypad, whose word is 0x4E2B.
  EXPECT_EQ(pc::KeyWordForChar('+', {}), 0x0D2B);
  // Characters no key types arrive as an Alt-keypad entry: scan code 0.
  EXPECT_EQ(pc::KeyWordForChar(0x82, {}), 0x0082);
  EXPECT_EQ(pc::KeyWordForChar(0x82, {.ctrl = true}), 0);
}

TEST(KeyWords, ForNamedKeysFollowAltCtrlShiftPrecedence) {
  // Alt wins over Ctrl and Ctrl over Shift, so this is the word of plain Ctrl-F2.
  EXPECT_EQ(pc::KeyWordFor(pc::PcKey::F2, {.shift = true, .ctrl = true}), 0x5F00);
  EXPECT_EQ(pc::KeyWordFor(pc::PcKey::F2, {.shift = true, .alt = true}), 0x6900);
  EXPECT_EQ(pc::KeyWordFor(pc::PcKey::Del, {.ctrl = true, .alt = true}), 0);
  // Every function key F1-F10 with each modifier has a word of its own.
  for (int f = 0; f < 10; ++f) {
    // The cast relies on F1 to F10 being consecutive enumerators. For f = 9 the plain word is
    // 0x3B00 + 0x900 = 0x4400, which is F10.
    const auto key = static_cast<pc::PcKey>(static_cast<int>(pc::PcKey::F1) + f);
    EXPECT_EQ(pc::KeyWordFor(key, {}), 0x3B00 + f * 0x100);
    EXPECT_EQ(pc::KeyWordFor(key, {.alt = true}), 0x6800 + f * 0x100);
  }
}

}  // namespace
