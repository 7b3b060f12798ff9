/*
 * Runs the text-screen routines on a simulated PC and checks what lands in its video memory and
 * BIOS data area. Most checks go through GetCellChar, GetCellAttr and Chars, which take rows and
 * columns counted from 1; a few read raw bytes with pc::Peek to pin down segment, offset and
 * buffer limits. Tests usually call Clear first, because the dots and the attribute it leaves show
 * which cells a routine touched. Screen() is shared state that the drawing routines rely on for
 * segment and size, so InitTextScreen has to run before drawing.
 */
#include "textui/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "ui_fixture.h"

namespace {

using namespace textui;
using ui_test::Chars;
using ui_test::Clear;

class ScreenTest : public ui_test::UiTest {};

// One start-up situation and the Screen() fields InitTextScreen must derive from it. modeAfter is
// the mode byte in the BIOS data area afterwards, which reveals whether detection switched modes.
struct DetectCase {
  const char* name;
  pc::Adapter adapter;
  int startMode;  // -1: the mode of power-on
  int rowsByte;   // -1: as the BIOS left it
  std::uint16_t segment;
  int rows;
  bool snow;
  int modeAfter;
};

TEST_F(ScreenTest, DetectsTheTextScreen) {
  const DetectCase cases[] = {
      {"vga colour", pc::Adapter::Vga, -1, -1, 0xB800, 25, false, 3},
      {"plain cga keeps the retrace wait", pc::Adapter::Cga, -1, -1, 0xB800, 25, true, 3},
      {"monochrome", pc::Adapter::Mda, -1, -1, 0xB000, 25, false, 7},
      {"40 columns switched to mode 3", pc::Adapter::Vga, 1, -1, 0xB800, 25, false, 3},
      {"rows byte 0 means 25", pc::Adapter::Ega, -1, 0, 0xB800, 25, false, 3},
      {"rows byte 42 means 43", pc::Adapter::Ega, -1, 42, 0xB800, 43, false, 3},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh machine and a reset Screen() keep one adapter's results from leaking into the next
    // case.
    pc::Reset({.adapter = c.adapter});
    ResetScreen();
    if (c.startMode >= 0) {
      pc::Regs regs;
      // A mode number this small leaves AH at 0, the video BIOS function that sets the mode in AL.
      // Start mode 1 therefore puts the machine in a 40-column mode.
      regs.ax = static_cast<std::uint16_t>(c.startMode);
      pc::Interrupt(0x10, regs);
    }
    if (c.rowsByte >= 0) {
      // The byte holds the row count minus one, so 42 gives 43 rows, while 0 is read as 25 rows
      // and not as 1.
      pc::Poke(pc::kBiosDataSeg, pc::kBdaRowsMinusOne, static_cast<std::uint8_t>(c.rowsByte));
    }
    InitTextScreen();
    EXPECT_EQ(Screen().VideoSegment, c.segment);
    EXPECT_EQ(Screen().ScreenRows, c.rows);
    EXPECT_EQ(Screen().ScreenCols, 80);
    EXPECT_EQ(Screen().SnowCheck, c.snow);
    EXPECT_EQ(pc::Peek(pc::kBiosDataSeg, pc::kBdaVideoMode), c.modeAfter);
  }
}

TEST_F(ScreenTest, MonochromeCellsGoToSegmentB000) {
  Start({.adapter = pc::Adapter::Mda});
  WriteStrAttr(2, 3, 0x70, "M");
  // Row 2, column 3 is 80 + 2 cells from the start at two bytes a cell, so offset 164 holds the
  // character and 165 the attribute.
  const std::uint16_t at = (80 + 2) * 2;
  EXPECT_EQ(pc::Peek(0xB000, at), 'M');
  EXPECT_EQ(pc::Peek(0xB000, at + 1), 0x70);

  // Rows the monochrome adapter does not have stay outside its 4 KiB.
  pc::Poke(0xB000, 0x1000, 0xEE);
  // Claiming 60 rows makes the fill ask for 60 * 80 * 2 = 9600 bytes, far more than the adapter's
  // 4096.
  Screen().ScreenRows = 60;
  FillCells(1, 1, 60, 80, 0x07, 'x');
  // The character byte of the last cell that fits, so the fill must run right up to the limit and
  // stop there.
  EXPECT_EQ(pc::Peek(0xB000, 0x0FFE), 'x');
  EXPECT_EQ(pc::Peek(0xB000, 0x1000), 0xEE);
}

// Every operation that takes an attribute leaves the attributes alone when
// given KeepAttr.
TEST_F(ScreenTest, KeepAttrWritesCharactersOnly) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    // False for the operations that handle attributes alone; with KeepAttr they have nothing left
    // to change.
    bool charsChange;
  };
  const Case cases[] = {
      {"WriteStrAttr", [] { WriteStrAttr(3, 2, KeepAttr, "abc"); }, true},
      {"WriteStrCentred", [] { WriteStrCentred(3, 1, 8, KeepAttr, "abc"); }, true},
      {"PutCharAttr", [] { PutCharAttr(3, 3, KeepAttr, 'x'); }, true},
      {"FillCells", [] { FillCells(2, 2, 3, 4, KeepAttr, 'x'); }, true},
      {"DrawBox frame", [] { DrawBox(2, 2, 4, 5, KeepAttr, KeepAttr, FrameSingle); }, true},
      {"PaintRect", [] { PaintRect(2, 2, 3, 4, KeepAttr); }, false},
      {"BlendPaintRect", [] { BlendPaintRect(2, 2, 3, 4, 0x0F, KeepAttr); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear('.', 0x17);
    PaintRect(3, 3, 1, 1, 0x2A);  // one cell of another colour must survive too
    c.draw();
    // The scan is larger than the drawn areas, so a stray attribute next to them is caught as
    // well.
    for (int row = 1; row <= 6; ++row) {
      for (int col = 1; col <= 10; ++col) {
        EXPECT_EQ(GetCellAttr(row, col), (row == 3 && col == 3) ? 0x2A : 0x17);
      }
    }
    // Columns 2 to 4 of row 3 lie in the path of all the drawing cases. DrawBox alters just column
    // 2 of them, its left side, since a KeepAttr fill skips the inside.
    EXPECT_EQ(Chars(3, 2, 3) != "...", c.charsChange);
  }
}

TEST_F(ScreenTest, DrawBoxShapes) {
  struct Case {
    const char* name;
    int height, width;
    // The margin of dots exposes a box drawn one column too wide, and the last string of the
    // visible boxes does the same for height.
    std::vector<std::string> picture;  // rows from (2, 2), one column of margin
  };
  const Case cases[] = {
      {"3 by 4", 3, 4, {"\xDA\xC4\xC4\xBF.", "\xB3  \xB3.", "\xC0\xC4\xC4\xD9.", "....."}},
      {"width 2: corners only", 3, 2, {"\xDA\xBF.", "\xB3\xB3.", "\xC0\xD9.", "..."}},
      {"height 2: top and bottom rows", 2, 4, {"\xDA\xC4\xC4\xBF.", "\xC0\xC4\xC4\xD9.", "....."}},
      {"height 0: nothing", 0, 4, {"....."}},
      {"width -1: nothing", 3, -1, {"....."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    DrawBox(2, 2, c.height, c.width, 0x1F, 0x70, FrameSingle);
    for (std::size_t r = 0; r < c.picture.size(); ++r) {
      EXPECT_EQ(Chars(2 + static_cast<int>(r), 2, static_cast<int>(c.picture[r].size())),
                c.picture[r]);
    }
    // Row 1 lies directly above the box and must stay untouched, also for zero and negative sizes.
    EXPECT_EQ(Chars(1, 1, 8), "........");
  }
  Clear();
  // The fifth argument colours the inside and the sixth the frame: (2, 2) is a corner, (3, 5) the
  // right side and (3, 3) an inside cell.
  DrawBox(2, 2, 3, 4, 0x1F, 0x70, FrameSingle);
  EXPECT_EQ(GetCellAttr(2, 2), 0x70);
  EXPECT_EQ(GetCellAttr(3, 5), 0x70);
  EXPECT_EQ(GetCellAttr(3, 3), 0x1F);
}

TEST_F(ScreenTest, DrawBoxWithKeepAttrFillLeavesTheInsideAlone) {
  Clear('.', 0x17);
  // A marked cell inside the box shows that a KeepAttr fill preserves characters too, where an
  // ordinary fill blanks them.
  PutCharAttr(4, 4, 0x4E, '*');
  DrawBox(2, 2, 5, 6, KeepAttr, 0x70, FrameSingle);
  EXPECT_EQ(Chars(4, 2, 6), "\xB3.*..\xB3");
  EXPECT_EQ(GetCellAttr(4, 4), 0x4E);
  EXPECT_EQ(GetCellAttr(4, 3), 0x17);
  EXPECT_EQ(GetCellAttr(4, 2), 0x70);
}

TEST_F(ScreenTest, ShadowedFrameDarkensRightAndBelow) {
  Clear('.', 0x17);
  DrawShadowedFrame(2, 2, 3, 4, 0x70, 0x78, FrameSingle, 1);
  // Right side: rows 3..5 of column 6; below: row 5, columns 3..6.
  for (int row = 1; row <= 6; ++row) {
    for (int col = 1; col <= 8; ++col) {
      // The shadow is the box moved one row down and one column right, less the box itself. Cells
      // (2, 6) and (5, 2) thus keep 0x17, and the corner (5, 6) belongs to both strips.
      const bool shadow = (col == 6 && row >= 3 && row <= 5) || (row == 5 && col >= 3 && col <= 6);
      const bool box = row >= 2 && row <= 4 && col >= 2 && col <= 5;
      if (shadow) {
        EXPECT_EQ(GetCellAttr(row, col), 0x08) << row << "," << col;
        EXPECT_EQ(GetCellChar(row, col), '.') << row << "," << col;
      } else if (!box) {
        EXPECT_EQ(GetCellAttr(row, col), 0x17) << row << "," << col;
      }
    }
  }
}

TEST_F(ScreenTest, AttributeOperations) {
  Clear('.', 0x17);
  // The first pass turns 0x17 into 0x68, and the same XOR again restores it. Cell (3, 4) is the
  // far corner of the 2 by 3 area.
  XorRect(2, 2, 2, 3, 0x7F);
  EXPECT_EQ(GetCellAttr(2, 2), 0x17 ^ 0x7F);
  XorRect(2, 2, 2, 3, 0x7F);
  EXPECT_EQ(GetCellAttr(2, 2), 0x17);
  EXPECT_EQ(GetCellAttr(3, 4), 0x17);

  // The fifth argument masks the old attribute and the sixth is merged in: 0x17 & 0xF0 is 0x10,
  // and with 0x08 that makes 0x18. The paint variant leaves characters alone.
  BlendPaintRect(2, 2, 1, 2, 0xF0, 0x08);
  EXPECT_EQ(GetCellAttr(2, 3), 0x18);
  EXPECT_EQ(GetCellChar(2, 3), '.');
  // Here the low half survives: 0x17 & 0x0F is 0x07, and with 0x40 that makes 0x47. Column 4 is
  // just past the two-column area and must not change.
  BlendFillRect(3, 2, 1, 2, 0x0F, 0x40, 0xDC);
  EXPECT_EQ(GetCellAttr(3, 3), 0x47);
  EXPECT_EQ(GetCellChar(3, 3), 0xDC);
  EXPECT_EQ(GetCellAttr(3, 4), 0x17);

  SetCellAttr(5, 5, KeepAttr);  // the single-cell setter has no KeepAttr test
  EXPECT_EQ(GetCellAttr(5, 5), KeepAttr);
}

TEST_F(ScreenTest, EmptyRectanglesAndStringsDrawNothing) {
  const std::function<void()> draws[] = {
      [] { FillCells(2, 2, 0, 3, 0x4F, 'x'); },
      [] { FillCells(2, 2, 3, -2, 0x4F, 'x'); },
      [] { PaintRect(2, 2, -1, 3, 0x4F); },
      [] { XorRect(2, 2, 3, 0, 0xFF); },
      [] { BlendFillRect(2, 2, 0, 0, 0, 0x4F, 'x'); },
      [] { BlendPaintRect(2, 2, 2, -5, 0, 0x4F); },
      [] { WriteStrAttr(2, 2, 0x4F, ""); },
  };
  for (const auto& draw : draws) {
    Clear('.', 0x17);
    draw();
    for (int row = 1; row <= 5; ++row) {
      EXPECT_EQ(Chars(row, 1, 8), "........");
      // Column 2 is where each of these calls would start drawing.
      EXPECT_EQ(GetCellAttr(row, 2), 0x17);
    }
  }
}

TEST_F(ScreenTest, WriteStrCentredStartColumn) {
  struct Case {
    int col1, col2;
    const char* text;
    int start;
  };
  // The start is (col1 + col2 - length + 1) / 2, rounded down: for 10, 20 and "abcd" that is 27 /
  // 2 = 13. Text wider than its range spills over on both sides, so 5, 6 and "abcd" starts at 4.
  const Case cases[] = {
      {1, 80, "abc", 39}, {1, 80, "ab", 40}, {10, 20, "abcd", 13}, {5, 6, "abcd", 4}};
  for (const Case& c : cases) {
    Clear();
    WriteStrCentred(2, c.col1, c.col2, 0x1E, c.text);
    EXPECT_EQ(Chars(2, c.start, 4).substr(0, std::string(c.text).size()), c.text);
    EXPECT_EQ(GetCellChar(2, c.start - 1), '.') << c.text;
    EXPECT_EQ(GetCellAttr(2, c.start), 0x1E);
  }
}

TEST_F(ScreenTest, StringsRunOnWithoutWrappingPastTheBuffer) {
  Clear();
  WriteStrAttr(3, 78, 0x1E, "abcde");  // no clipping: runs into the next row
  EXPECT_EQ(Chars(3, 78, 3), "abc");
  EXPECT_EQ(Chars(4, 1, 3), "de.");

  // Offset 4000 is the first byte after 25 rows, and the marker placed there shows any write past
  // the screen.
  const std::uint16_t end = 80 * 25 * 2;
  pc::Poke(0xB800, end, 0xEE);
  WriteStrAttr(25, 76, 0x1E, "0123456789");
  // Only columns 79 and 80 of the last row are left in the buffer, so the fill replaces the "34"
  // written just before and drops the rest.
  FillCells(25, 79, 3, 10, 0x1E, '#');
  EXPECT_EQ(Chars(25, 76, 5), "012##");
  EXPECT_EQ(pc::Peek(0xB800, end), 0xEE);
  WriteStrAttr(0, 1, 0x1E, "zz");  // row 0 lies before the buffer
  // Reading a cell outside the buffer gives 0.
  EXPECT_EQ(GetCellChar(0, 1), 0);
  EXPECT_EQ(Chars(1, 1, 2), "..");
}

TEST_F(ScreenTest, SaveAndRestoreRoundTrip) {
  Clear('.', 0x17);
  WriteStrAttr(3, 4, 0x4E, "abc");
  std::vector<std::uint8_t> saved(SaveRectSize(2, 3));
  SaveRect(3, 4, 2, 3, saved);
  // The header holds the width and then the height, followed by character and attribute pairs row
  // by row. RestoreRect takes the size from it, so callers pass just the new corner.
  EXPECT_EQ(saved[0], 3);
  EXPECT_EQ(saved[1], 2);
  EXPECT_EQ(saved[2], 'a');
  EXPECT_EQ(saved[3], 0x4E);

  Clear(' ', 0x07);
  RestoreRect(10, 20, saved);
  EXPECT_EQ(Chars(10, 20, 3), "abc");
  EXPECT_EQ(GetCellAttr(10, 21), 0x4E);
  // These dots are the saved second row, as the screen itself was cleared to spaces.
  EXPECT_EQ(Chars(11, 20, 3), "...");
  EXPECT_EQ(GetCellChar(10, 23), ' ');
  EXPECT_EQ(GetCellChar(12, 20), ' ');
}

TEST_F(ScreenTest, SaveRectSizeIsSixteenBit) {
  // Two header bytes plus two per cell: 2 + 19 * 39 * 2 = 1484. With no rows, just the header
  // remains.
  EXPECT_EQ(SaveRectSize(19, 39), 1484);
  EXPECT_EQ(SaveRectSize(25, 80), 4002);
  EXPECT_EQ(SaveRectSize(0, 5), 2);
}

// A buffer of 10 × 5 whose cell (r, c) holds the character 'a' + r and the
// attribute c.
std::vector<std::uint8_t> NumberedBuffer() {
  // Width first, then height, as SaveRect lays it out. A 'c' with attribute 3 on the screen thus
  // came from buffer cell (2, 3).
  std::vector<std::uint8_t> buffer{10, 5};
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 10; ++c) {
      buffer.push_back(static_cast<std::uint8_t>('a' + r));
      buffer.push_back(static_cast<std::uint8_t>(c));
    }
  }
  return buffer;
}

TEST_F(ScreenTest, RestoreRectClipsOnAllSides) {
  struct Case {
    const char* name;
    int row, col;
    int firstRow, lastRow, firstCol, lastCol;  // visible screen cells
    int skipRows, skipCols;                    // buffer cells stepped over
  };
  // At (-2, -3) the buffer's first three rows fall on screen rows -2 to 0 and its first four
  // columns on -3 to 0, so cell (3, 4) appears at (1, 1) and 2 rows of 6 columns remain.
  const Case cases[] = {
      {"at (0, 0)", 0, 0, 1, 4, 1, 9, 1, 1},
      {"above and left", -2, -3, 1, 2, 1, 6, 3, 4},
      {"bottom right", 23, 75, 23, 25, 75, 80, 0, 0},
      {"inside", 5, 5, 5, 9, 5, 14, 0, 0},
  };
  const std::vector<std::uint8_t> buffer = NumberedBuffer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear('.', 0x17);
    pc::Poke(0xB800, 80 * 25 * 2, 0xEE);
    RestoreRect(c.row, c.col, buffer);
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const bool inside =
            row >= c.firstRow && row <= c.lastRow && col >= c.firstCol && col <= c.lastCol;
        if (!inside) {
          // ASSERT ends the test at the first wrong cell, which avoids up to 2000 reports from one
          // misplaced copy.
          ASSERT_EQ(GetCellChar(row, col), '.') << row << "," << col;
          continue;
        }
        // Columns cut off on the right must still be stepped over in the buffer, or the following
        // rows would show the wrong letters.
        ASSERT_EQ(GetCellChar(row, col), 'a' + c.skipRows + (row - c.firstRow))
            << row << "," << col;
        ASSERT_EQ(GetCellAttr(row, col), c.skipCols + (col - c.firstCol)) << row << "," << col;
      }
    }
    EXPECT_EQ(pc::Peek(0xB800, 80 * 25 * 2), 0xEE);
  }
}

