/*
 * Turns a browser key event into a BIOS key word, scan code in the high byte and character in the
 * low one. KeyWordOfBrowserKey tries the named keys first, then the keypad, then the keys that
 * type a character, where the layout's text in `key` is joined to the scan code of the key's US
 * character. Modifiers are translated apart from that, for the shift-flag byte, under the same
 * AltGr rule. The tables are constant and no state is kept between events.
 */
#include "platform/web/browser_keys.h"

#include <cctype>
#include <optional>
#include <span>
#include <string>

#include "platform/keys.h"
#include "platform/machine/cp437.h"

namespace pc::web {
namespace {

// `code` holds a physical key name in two of the tables, but in kKeypadMoves a value of the
// event's `key`.
struct NamedCode {
  std::string_view code;
  PcKey key;
};

// The keys without a character of their own, by their physical place.
constexpr NamedCode kNamedKeys[] = {
    {"Escape", PcKey::Esc},
    {"Enter", PcKey::Enter},
    {"Tab", PcKey::Tab},
    {"Backspace", PcKey::Backspace},
    {"Space", PcKey::Space},
    {"ArrowUp", PcKey::Up},
    {"ArrowDown", PcKey::Down},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"Home", PcKey::Home},
    {"End", PcKey::End},
    {"PageUp", PcKey::PgUp},
    {"PageDown", PcKey::PgDn},
    {"Insert", PcKey::Ins},
    {"Delete", PcKey::Del},
    {"F1", PcKey::F1},
    {"F2", PcKey::F2},
    {"F3", PcKey::F3},
    {"F4", PcKey::F4},
    {"F5", PcKey::F5},
    {"F6", PcKey::F6},
    {"F7", PcKey::F7},
    {"F8", PcKey::F8},
    {"F9", PcKey::F9},
    {"F10", PcKey::F10},
    {"F11", PcKey::F11},
    {"F12", PcKey::F12},
    {"NumpadMultiply", PcKey::PadStar},
    {"NumpadSubtract", PcKey::PadMinus},
    {"NumpadAdd", PcKey::PadPlus},
    {"NumpadDivide", PcKey::PadSlash},
    {"NumpadEnter", PcKey::PadEnter},
};

// The keypad with Num Lock on; with it off the browser names the key's other
// meaning in `key` ("ArrowUp", "Home", "Clear").
constexpr NamedCode kKeypadDigits[] = {
    {"Numpad0", PcKey::Pad0}, {"Numpad1", PcKey::Pad1},         {"Numpad2", PcKey::Pad2},
    {"Numpad3", PcKey::Pad3}, {"Numpad4", PcKey::Pad4},         {"Numpad5", PcKey::Pad5},
    {"Numpad6", PcKey::Pad6}, {"Numpad7", PcKey::Pad7},         {"Numpad8", PcKey::Pad8},
    {"Numpad9", PcKey::Pad9}, {"NumpadDecimal", PcKey::PadDot},
};

// Searched with `key`, and only once `code` is known to be a keypad key. "Clear" is the 5 key with
// Num Lock off.
constexpr NamedCode kKeypadMoves[] = {
    {"ArrowUp", PcKey::Up},       {"ArrowDown", PcKey::Down}, {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right}, {"Home", PcKey::Home},      {"End", PcKey::End},
    {"PageUp", PcKey::PgUp},      {"PageDown", PcKey::PgDn},  {"Insert", PcKey::Ins},
    {"Delete", PcKey::Del},       {"Clear", PcKey::Centre},
};

struct CharCode {
  std::string_view code;
  char plain;  // what the key types on a US keyboard
};

// Letters are absent because UsChar computes them from the code.
constexpr CharCode kCharKeys[] = {
    {"Digit1", '1'},      {"Digit2", '2'},       {"Digit3", '3'},     {"Digit4", '4'},
    {"Digit5", '5'},      {"Digit6", '6'},       {"Digit7", '7'},     {"Digit8", '8'},
    {"Digit9", '9'},      {"Digit0", '0'},       {"Minus", '-'},      {"Equal", '='},
    {"BracketLeft", '['}, {"BracketRight", ']'}, {"Backslash", '\\'}, {"Semicolon", ';'},
    {"Quote", '\''},      {"Backquote", '`'},    {"Comma", ','},      {"Period", '.'},
    {"Slash", '/'},
};

// The key between left Shift and Z of a 102-key keyboard.
constexpr std::string_view kIntlBackslash = "IntlBackslash";
// Written out because this key has no US character from which a scan code could be looked up.
constexpr std::uint8_t kScanCode102nd = 0x56;

std::optional<PcKey> Find(std::span<const NamedCode> table, std::string_view name) {
  for (const NamedCode& entry : table) {
    if (entry.code == name) return entry.key;
  }
  return std::nullopt;
}

// The US character of a main-block key that types one, 0 for the others.
char UsChar(std::string_view code) {
  // "KeyA" gives 'a'. The length test comes first, so code[3] exists when it is read.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  for (const CharCode& entry : kCharKeys) {
    if (entry.code == code) return entry.plain;
  }
  return 0;
}

