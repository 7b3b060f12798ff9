/*
 * Calls the drawing routines on the emulated text screen and reads the result back cell by cell,
 * character and attribute apart, with rows and columns counted from 1. Tests on FrameTest first
 * fill or draw a known background, so that a cell the routine should leave alone can be told from
 * one it wrote. The title and rectangle tests work on plain values and need no screen.
 */
#include "textui/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/machine.h"
#include "textui/screen.h"
#include "textui/ui_text.h"
#include "ui_fixture.h"

namespace {

using namespace textui;
using ui_test::Chars;
using ui_test::Clear;

class FrameTest : public ui_test::UiTest {};

TEST_F(FrameTest, DesktopRows) {
  Clear();
  DrawDesktop();
  for (int row = 1; row <= 25; ++row) {
    // Four rows carry a lower half block in light red on black. The other 21 are full blocks in
    // red on red. Columns 1, 40 and 80 stand for the whole row.
    const bool line = row == 11 || row == 15 || row == 18 || row == 20;
    for (const int col : {1, 40, 80}) {
      EXPECT_EQ(GetCellChar(row, col), line ? 0xDC : 0xDB) << row;
      EXPECT_EQ(GetCellAttr(row, col), line ? 0x0C : 0x44) << row;
    }
  }
}

TEST_F(FrameTest, ScreenWithWorkPanelAndTitleLine) {
  // The order is top, left, bottom, right: rows 2 to 24 and columns 17 to 79.
  const Rect area{2, 17, 24, 79};
  DrawScreen(area);
  struct Cell {
    int row, col;
    std::uint8_t ch, attr;
  };
  const Cell cells[] = {
      {2, 16, 0xDB, 0x4C},   // left of the panel: the solid fill of rows 2..23
      {24, 16, 0xDB, 0x44},  // row 24: the desktop
      {2, 17, 0xDE, 0x0B},   // left edge
      {2, 18, 0xDF, 0x3B},   // top edge
      {3, 18, ' ', 0x30},    // inside
      {22, 78, ' ', 0x30},
      {23, 18, 0xDC, 0x38},  // bottom edge, one row above the rectangle's bottom
      {23, 17, 0xDE, 0x0B},
      {2, 79, 0xDD, 0x08},  // right edge
      {23, 79, 0xDD, 0x08},
      {24, 40, 0xDB, 0x44},  // the bottom row of the rectangle is not touched
      {1, 2, 'V', 0x4B},
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(GetCellChar(c.row, c.col), c.ch) << c.row << "," << c.col;
    EXPECT_EQ(GetCellAttr(c.row, c.col), c.attr) << c.row << "," << c.col;
  }
  EXPECT_EQ(Chars(1, 2, 7), "Vistrel");
  const ShortStr title = AboutTitle();
  // An empty title would make the comparison below match zero characters and prove nothing, so
  // stop here.
  ASSERT_FALSE(title.empty());
  // The title is right-aligned to end in column 79: one of 13 characters starts at 80 - 13 = 67.
  // Column 80 keeps the solid fill.
  EXPECT_EQ(Chars(1, 80 - static_cast<int>(title.size()), static_cast<int>(title.size())),
            title.str());
  EXPECT_EQ(GetCellAttr(1, 79), 0x4B);
  EXPECT_EQ(GetCellChar(1, 80), 0xDB);
}

TEST_F(FrameTest, WindowEdges) {
  Clear('.', 0x1E);
  // Row, column, height, width, colour: the body covers rows 5 to 10 (5 + 6 - 1) and columns 10 to
  // 29 (10 + 20 - 1), with half blocks in rows 4 and 11. Colour 7 becomes the background of the
  // inner cells, 0x70.
  DrawWindow(5, 10, 6, 20, 7);
  struct Cell {
    int row, col;
    std::uint8_t ch, attr;
  };
  const Cell cells[] = {
      {4, 10, 0xDF, 0x0E},  {4, 29, 0xDF, 0x0E},  // half blocks above keep the foreground
      {4, 30, '.', 0x1E},   {5, 10, 0xDE, 0x0F},  {5, 11, 0xDF, 0x7F},  {5, 28, 0xDF, 0x7F},
      {5, 29, 0xDD, 0x08},  {6, 11, ' ', 0x70},   {9, 28, ' ', 0x70},   {10, 10, 0xDE, 0x0F},
      {10, 11, 0xDC, 0x78}, {10, 29, 0xDD, 0x08}, {11, 10, 0xDC, 0x0E}, {11, 29, 0xDC, 0x0E},
      {12, 10, '.', 0x1E},
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(GetCellChar(c.row, c.col), c.ch) << c.row << "," << c.col;
    EXPECT_EQ(GetCellAttr(c.row, c.col), c.attr) << c.row << "," << c.col;
  }
}

TEST_F(FrameTest, HelpLineSplitsAtTheLastBlankThatFits) {
  // 148 characters: the split is at the last blank at or before column 80.
  const std::string_view text = ListItemView(MenuHelpLines, 1);
  ASSERT_EQ(text.size(), 148u);
  // The index of the blank is also the length of the first part. Text starts in column 2, so the
  // largest index, 79, just fills columns 2 to 80. The blank itself is dropped.
  const std::size_t split = text.substr(0, 80).rfind(' ');
  Clear();
  ShowHelpLine(text);
  EXPECT_EQ(Chars(24, 1, 1), " ");
  EXPECT_EQ(Chars(24, 2, static_cast<int>(split)), text.substr(0, split));
  const std::string_view rest = text.substr(split + 1);
  EXPECT_EQ(Chars(25, 2, static_cast<int>(rest.size())), rest);
  EXPECT_EQ(GetCellAttr(24, 80), 0x0C);
  EXPECT_EQ(GetCellAttr(25, 1), 0x0C);

  // The shorter text needs one row, so row 25 has to be blanked or the end of the previous help
  // would remain.
  ShowHelpLine("Short help.");
  EXPECT_EQ(Chars(24, 1, 13), " Short help. ");
  EXPECT_EQ(Chars(25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Chars(23, 1, 3), "...");
}

TEST_F(FrameTest, HelpLineWithoutBlanksStaysInsideTheScreen) {
  // A marker in the first byte after the 4000 bytes of the page (80 x 25 cells of two bytes).
  // Writing past the end of row 25 would change it.
  pc::Poke(0xB800, 80 * 25 * 2, 0xEE);
  const std::string text(200, 'x');
  ShowHelpLine(text);
  EXPECT_EQ(Chars(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Chars(25, 2, 79), std::string(79, 'x'));
  EXPECT_EQ(pc::Peek(0xB800, 80 * 25 * 2), 0xEE);
}

TEST(AboutTitleTest, LineBeforeTheVersion) {
  // Some literals are split because a hex escape takes in every hex digit that follows: "\x02Calc"
  // would read the C and the a as part of the number.
  constexpr std::string_view about[] = {"",
                                        "\x03~Ledgerly~ \x02"
                                        "Calc\x02",
                                        "\x03Version 2.00",
                                        "\x03"
                                        "Another version line"};
  const auto list = MakeList<ListBytesFor(about)>(about);
  EXPECT_EQ(AboutTitleOf(list).str(), "Ledgerly Calc");

  // With the version in the first line there is no line before it, so the title is empty, as it is
  // when no line names a version.
  constexpr std::string_view first[] = {"\x03Version 2.00", "after"};
  EXPECT_EQ(AboutTitleOf(MakeList<ListBytesFor(first)>(first)).str(), "");
  constexpr std::string_view none[] = {"a", "b"};
  EXPECT_EQ(AboutTitleOf(MakeList<ListBytesFor(none)>(none)).str(), "");
}

TEST(RectContainsTest, Inclusive) {
  const Rect r{2, 17, 24, 79};
  // The column comes first here, while Rect lists its row first. Both corners belong to the
  // rectangle.
  EXPECT_TRUE(RectContains(17, 2, r));
  EXPECT_TRUE(RectContains(79, 24, r));
  EXPECT_FALSE(RectContains(16, 10, r));
  EXPECT_FALSE(RectContains(40, 25, r));
}

}  // namespace
