// Marked-up text: "~" pairs colour the hot key or a key name, 02h pairs
// emphasise, and a leading 03h asks for the line to be centred. Markup bytes
// take no screen cell.
#pragma once

#include <cstdint>
#include <string_view>

#include "textui/input.h"
#include "textui/stringlist.h"

namespace textui {

inline constexpr char kHotMark = '~';
inline constexpr char kEmphMark = '\x02';
inline constexpr char kCentreMark = '\x03';

// Length without any 03h, 02h and "~" bytes.
std::uint8_t VisibleLength(std::string_view text);
// Longest entry without "~" and 02h (a leading 03h counts as a character).
std::uint8_t MaxVisibleLength(StringList list);

// Hot-key characters in hotAttr, emphasised ones in emphAttr, the rest in
// the colours already on the screen.
void WriteMarkup(int row, int col, std::uint8_t hotAttr, std::uint8_t emphAttr,
                 std::string_view text);
// The characters without "~" and 02h, attributes kept.
void WritePlain(int row, int col, std::string_view text);
// Each entry on its own row; 03h entries centred in width.
void WriteListCentred(int row, int col, StringList list, int width, std::uint8_t colour);
void WriteListWindow(int row, int col, StringList list, int skip, int maxLines, int width,
                     std::uint8_t hotAttr, std::uint8_t emphAttr);

// The key code of the text's hot key or key name; 0 when there is none.
// With altOnly, a letter or F-key counts as held with Alt.
KeyCode HotKeyOf(std::string_view text, bool altOnly);

}  // namespace textui
