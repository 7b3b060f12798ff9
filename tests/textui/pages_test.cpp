/*
 * Numbered lines are paged through a window by scripted keys and clicks, and the position is read
 * back from the screen, not from the pager's own state. ShowTextPages blocks until something
 * leaves it, so the input is queued first and has to end with a key or click that does. The text
 * stays on the screen afterwards, which lets tests check the final page after the call.
 */
#include "textui/pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts_fixture.h"
#include "textui/legend.h"
#include "textui/screen.h"
#include "textui/texts.h"
#include "ui_fixture.h"

namespace {

using namespace textui;
using ui_test::Chars;
using ui_test::ScriptedInput;

// The start-up window: 19 rows by 48 columns centred on the screen, its
// text on rows 5 to 20 from column 19.
constexpr Rect kStartUpRect{4, 17, 22, 64};
constexpr int kFirstTextRow = 5;
// Rows 5 to 20 give 16 lines a page, the step of PgUp and PgDn.
constexpr int kLastTextRow = 20;
constexpr int kTextCol = 19;

std::vector<std::uint8_t> NumberedLines(int count) {
  return texts_test::ListOf(texts_test::Numbered(count, 0, 2, "L"));
}

class ShowTextPagesTest : public ui_test::UiTest {
 protected:
  // The number of the line shown on the first text row.
  static int FirstShown() { return std::stoi(Chars(kFirstTextRow, kTextCol + 1, 2)); }

  // Presses the keys one after another and notes the first line shown
  // before each of them.
  std::vector<int> Browse(StringList list, const std::vector<KeyCode>& keys) {
    std::vector<int> seen;
    ScriptedInput input;
    for (const KeyCode key : keys) {
      // The position is noted before the key is pushed, so entry n shows the effect of the n keys
      // before it. The key is captured by value because the step runs after the loop has ended.
      input.Then([&seen, key] {
        seen.push_back(FirstShown());
        pc::PushKey(key);
      });
    }
    ShowTextPages(list, kStartUpRect, 3);
    return seen;
  }
};

TEST_F(ShowTextPagesTest, KeysPageThroughWithoutPassingTheLastPage) {
  const std::vector<std::uint8_t> list =
      NumberedLines(75);  // 16 rows a page: the last starts at 59
  const std::vector<KeyCode> keys = {pc::kKeyPgDn, pc::kKeyPgDn, pc::kKeyPgDn, pc::kKeyPgDn,
                                     pc::kKeyPgDn, pc::kKeyUp,   pc::kKeyHome, pc::kKeyUp,
                                     pc::kKeyEnd,  pc::kKeyDown, pc::kKeyPgUp, pc::kKeyDown,
                                     pc::kKeyEsc};
  // Five PgDn would reach 80, but the start stops at 75 - 16 = 59. Up gives 58, Home 0, and Up at
  // the top changes nothing; after End, PgUp goes back to 59 - 16 = 43.
  const std::vector<int> expected = {0, 16, 32, 48, 59, 59, 58, 0, 0, 59, 59, 43, 44};
  EXPECT_EQ(Browse(list, keys), expected);
  EXPECT_EQ(Chars(kLastTextRow, kTextCol, 3), "L59");  // the screen as left: lines 44 .. 59
  EXPECT_EQ(GetCellAttr(kFirstTextRow, kTextCol), 0x30);
}

TEST_F(ShowTextPagesTest, EndShowsTheLastLineAtTheBottom) {
  Browse(NumberedLines(75), {pc::kKeyEnd, pc::kKeyEsc});
  EXPECT_EQ(Chars(kFirstTextRow, kTextCol, 3), "L59");
  EXPECT_EQ(Chars(kLastTextRow, kTextCol, 3), "L74");
}

TEST_F(ShowTextPagesTest, AShortTextStaysOnItsOnlyPage) {
  const std::vector<int> seen =
      Browse(NumberedLines(10), {pc::kKeyEnd, pc::kKeyPgDn, pc::kKeyDown, pc::kKeyEsc});
  // Ten lines fit in 16 rows, so the last start is 0 and not 10 - 16 = -6.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Chars(kFirstTextRow + 10, kTextCol, 3), "   ");
}

TEST_F(ShowTextPagesTest, IntroModeLeftClickPagesDownSpaceAndRightButtonLeave) {
  Legends().IntroMode = true;
  const std::vector<std::uint8_t> list = NumberedLines(75);
  std::vector<int> seen;
  {
    ScriptedInput input;
    input.Mouse(10, 30, LeftButton).Release();
    input.Then([&] {
      seen.push_back(FirstShown());
      pc::PushKey(pc::kKeySpace);
    });
    ShowTextPages(list, kStartUpRect, 3);
  }
  EXPECT_EQ(seen, std::vector<int>{16});
  {
    ScriptedInput input;
    input.Mouse(10, 30, RightButton).Release();
    // A new call starts again at the first line, although the previous one left at 16.
    ShowTextPages(list, kStartUpRect, 3);
  }
  EXPECT_EQ(FirstShown(), 0);
}

TEST_F(ShowTextPagesTest, OutsideIntroModeOnlyEscLeaves) {
  const std::vector<int> seen =
      Browse(NumberedLines(75), {pc::kKeySpace, pc::kKeyPgDn, pc::kKeyEsc});
  // The second 0 shows that Space neither left nor paged; PgDn after it still works.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 16}));
}

TEST_F(ShowTextPagesTest, TheStartUpPagesAreCentredInTheWindow) {
  Legends().IntroMode = true;
  ScriptedInput input;
  input.Key(pc::kKeySpace);
  ShowTextPages(TitlePage, kStartUpRect, 3);
  // "PRESS SPACE OR RIGHT MOUSE BUTTON" (33 characters) centred in 45 columns.
  EXPECT_EQ(Chars(kFirstTextRow + 13, kTextCol + 6, 33), "PRESS SPACE OR RIGHT MOUSE BUTTON");
  EXPECT_EQ(GetCellAttr(kFirstTextRow + 1, kTextCol + 19), 0x3E);  // "VISTREL" highlighted
}

}  // namespace
