/*
 * Turns keys, characters and script names into BIOS key words by table lookup. A named key is
 * found by using its PcKey value as an index; a character is first reduced to the unshifted
 * character of its key, whose four words then come from the letter or symbol table. A script name
 * loses its modifier prefixes and takes one of these two routes, depending on whether one
 * character is left. A word of 0 means that the key gives nothing, which the name lookup reports
 * as an empty result.
 */
#include "platform/host/keyboard.h"

#include <array>
#include <cctype>
#include <string>

namespace pc {
namespace {

// The words of one key: alone, with Shift, with Ctrl, with Alt; 0 = none.
struct KeyWords {
  // Whole key words, scan code in the high byte, so that choosing one needs no further work.
  std::uint16_t normal, shift, ctrl, alt;
};

// 'a' on scan code 1Eh gives 1E61h; without a character the low byte is 0, as in the Alt words of
// letters.
constexpr std::uint16_t Word(std::uint8_t scan, std::uint8_t ch = 0) {
  return static_cast<std::uint16_t>(scan << 8 | ch);
}

// Keys of the main block that type a character.
struct CharKey {
  std::uint8_t scan;
  char normal, shifted;
  // Whole words, unlike the two characters before them: Ctrl-2 is 0300h, a real word with
  // character 0, while 0 means that there is none.
  std::uint16_t ctrl, alt;
};

constexpr std::array<CharKey, 22> kSymbolKeys = {{
    {0x29, '`', '~', 0, 0x2900},      {0x02, '1', '!', 0, 0x7800},
    {0x03, '2', '@', 0x0300, 0x7900}, {0x04, '3', '#', 0, 0x7A00},
    {0x05, '4', '$', 0, 0x7B00},      {0x06, '5', '%', 0, 0x7C00},
    {0x07, '6', '^', 0x071E, 0x7D00}, {0x08, '7', '&', 0, 0x7E00},
    {0x09, '8', '*', 0, 0x7F00},      {0x0A, '9', '(', 0, 0x8000},
    {0x0B, '0', ')', 0, 0x8100},      {0x0C, '-', '_', 0x0C1F, 0x8200},
    {0x0D, '=', '+', 0, 0x8300},      {0x1A, '[', '{', 0x1A1B, 0x1A00},
    {0x1B, ']', '}', 0x1B1D, 0x1B00}, {0x2B, '\\', '|', 0x2B1C, 0x2B00},
    {0x27, ';', ':', 0, 0x2700},      {0x28, '\'', '"', 0, 0x2800},
    {0x33, ',', '<', 0, 0x3300},      {0x34, '.', '>', 0, 0x3400},
    {0x35, '/', '?', 0, 0x3500},      {0x39, ' ', ' ', 0x3920, 0x3920},
}};

// Scan codes of the letters a-z.
constexpr std::array<std::uint8_t, 26> kLetterScans = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// One row per PcKey: the script name, matched without regard to case, and the words the key gives.
struct NamedKeyEntry {
  std::string_view name;
  PcKey key;
  KeyWords words;
};

// In the order of PcKey. The grey cursor keys and the keypad give the words
// of the enhanced keyboard's BIOS with the E0h marker taken away.
constexpr std::array<NamedKeyEntry, 44> kNamedKeys = {{
    {"Esc", PcKey::Esc, {0x011B, 0x011B, 0x011B, 0x0100}},
    {"Enter", PcKey::Enter, {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}},
    {"Tab", PcKey::Tab, {0x0F09, 0x0F00, 0x9400, 0xA500}},
    {"Backspace", PcKey::Backspace, {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},
    {"Space", PcKey::Space, {0x3920, 0x3920, 0x3920, 0x3920}},
    {"Up", PcKey::Up, {0x4800, 0x4800, 0x8D00, 0x9800}},
    {"Down", PcKey::Down, {0x5000, 0x5000, 0x9100, 0xA000}},
    {"Left", PcKey::Left, {0x4B00, 0x4B00, 0x7300, 0x9B00}},
    {"Right", PcKey::Right, {0x4D00, 0x4D00, 0x7400, 0x9D00}},
    {"Home", PcKey::Home, {0x4700, 0x4700, 0x7700, 0x9700}},
    {"End", PcKey::End, {0x4F00, 0x4F00, 0x7500, 0x9F00}},
    {"PgUp", PcKey::PgUp, {0x4900, 0x4900, 0x8400, 0x9900}},
    {"PgDn", PcKey::PgDn, {0x5100, 0x5100, 0x7600, 0xA100}},
    {"Ins", PcKey::Ins, {0x5200, 0x5200, 0x9200, 0xA200}},
    {"Del", PcKey::Del, {0x5300, 0x5300, 0x9300, 0xA300}},
    {"Centre", PcKey::Centre, {0x4C00, 0x4C35, 0x8F00, 0}},
    {"F1", PcKey::F1, {0x3B00, 0x5400, 0x5E00, 0x6800}},
    {"F2", PcKey::F2, {0x3C00, 0x5500, 0x5F00, 0x6900}},
    {"F3", PcKey::F3, {0x3D00, 0x5600, 0x6000, 0x6A00}},
    {"F4", PcKey::F4, {0x3E00, 0x5700, 0x6100, 0x6B00}},
    {"F5", PcKey::F5, {0x3F00, 0x5800, 0x6200, 0x6C00}},
    {"F6", PcKey::F6, {0x4000, 0x5900, 0x6300, 0x6D00}},
    {"F7", PcKey::F7, {0x4100, 0x5A00, 0x6400, 0x6E00}},
    {"F8", PcKey::F8, {0x4200, 0x5B00, 0x6500, 0x6F00}},
    {"F9", PcKey::F9, {0x4300, 0x5C00, 0x6600, 0x7000}},
    {"F10", PcKey::F10, {0x4400, 0x5D00, 0x6700, 0x7100}},
    {"F11", PcKey::F11, {0x8500, 0x8700, 0x8900, 0x8B00}},
    {"F12", PcKey::F12, {0x8600, 0x8800, 0x8A00, 0x8C00}},
    {"Pad*", PcKey::PadStar, {0x372A, 0x372A, 0x9600, 0x3700}},
    {"Pad-", PcKey::PadMinus, {0x4A2D, 0x4A2D, 0x8E00, 0x4A00}},
    {"Pad+", PcKey::PadPlus, {0x4E2B, 0x4E2B, 0x9000, 0x4E00}},
    {"Pad/", PcKey::PadSlash, {0x352F, 0x352F, 0x9500, 0xA400}},
    {"PadEnter", PcKey::PadEnter, {0x1C0D, 0x1C0D, 0x1C0A, 0xA600}},
    // Alt with a keypad digit starts a character code, not a key word.
    {"Pad0", PcKey::Pad0, {0x5230, 0x5200, 0x9200, 0}},
    {"Pad1", PcKey::Pad1, {0x4F31, 0x4F00, 0x7500, 0}},
    {"Pad2", PcKey::Pad2, {0x5032, 0x5000, 0x9100, 0}},
    {"Pad3", PcKey::Pad3, {0x5133, 0x5100, 0x7600, 0}},
    {"Pad4", PcKey::Pad4, {0x4B34, 0x4B00, 0x7300, 0}},
    {"Pad5", PcKey::Pad5, {0x4C35, 0x4C00, 0x8F00, 0}},
    {"Pad6", PcKey::Pad6, {0x4D36, 0x4D00, 0x7400, 0}},
    {"Pad7", PcKey::Pad7, {0x4737, 0x4700, 0x7700, 0}},
    {"Pad8", PcKey::Pad8, {0x4838, 0x4800, 0x8D00, 0}},
    {"Pad9", PcKey::Pad9, {0x4939, 0x4900, 0x8400, 0}},
    {"Pad.", PcKey::PadDot, {0x532E, 0x5300, 0x9300, 0}},
}};

// KeyWordFor uses the enum value as an index, so a row out of place would give another key's
// words. Checked at compile time; a missing row fails too, as the zeroed entry left at the end
// would carry the key Esc.
constexpr bool NamesInEnumOrder() {
  for (std::size_t i = 0; i < kNamedKeys.size(); ++i) {
    if (static_cast<std::size_t>(kNamedKeys[i].key) != i) return false;
  }
  return true;
}
static_assert(NamesInEnumOrder());

std::uint16_t Pick(const KeyWords& words, KeyModifiers mods) {
  if (mods.alt) return words.alt;
  if (mods.ctrl) return words.ctrl;
  if (mods.shift) return words.shift;
  return words.normal;
}

// Takes only the unshifted character of a key, as BaseChar returns it; 'A' or '!' gives nothing
// here.
std::optional<KeyWords> CharKeyWords(char ch) {
  if (ch >= 'a' && ch <= 'z') {
    const std::uint8_t scan = kLetterScans[static_cast<std::size_t>(ch - 'a')];
    const auto c = static_cast<std::uint8_t>(ch);
    // Ctrl numbers the letters from 1: 'a' gives 1E01h and 'z' 2C1Ah. Alt keeps the scan code
    // alone, 1E00h for 'a'.
    return KeyWords{Word(scan, c), Word(scan, static_cast<std::uint8_t>(c - 'a' + 'A')),
                    Word(scan, static_cast<std::uint8_t>(c - 'a' + 1)), Word(scan)};
  }
  for (const CharKey& key : kSymbolKeys) {
    if (key.normal == ch) {
      return KeyWords{Word(key.scan, static_cast<std::uint8_t>(key.normal)),
                      Word(key.scan, static_cast<std::uint8_t>(key.shifted)), key.ctrl, key.alt};
    }
  }
  return std::nullopt;
}

// The unshifted character of the key that types `ch`, if any key does.
std::optional<char> BaseChar(char ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<char>(ch - 'A' + 'a');
  if (ch >= 'a' && ch <= 'z') return ch;
  for (const CharKey& key : kSymbolKeys) {
    // Either character finds the key, so '!' and '1' both give '1'.
    if (key.normal == ch || key.shifted == ch) return key.normal;
  }
  return std::nullopt;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts keep bytes from 80h non-negative, which tolower requires.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Shortens `name` only on a match, and only if something is left after the prefix: "Ctrl--" leaves
// "-", while "Ctrl-" stays whole and later matches no key.
bool StripPrefix(std::string_view& name, std::string_view prefix) {
  if (name.size() <= prefix.size() || !EqualsIgnoringCase(name.substr(0, prefix.size()), prefix)) {
    return false;
  }
  name.remove_prefix(prefix.size());
  return true;
}

}  // namespace

std::uint16_t KeyWordFor(PcKey key, KeyModifiers mods) {
  // Ctrl-Alt-Del restarts the PC; no program ever sees it.
  if (mods.ctrl && mods.alt && (key == PcKey::Del || key == PcKey::PadDot)) return 0;
  // The direct index relies on the order that NamesInEnumOrder checks.
  return Pick(kNamedKeys[static_cast<std::size_t>(key)].words, mods);
}

std::uint16_t KeyWordForChar(std::uint8_t ch, KeyModifiers mods) {
  const auto c = static_cast<char>(ch);
  const std::optional<char> base = ch < 0x80 ? BaseChar(c) : std::nullopt;
  // No key types this character, so there is no Ctrl or Alt word to give. Otherwise the byte comes
  // back under scan code 0: 1Bh gives 001Bh, not the 011Bh of the Esc key.
  if (!base) return (mods.ctrl || mods.alt) ? 0 : ch;
  // Cannot be empty: BaseChar returns only letters a-z and the `normal` characters of the symbol
  // table, and CharKeyWords knows them all.
  const KeyWords words = *CharKeyWords(*base);
  if (mods.alt) return words.alt;
  if (mods.ctrl) return words.ctrl;
  // Shift acts only on the key's own character: '1' with Shift gives 0221h. '!' gives the same
  // word with or without Shift, through the return below.
  if (c == *base) return mods.shift ? words.shift : words.normal;
  // A shifted character (or a capital typed with Caps Lock) stays as given.
  return Word(static_cast<std::uint8_t>(words.normal >> 8), ch);
}

std::optional<NamedKey> KeyByName(std::string_view name) {
  KeyModifiers mods;
  // Repeats until a pass strips nothing, so the prefixes may come in any order: "Ctrl-Shift-F1"
  // loses Ctrl- in the first pass and Shift- in the second.
  for (bool stripped = true; stripped;) {
    stripped = false;
    if (StripPrefix(name, "Shift-")) stripped = mods.shift = true;
    if (StripPrefix(name, "Ctrl-")) stripped = mods.ctrl = true;
    if (StripPrefix(name, "Alt-")) stripped = mods.alt = true;
  }
  if (name.size() == 1) {
    const char c = name[0];
    const std::optional<char> base = BaseChar(c);
    if (!base) return std::nullopt;
    // A capital names its letter key; it implies Shift only when typed alone.
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // "A" sets Shift and gives 1E41h; "Ctrl-A" leaves it clear and gives 1E01h, just as "Ctrl-a"
    // does. A symbol implies Shift even after Ctrl: "Ctrl-@" gives 0300h with both modifiers set.
    if (c != *base && !(letter && (mods.ctrl || mods.alt))) mods.shift = true;
    const std::uint16_t word =
        KeyWordForChar(static_cast<std::uint8_t>(mods.shift ? c : *base), mods);
    // The key exists but gives nothing with these modifiers, as with "Ctrl-1".
    if (word == 0) return std::nullopt;
    return NamedKey{word, mods};
  }
  // An empty name also comes here and matches no entry.
  for (const NamedKeyEntry& entry : kNamedKeys) {
    if (EqualsIgnoringCase(entry.name, name)) {
      const std::uint16_t word = KeyWordFor(entry.key, mods);
      if (word == 0) return std::nullopt;
      return NamedKey{word, mods};
    }
  }
  return std::nullopt;
}

// Each held modifier adds its own flag; the precedence among Alt, Ctrl and Shift in key words does
// not apply here.
std::uint8_t ShiftFlagsFor(KeyModifiers mods) {
  std::uint8_t flags = 0;
  if (mods.shift) flags |= kShiftFlagLeftShift;
  if (mods.ctrl) flags |= kShiftFlagCtrl;
  if (mods.alt) flags |= kShiftFlagAlt;
  return flags;
}

}  // namespace pc
