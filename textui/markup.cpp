/*
 * Measures and draws text that carries markup bytes, and reads key codes out of the same text.
 * Drawing walks the characters and lets each mark switch a colour on or off without moving the
 * column. HotKeyOf looks at the first "~" pair and the words before it, so a caption and the key
 * it answers to come from one string.
 */
#include "textui/markup.h"

#include <algorithm>
#include <array>

#include "textui/screen.h"
#include "textui/strings.h"

namespace textui {
namespace {

constexpr std::uint8_t kHotColour = 14;   // low nibble of the hot-key attribute
constexpr std::uint8_t kEmphColour = 11;  // low nibble of the emphasis attribute

// Added to the plain F-key code to get the code with a modifier held. With F1 at 3B00h, as the PC
// BIOS reports it, Alt-F1 is 6800h, Ctrl-F1 5E00h and Shift-F1 5400h.
constexpr KeyCode kAltFKeyOffset = 0x2D00;
constexpr KeyCode kCtrlFKeyOffset = 0x2300;
constexpr KeyCode kShiftFKeyOffset = 0x1900;

// Scan codes of the unshifted US keyboard for "0" .. "Z"; ":" .. "@" have none.
constexpr std::array<std::uint8_t, 'Z' - '0' + 1> kScanCodes = {
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                    // 0-9
    0,    0,    0,    0,    0,    0,    0,                                         // : ; < = > ? @
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N-Z
};

KeyCode CharKeyCode(char c) {
  // The character must lie in "0" .. "Z", which HotKeyOf checks first. "A" gives 1E41h: scan code
  // above, character below.
  const std::uint8_t scan = kScanCodes[static_cast<std::size_t>(c - '0')];
  return scan == 0 ? KeyCode{0} : static_cast<KeyCode>(scan << 8 | static_cast<std::uint8_t>(c));
}

KeyCode FKeyCode(char digit) {
  // F10 is known by its last digit, 0. The others lie 100h apart, so "3" gives F1 + 200h.
  return digit == '0' ? pc::kKeyF10 : static_cast<KeyCode>(pc::kKeyF1 + (digit - '1') * 0x100);
}

// The prefix stands in the text with its last letter right before the
// 1-based position pos.
bool EndsBefore(std::string_view text, std::string_view prefix, std::size_t pos) {
  // In "ALT-~X~" the first mark is at position 5, so the four characters from index 0 are
  // compared. The size test comes first to keep the subtraction from wrapping.
  return pos > prefix.size() && text.substr(pos - 1 - prefix.size(), prefix.size()) == prefix;
}

bool HasMarkup(std::string_view text) {
  return text.find(kHotMark) != std::string_view::npos ||
         text.find(kEmphMark) != std::string_view::npos;
}

std::string_view WithoutCentreMark(std::string_view text) {
  return !text.empty() && text.front() == kCentreMark ? text.substr(1) : text;
}

int CentringIndent(std::string_view line, int width) {
  // A marked line with 10 visible characters in width 40 is moved 15 columns to the right.
  return !line.empty() && line.front() == kCentreMark ? (width - VisibleLength(line)) / 2 : 0;
}

}  // namespace

std::uint8_t VisibleLength(std::string_view text) {
  const auto marks = std::count_if(text.begin(), text.end(), [](char c) {
    return c == kHotMark || c == kEmphMark || c == kCentreMark;
  });
  return static_cast<std::uint8_t>(text.size() - static_cast<std::size_t>(marks));
}

std::uint8_t MaxVisibleLength(StringList list) {
  std::uint8_t longest = 0;
  for (int i = 0, n = ListCount(list); i < n; ++i) {
    const ShortStr plain = RemoveChar(RemoveChar(ListItemView(list, i), kHotMark), kEmphMark);
    longest = std::max(longest, static_cast<std::uint8_t>(plain.size()));
  }
  return longest;
}

void WriteMarkup(int row, int col, std::uint8_t hotAttr, std::uint8_t emphAttr,
                 std::string_view text) {
  // The indent for a centred line is the caller's work; here the mark is just dropped.
  text = WithoutCentreMark(text);
  if (!HasMarkup(text)) {
    WriteStr(row, col, text);
    return;
  }
  bool hot = false;
  bool emph = false;
  for (const char c : text) {
    // Each mark flips its state, so one without a partner colours the rest of the line. Where both
    // are on, the hot colour wins.
    if (c == kHotMark) {
      hot = !hot;
    } else if (c == kEmphMark) {
      emph = !emph;
    } else {
      PutCharAttr(row, col++,
                  hot    ? hotAttr
                  : emph ? emphAttr
                         : KeepAttr,
                  static_cast<std::uint8_t>(c));
    }
  }
}

void WritePlain(int row, int col, std::string_view text) {
  WriteStr(row, col, RemoveChar(RemoveChar(text, kHotMark), kEmphMark));
}

void WriteListCentred(int row, int col, StringList list, int width, std::uint8_t colour) {
  // The colour becomes the background nibble: colour 7 gives 7Eh here and 7Bh for emphasis.
  const auto hotAttr = static_cast<std::uint8_t>(colour * 16 + kHotColour);
  const auto emphAttr = static_cast<std::uint8_t>(colour * 16 + kEmphColour);
  WriteListWindow(row, col, list, 0, ListCount(list), width, hotAttr, emphAttr);
}

void WriteListWindow(int row, int col, StringList list, int skip, int maxLines, int width,
                     std::uint8_t hotAttr, std::uint8_t emphAttr) {
  const int count = ListCount(list);
  for (int i = 0; i < maxLines && skip + i < count; ++i) {
    const std::string_view line = ListItemView(list, skip + i);
    WriteMarkup(row + i, col + CentringIndent(line, width), hotAttr, emphAttr, line);
  }
}

KeyCode HotKeyOf(std::string_view text, bool altOnly) {
  // Upper-casing first lets "Alt-" and "alt-" match the prefixes and gives letters the range the
  // scan table covers.
  const ShortStr upper = UpperStr(text);
  const std::string_view u = upper;
  // Positions count from 1 and 0 means not found, so u[p1] is the character right after the first
  // mark.
  const std::size_t p1 = PosFrom(1, "~", u);
  const std::size_t p2 = p1 == 0 ? 0 : PosFrom(static_cast<int>(p1 + 1), "~", u);
  if (p1 == 0 || p2 == 0) {
    return 0;
  }
  const bool alt = altOnly || EndsBefore(u, "ALT-", p1);
  // Exactly one character between the marks is a letter or digit key; anything else is tried as a
  // key name below.
  if (p2 == p1 + 2) {
    const char c = u[p1];
    if (c < '0' || c > 'Z') {
      return 0;
    }
    const KeyCode code = CharKeyCode(c);
    if (code == 0) {
      return 0;
    }
    const auto scan = static_cast<KeyCode>(code & 0xFF00);
    if (alt) {
      // Alt combinations carry the scan code with a zero character byte.
      return scan;
    }
    if (EndsBefore(u, "CTRL-", p1)) {
      // For a letter this gives its control character: C is 43h, so Ctrl-C becomes 2E03h.
      return static_cast<KeyCode>(scan + c - 0x40);
    }
    return code;
  }
  if (EndsBefore(u, "ESC", p2)) {
    return pc::kKeyEsc;
  }
  // The last character before the second mark names the F-key: "~F3~" gives 3 and "~F10~" gives 0.
  // An empty pair "~~" finds the first mark here and ends with 0.
  const char d = u[p2 - 2];
  if (d < '0' || d > '9') {
    return 0;
  }
  const KeyCode fkey = FKeyCode(d);
  if (alt) {
    return static_cast<KeyCode>(fkey + kAltFKeyOffset);
  }
  if (EndsBefore(u, "CTRL-", p1)) {
    return static_cast<KeyCode>(fkey + kCtrlFKeyOffset);
  }
  if (EndsBefore(u, "SHIFT-", p1)) {
    return static_cast<KeyCode>(fkey + kShiftFKeyOffset);
  }
  return fkey;
}

}  // namespace textui