TEST_F(ScreenTest, RestoreRectIgnoresEmptyAndShortBuffers) {
  Clear('.', 0x17);
  RestoreRect(1, 1, std::vector<std::uint8_t>{0, 5});
  RestoreRect(1, 1, std::vector<std::uint8_t>{});
  RestoreRect(30, 1, NumberedBuffer());  // wholly below the screen
  EXPECT_EQ(Chars(1, 1, 10), "..........");
  // A buffer cut short restores only the cells it holds.
  std::vector<std::uint8_t> shortBuffer = NumberedBuffer();
  // The header and 12 cells: all ten of the first row and two of the second, though the header
  // still promises five rows.
  shortBuffer.resize(2 + 2 * 12);
  RestoreRect(1, 1, shortBuffer);
  EXPECT_EQ(Chars(1, 1, 11), "aaaaaaaaaa.");
  EXPECT_EQ(Chars(2, 1, 3), "bb.");
}

TEST_F(ScreenTest, CursorThroughTheVideoBios) {
  GotoRowCol(3, 10);
  // The BIOS stores the column before the row and counts both from 0, so (3, 10) becomes 9 and 2.
  EXPECT_EQ(pc::Peek(pc::kBiosDataSeg, pc::kBdaCursorPos), 9);
  EXPECT_EQ(pc::Peek(pc::kBiosDataSeg, pc::kBdaCursorPos + 1), 2);
  ParkCursor();
  // Column 79 of row 0 is the top right cell on an 80-column screen.
  EXPECT_EQ(pc::Peek(pc::kBiosDataSeg, pc::kBdaCursorPos), 79);
  EXPECT_EQ(pc::Peek(pc::kBiosDataSeg, pc::kBdaCursorPos + 1), 0);
  SetEditCursor(true);
  EXPECT_EQ(GetCursorShape(), 0x0307);
  SetEditCursor(false);
  EXPECT_EQ(GetCursorShape(), 0x0507);
}

}  // namespace
