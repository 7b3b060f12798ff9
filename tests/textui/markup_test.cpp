/*
 * Checks the small markup used in interface texts: tildes enclose hot characters, \x02 switches
 * emphasis on and off, and a leading \x03 asks for a centred line. One string can serve to find a
 * hot key, to measure a width and to draw, so the tests check that the marks take no cell when a
 * line is measured or written. The drawing tests fill the screen with dots first, to show which
 * cells were written.
 */
#include "textui/markup.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "textui/screen.h"
#include "ui_fixture.h"

namespace {

using namespace textui;
using ui_test::Chars;
using ui_test::Clear;

class MarkupTest : public ui_test::UiTest {};

// A key code has the scan code in the high byte and the character in the low byte: Y is 0x15 and
// 0x59. Alt codes have a low byte of 0, so "~a~" with altOnly gives 0x1E00. Function keys move up
// by modifier: F1 with Shift is 0x54, with Ctrl 0x5E and with Alt 0x68, which makes Alt-F3 0x6A.
// Text without a closed pair of tildes or a known key gives 0.
TEST(HotKeyOfTest, Examples) {
  struct Case {
    std::string_view text;
    bool altOnly;
    KeyCode key;
  };
  const Case cases[] = {
      {"~Y~es", false, 0x1559},
      {"~y~es", false, 0x1559},  // upper-cased first
      {"~N~o", false, 0x314E},
      {"~C~ancel", false, 0x2E43},
      {"~P~ause", false, 0x1950},
      {"C~o~ntinue", false, 0x184F},
      {"~L~oad", false, 0x264C},
      {"~S~ave", false, 0x1F53},
      {"~D~isk", false, 0x2044},
      {"~Q~uit", false, 0x1051},
      {"~0~", false, 0x0B30},
      {"~9~", false, 0x0A39},
      {"Alt-~C~ancel", false, pc::kKeyAltC},
      {"Alt-~S~ave", false, pc::kKeyAltS},
      {"alt-~L~oad", false, pc::kKeyAltL},
      {"~S~ave", true, pc::kKeyAltS},
      {"Ctrl-~A~", false, 0x1E01},
      {"~F1~ Active Keys", false, pc::kKeyF1},
      {"~F7~ Next", false, pc::kKeyF7},
      {"~F8~ Previous", false, pc::kKeyF8},
      {"~F10~ Menu", false, pc::kKeyF10},
      {"~F3~  Load", true, 0x6A00},
      {"Alt-~F1~", false, 0x6800},
      {"Ctrl-~F1~", false, 0x5E00},
      {"Shift-~F1~", false, 0x5400},
      {"~ESC~ Back", false, pc::kKeyEsc},
      {"Press ~Esc~", false, pc::kKeyEsc},
      {"Ann~n~ual", false, 0x314E},  // first tilde is the fourth character, no ALT-
      {"A~n~alysis", false, 0x314E},
      {"X-~A~", false, 0x1E41},    // an unknown prefix changes nothing
      {"Alt ~A~", false, 0x1E41},  // "ALT-" must end right before the tilde
      {"~:~", false, 0},
      {"Ctrl-~@~", false, 0},
      {"~a~", true, 0x1E00},
      {"~!~", false, 0},  // below "0"
      {"~~", false, 0},
      {"~PgUp/PgDn~", false, 0},
      {"~\x19\x18~", false, 0},
      {"no tilde", false, 0},
      {"one ~tilde", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HotKeyOf(c.text, c.altOnly), c.key) << c.text << (c.altOnly ? " (alt only)" : "");
  }
}

TEST(VisibleLengthTest, MarkupTakesNoCell) {
  EXPECT_EQ(VisibleLength("A~n~alysis"), 8);
  // Five letters, a blank and two emphasised letters make 8. The centring byte, tildes and
  // switches add nothing.
  EXPECT_EQ(VisibleLength("\x03~Title~ \x02it\x02"), 8);
  EXPECT_EQ(VisibleLength("~~"), 0);
  // The second literal is split before a and c, which would otherwise be read as digits of the hex
  // escape. The longest line is "F1 Active Keys" with 14 cells.
  constexpr std::string_view lines[] = {"~F1~ Active Keys",
                                        "\x03"
                                        "ab\x02"
                                        "cd\x02",
                                        "~Y~es"};
  const auto list = MakeList<ListBytesFor(lines)>(lines);
  EXPECT_EQ(MaxVisibleLength(list), 14);
  // Fifteen letters and the centring byte. In the list above the centred line was too short to
  // affect the maximum.
  constexpr std::string_view centred[] = {
      "\x03"
      "abcdefghijklmno"};
  const auto one = MakeList<ListBytesFor(centred)>(centred);
  EXPECT_EQ(MaxVisibleLength(one), 16);  // the centring byte counts here
}

TEST_F(MarkupTest, WriteMarkupColoursOnlyMarkedCharacters) {
  struct Case {
    std::string_view text;
    std::string_view shown;
    std::string_view attrs;  // H hot, E emphasis, . kept
  };
  const Case cases[] = {
      {"A~n~alysis", "Analysis", ".H......"},
      {"\x03~F1~ x\x02yz\x02", "F1 xyz", "HH..EE"},
      {"a\x02~b~c\x02", "abc", ".HE"},  // hot wins over emphasis
      {"plain", "plain", "....."},
      {"\x03plain", "plain", "....."},
      {"~~", "", ""},
  };
  for (const Case& c : cases) {
    Clear('.', 0x17);
    // The hot attribute is passed before the emphasis attribute. Unmarked characters keep the 0x17
    // already on the screen.
    WriteMarkup(3, 5, 0x1E, 0x1B, c.text);
    // Reads one cell more than the text, which must still be a dot. This also gives the empty case
    // "~~" something to compare.
    EXPECT_EQ(Chars(3, 5, static_cast<int>(c.shown.size()) + 1), std::string(c.shown) + ".");
    for (std::size_t i = 0; i < c.attrs.size(); ++i) {
      const std::uint8_t want = c.attrs[i] == 'H' ? 0x1E : c.attrs[i] == 'E' ? 0x1B : 0x17;
      EXPECT_EQ(GetCellAttr(3, 5 + static_cast<int>(i)), want) << c.text << " at " << i;
    }
    EXPECT_EQ(GetCellAttr(3, 5 + static_cast<int>(c.shown.size())), 0x17);
  }
}

TEST_F(MarkupTest, WritePlainDropsTheMarks) {
  Clear('.', 0x17);
  WritePlain(2, 1, "~A~l\x02t\x02");
  EXPECT_EQ(Chars(2, 1, 4), "Alt.");
  // Even the character between tildes keeps the attribute of the screen.
  EXPECT_EQ(GetCellAttr(2, 1), 0x17);
}

TEST_F(MarkupTest, ListsCentreTheirMarkedLines) {
  constexpr std::string_view lines[] = {"left", "\x03mid", "\x03~hot~", "skipped?"};
  const auto list = MakeList<ListBytesFor(lines)>(lines);
  Clear('.', 0x17);
  // The width is 11 and the colour 2. Lines without the centring byte start at column 10 itself.
  WriteListCentred(2, 10, list, 11, 2);
  EXPECT_EQ(Chars(2, 10, 5), "left.");
  EXPECT_EQ(Chars(3, 10, 8), "....mid.");  // (11 - 3) / 2 = 4
  EXPECT_EQ(Chars(4, 14, 3), "hot");
  // Background 2 with yellow, 14, in front: 0x2E.
  EXPECT_EQ(GetCellAttr(4, 14), 2 * 16 + 14);

  Clear('.', 0x17);
  // Starts at entry 1, counted from 0, and shows two entries from row 2 on, so row 4 keeps its
  // dots. Here the caller passes the hot and emphasis attributes itself.
  WriteListWindow(2, 10, list, 1, 2, 11, 0x4E, 0x4B);
  EXPECT_EQ(Chars(2, 14, 3), "mid");
  EXPECT_EQ(Chars(3, 14, 3), "hot");
  EXPECT_EQ(GetCellAttr(3, 14), 0x4E);
  EXPECT_EQ(Chars(4, 10, 8), "........");

  Clear('.', 0x17);
  // Five rows are asked for, but entry 3 is the last. Writing stops there and the rows below are
  // left as they were, not blanked.
  WriteListWindow(2, 10, list, 3, 5, 11, 0x4E, 0x4B);  // runs out of entries
  EXPECT_EQ(Chars(2, 10, 8), "skipped?");
  EXPECT_EQ(Chars(3, 10, 8), "........");
}

}  // namespace