// The one character a UTF-8 text is made of, if it is one.
std::optional<char32_t> SingleChar(std::string_view text) {
  // Names such as "Dead" or "Enter" decode to several characters and so give none.
  const std::optional<std::u32string> chars = DecodeUtf8(text);
  if (!chars || chars->size() != 1) return std::nullopt;
  return (*chars)[0];
}

}  // namespace

std::uint16_t KeyWordOfBrowserKey(std::string_view code, std::string_view key,
                                  BrowserModifiers mods) {
  // Browsers may report AltGr as Ctrl and Alt too. Dropping both lets AltGr-Q on a German layout
  // go on to type '@' instead of being taken as a Ctrl-Alt key.
  const bool third_level = mods.alt_graph;
  const KeyModifiers pc_mods{
      .shift = mods.shift, .ctrl = mods.ctrl && !third_level, .alt = mods.alt && !third_level};
  // Matched by physical place, so the layout has no say in these keys.
  if (const std::optional<PcKey> named = Find(kNamedKeys, code)) {
    return KeyWordFor(*named, pc_mods);
  }
  if (const std::optional<PcKey> digit = Find(kKeypadDigits, code)) {
    // Numpad7 with `key` "Home" becomes Home; with "7" the search finds nothing and Pad7 stands.
    const std::optional<PcKey> move = Find(kKeypadMoves, key);
    return KeyWordFor(move.value_or(*digit), pc_mods);
  }
  const char us = UsChar(code);
  const bool intl = code == kIntlBackslash;
  // A modifier alone ends here too, as its code is in none of the tables.
  if (us == 0 && !intl) return 0;
  const std::optional<char32_t> ch = SingleChar(key);
  if (pc_mods.ctrl || pc_mods.alt) {
    // Without a US character there is nothing to fall back on for a Ctrl or Alt combination.
    if (intl) return 0;
    // Alt-S stays Alt-S on any layout: the letter the layout puts on the key.
    const bool layout_letter = ch && *ch < 0x80 && std::isalpha(static_cast<int>(*ch)) != 0;
    // A French layout types 'a' on KeyQ, so Ctrl there is Ctrl-A. Anything but an ASCII letter
    // falls back to the US character: Alt-Shift-1 types '!' but counts as '1'. Lower case makes
    // Shift and Caps Lock irrelevant to the choice.
    const char letter = layout_letter ? static_cast<char>(std::tolower(static_cast<int>(*ch))) : us;
    return KeyWordForChar(static_cast<std::uint8_t>(letter), pc_mods);
  }
  if (!ch) return 0;  // a dead key, or a key the layout gives no character
  const std::optional<std::uint8_t> cp437 = UnicodeToCp437(*ch);
  // Control codes are refused here; Enter, Tab and the like were already handled as named keys.
  if (!cp437 || *cp437 < 0x20 || *cp437 == 0x7F) return 0;
  // The scan code is that of the unmodified US key: KeyY typing 'z' on a German layout gives scan
  // code 0x15 and the word 0x157A.
  const std::uint8_t scan =
      intl ? kScanCode102nd : ScanCode(KeyWordForChar(static_cast<std::uint8_t>(us), {}));
  return static_cast<std::uint16_t>(scan << 8 | *cp437);
}

// Compares prefixes, so "ShiftLeft" and "ShiftRight" both match "Shift", and "AltRight" matches
// "Alt".
bool IsModifierKey(std::string_view code) {
  constexpr std::string_view kModifiers[] = {"Shift",    "Control", "Alt",       "Meta",
                                             "CapsLock", "NumLock", "ScrollLock"};
  for (const std::string_view modifier : kModifiers) {
    if (code.starts_with(modifier)) return true;
  }
  return false;
}

std::uint8_t ShiftFlagsOfBrowser(BrowserModifiers mods) {
  std::uint8_t flags = 0;
  // BrowserModifiers does not tell left from right, so either Shift sets the left flag.
  if (mods.shift) flags |= kShiftFlagLeftShift;
  if (mods.ctrl && !mods.alt_graph) flags |= kShiftFlagCtrl;
  if (mods.alt && !mods.alt_graph) flags |= kShiftFlagAlt;
  if (mods.num_lock) flags |= kShiftFlagNumLock;
  if (mods.caps_lock) flags |= kShiftFlagCapsLock;
  return flags;
}

}  // namespace pc::web
