/*
 * Checks a vertical scroll bar from its layout to its mouse handling. InitScrollBar fixes the
 * geometry, DrawScrollBar paints it and SetScrollBar turns a position into a thumb row.
 * ScrollBarClick acts on the mouse state that WaitInput polled last, so a click must be polled
 * before it is called. It answers arrows and track with key codes, and follows a held thumb until
 * release.
 */
#include "textui/scrollbar.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "textui/input.h"
#include "textui/screen.h"
#include "ui_fixture.h"

namespace {

using namespace textui;
using ui_test::Chars;
using ui_test::ScriptedInput;

constexpr int kCol = 40;

// A bar over rows 5..14 of column 40: arrows on 5 and 14, track 6..13.
class ScrollBarTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Painted before the bar is set up, because the bar takes over the attribute it finds on the
    // screen.
    ui_test::Clear(' ', 0x70);
    InitScrollBar(5, kCol, 10, bar);
    ResetScrollBar(bar);
    DrawScrollBar(bar);
  }

  // Reads the bar from top to bottom: index 0 is the upper arrow, 1 to 8 are the track and 9 is
  // the lower arrow.
  std::string Column() {
    std::string out;
    for (int row = 5; row <= 14; ++row) {
      out.push_back(static_cast<char>(GetCellChar(row, kCol)));
    }
    return out;
  }

  // Presses the left button over (row, col) and polls it.
  void ClickAt(int row, int col) {
    ui_test::MouseAt(row, col, LeftButton);
    WaitInput(false, false);
  }

  ScrollBarRec bar;
};

TEST_F(ScrollBarTest, GeometryAndLook) {
  EXPECT_EQ(bar.top, 6);
  EXPECT_EQ(bar.bottom, 13);
  EXPECT_EQ(bar.track, 8);
  EXPECT_EQ(bar.col2, kCol);
  EXPECT_EQ(bar.bgAttr, 0x70);
  EXPECT_EQ(Column(), "\x1E\xB2\xB0\xB0\xB0\xB0\xB0\xB0\xB0\x1F");
  EXPECT_EQ(GetCellAttr(6, kCol), 0x70);  // drawn in the colours already there

  EraseScrollBar(bar);
  EXPECT_EQ(Column(), std::string(10, ' '));
}

TEST_F(ScrollBarTest, ThumbShowsThePosition) {
  struct Case {
    int pos, count, thumb;
  };
  // The last position, 9 of 10, reaches the last track row, and positions beyond the count stop
  // there too. An empty list keeps the thumb at the top.
  const Case cases[] = {{0, 10, 6}, {9, 10, 13}, {5, 10, 10}, {100, 10, 13}, {0, 0, 6}};
  for (const Case& c : cases) {
    SetScrollBar(c.pos, c.count, bar);
    EXPECT_EQ(bar.thumb, c.thumb) << c.pos << " of " << c.count;
    // Counting thumbs over the whole bar shows that the old one is wiped when it moves.
    int thumbs = 0;
    for (char ch : Column()) {
      thumbs += ch == '\xB2';
    }
    EXPECT_EQ(thumbs, 1);
    EXPECT_EQ(GetCellChar(c.thumb, kCol), 0xB2);
  }
}

TEST_F(ScrollBarTest, BarWithoutTrackGetsNoThumb) {
  ScrollBarRec shortBar;
  // Two rows are used up by the arrows. A thumb of -1 means there is none, and SetScrollBar must
  // not overwrite an arrow.
  InitScrollBar(20, 10, 2, shortBar);
  DrawScrollBar(shortBar);
  SetScrollBar(3, 10, shortBar);
  EXPECT_EQ(shortBar.track, 0);
  EXPECT_EQ(shortBar.thumb, -1);
  EXPECT_EQ(Chars(20, 10, 1), "\x1E");
  EXPECT_EQ(Chars(21, 10, 1), "\x1F");
}

TEST_F(ScrollBarTest, ClicksBecomeKeys) {
  SetScrollBar(4, 10, bar);  // thumb on row 9
  struct Case {
    int row, col, result;
  };
  const Case cases[] = {
      {5, kCol, pc::kKeyUp},    {14, kCol, pc::kKeyDown}, {7, kCol, pc::kKeyPgUp},
      {12, kCol, pc::kKeyPgDn}, {7, kCol + 1, 0},
  };
  for (const Case& c : cases) {
    ClickAt(c.row, c.col);
    int pos = 4;
    const std::uint32_t start = TicksNow();
    EXPECT_EQ(ScrollBarClick(pos, 10, bar), c.result) << c.row << "," << c.col;
    // A step leaves pos as it was; the returned key tells the caller which move to make.
    EXPECT_EQ(pos, 4);
    // A step waits the repeat delay while the button is held.
    EXPECT_EQ(TicksNow() - start, c.result != 0 ? 4u : 0u);
  }
}

TEST_F(ScrollBarTest, ClickOnTheThumbWithoutMovingKeepsThePosition) {
  SetScrollBar(4, 10, bar);
  ClickAt(bar.thumb, kCol);
  ScriptedInput script;
  // The call keeps polling while the button is down, so the script has to end in a release.
  script.Pause(2).Release();
  int pos = 4;
  EXPECT_EQ(ScrollBarClick(pos, 10, bar), kTrackClick);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(bar.thumb, 9);
  EXPECT_FALSE(Input().MouseShown);
}

TEST_F(ScrollBarTest, DraggingTheThumbSetsThePosition) {
  ClickAt(bar.thumb, kCol);
  ScriptedInput script;
  script.Mouse(8, kCol, LeftButton)
      .Mouse(16, kCol, LeftButton)  // below the track: the thumb stays
      .Mouse(11, kCol, LeftButton)
      .Release();
  int pos = 0;
  EXPECT_EQ(ScrollBarClick(pos, 10, bar), kTrackClick);
  EXPECT_EQ(bar.thumb, 11);
  // The way back from row to position scales by count + 1 over the track length: 5 * 11 / 8 =
  // 6.875, which rounds to 7.
  EXPECT_EQ(pos, RoundDiv((11 - 6) * 11, 8));
  EXPECT_EQ(Column(), "\x1E\xB0\xB0\xB0\xB0\xB0\xB2\xB0\xB0\x1F");
  EXPECT_FALSE(Input().MouseShown);
}

TEST(RoundDivTest, RoundsHalfUp) {
  EXPECT_EQ(RoundDiv(72, 11), 7);
  EXPECT_EQ(RoundDiv(7, 2), 4);
  // A zero divisor yields 0 and does not fault.
  EXPECT_EQ(RoundDiv(5, 0), 0);
}

}  // namespace
