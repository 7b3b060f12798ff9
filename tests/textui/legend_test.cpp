/*
 * Checks the line of key hints on the bottom row and the mouse clicks on it. InitLegends measures
 * the legends, DrawKeyLegend paints one and fills the hit table, and LegendKeyAt looks up the
 * mouse cell there, so a lookup needs a legend drawn before it.
 */
#include "textui/legend.h"

#include <gtest/gtest.h>

#include "textui/screen.h"
#include "ui_fixture.h"

namespace {

using namespace textui;
using ui_test::Chars;

class LegendTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    // The override replaces the base version, so the emulated machine has to be set up by an
    // explicit call.
    UiTest::SetUp();
    InitLegends();
  }
};

TEST_F(LegendTest, LegendsAreMeasured) {
  EXPECT_TRUE(Legends().IntroMode);
  // The lengths of the texts without the gaps: 9 + 7 + 8 + 19 = 43. The index counts from 0, so 3
  // means four entries.
  EXPECT_EQ(Legends().LegendViewPrint.totalLength, 43);
  EXPECT_EQ(Legends().LegendViewPrint.lastIndex, 3);
  EXPECT_EQ(Legends().LegendView.totalLength, 35);
  EXPECT_EQ(Legends().LegendView.lastIndex, 2);
  EXPECT_EQ(Legends().LegendFiles.totalLength, 71);
  EXPECT_EQ(Legends().LegendFiles.lastIndex, 4);
}

TEST_F(LegendTest, DrawnOnTheBottomRowWithAHitTable) {
  ui_test::Clear('.', 0x17);
  DrawKeyLegend(Legends().LegendViewPrint);
  // x starts at (80 - 43) / 2 - 3 + 1 = 16, entries two columns apart.
  EXPECT_EQ(Chars(25, 1, 80), std::string(15, ' ') +
                                  "\x19\x18 Scroll  F1 Help  F5 Print  ESC Back to Program" +
                                  std::string(16, ' '));
  EXPECT_EQ(GetCellAttr(25, 15), 0x07);
  EXPECT_EQ(GetCellAttr(25, 16), 0x0E);  // key name and its blank in yellow
  EXPECT_EQ(GetCellAttr(25, 18), 0x0E);
  EXPECT_EQ(GetCellAttr(25, 19), 0x0C);
  EXPECT_EQ(GetCellAttr(25, 25), 0x07);
  EXPECT_EQ(GetCellAttr(25, 46), 0x0E);
  EXPECT_EQ(GetCellAttr(25, 49), 0x0E);
  EXPECT_EQ(GetCellAttr(25, 50), 0x0C);
  EXPECT_EQ(Chars(24, 1, 3), "...");

  struct Hit {
    int col;
    KeyCode key;
  };
  // A hit range takes in one column on either side of its entry. F1 Help is drawn in 27 to 33 and
  // answers from 26 to 34, where the range of F5 follows directly.
  const Hit hits[] = {
      {15, 0},           {20, 0},  // the arrows name no key
      {26, pc::kKeyF1},  {34, pc::kKeyF1},  {35, pc::kKeyF5}, {44, pc::kKeyF5},
      {45, pc::kKeyEsc}, {65, pc::kKeyEsc}, {66, 0},          {14, 0},
  };
  for (const Hit& h : hits) {
    Input().MouseRow = 25;
    Input().MouseCol = static_cast<std::int16_t>(h.col);
    EXPECT_EQ(LegendKeyAt(), h.key) << "column " << h.col;
  }
  Input().MouseRow = 24;
  Input().MouseCol = 30;
  EXPECT_EQ(LegendKeyAt(), 0);
}

TEST_F(LegendTest, FileLegendKeysOnlyForFunctionKeys) {
  DrawKeyLegend(Legends().LegendFiles);
  int keyed = 0;
  for (const LegendHit& hit : Legends().hits) {
    keyed += hit.key != 0;
  }
  // Of the five entries just the first yields a key. The slot after the last entry, index 5, stays
  // unused with column 0.
  EXPECT_EQ(keyed, 1);
  EXPECT_EQ(Legends().hits[0].key, pc::kKeyF1);
  EXPECT_EQ(Legends().hits[5].firstCol, 0);
}

}  // namespace
