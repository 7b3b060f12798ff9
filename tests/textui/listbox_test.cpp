/*
 * Runs ListBox on a list of 15 names with scripted keys and clicks, and checks the code it
 * returns, the final ListPosition and the selections reported on the way. The hit regions decide
 * what a click does: inside the list's own region it works on the list, on another region it ends
 * the list with that region's code, and elsewhere with kNoMenuEntry.
 */
#include "textui/listbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filedialog_fixture.h"
#include "textui/buttons.h"
#include "textui/screen.h"

namespace {

using namespace textui;
using ui_test::Chars;

constexpr int kRow = 8;
constexpr int kCol = 30;
constexpr int kRegion = 3;
constexpr std::uint8_t kAttr = 0x70;
// The highlight is an exclusive or: 0x70 ^ kMask gives 0x1F, and applying the mask again brings
// back 0x70.
constexpr std::uint8_t kMask = 0x70 ^ 0x1F;

class ListBoxTest : public filedialog_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    FillCells(kRow, kCol, kListRows, 17, kAttr, ' ');
    for (int i = 0; i < 15; ++i) {
      entries.push_back("DIR" + std::to_string(i));
    }
    Buttons().HitRegions[kRegion] = Rect{kRow, kCol, kRow + kListRows - 1, kCol + 16};
    // The count has to reach past the list's own index, 3, for that region to be searched.
    Buttons().HitRegionCount = kRegion + 1;
  }

  // Paints the entries from pos.top first so that the screen agrees with the position handed over.
  // ListBox leaves the final position in pos.
  KeyCode Run(ListPosition& pos) {
    ListBoxView view{kRow, kCol, entries, kMask, kRegion, [&](int i) { selections.push_back(i); }};
    DrawListEntries(kRow, kCol, entries, pos.top);
    return ListBox(view, pos);
  }

  std::vector<std::string> entries;
  std::vector<int> selections;
};

TEST_F(ListBoxTest, KeysMoveTheSelectionWithinTheList) {
  // Each end is {selected, top}. Ten of 15 entries are visible, so top stops at 5. Page down
  // selects 10 although top is held at 5, and a second one stops at the last entry, 14. Page up
  // from the end goes to 0, not to 4.
  const struct {
    const char* name;
    std::vector<KeyCode> keys;
    ListPosition end;
  } cases[] = {
      {"down", {pc::kKeyDown, pc::kKeyDown}, {2, 0}},
      {"down past the tenth row scrolls", std::vector<KeyCode>(11, pc::kKeyDown), {11, 2}},
      {"end shows the last ten", {pc::kKeyEnd}, {14, 5}},
      {"end, home", {pc::kKeyEnd, pc::kKeyHome}, {0, 0}},
      {"page down", {pc::kKeyPgDn}, {10, 5}},
      {"page down twice", {pc::kKeyPgDn, pc::kKeyPgDn}, {14, 5}},
      {"up at the top", {pc::kKeyUp}, {0, 0}},
      {"end, page up", {pc::kKeyEnd, pc::kKeyPgUp}, {0, 0}},
      {"end, up", {pc::kKeyEnd, pc::kKeyUp}, {13, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (KeyCode k : c.keys) {
      input().Key(k);
    }
    // Tab is not a list key, so it ends the run and is returned.
    input().Key(pc::kKeyTab);
    ListPosition pos;
    EXPECT_EQ(Run(pos), pc::kKeyTab);
    EXPECT_EQ(pos.selected, c.end.selected);
    EXPECT_EQ(pos.top, c.end.top);
    EXPECT_EQ(Chars(kRow, kCol + 1, 13), ListEntryText(entries[c.end.top]));
  }
}

TEST_F(ListBoxTest, ShowsTheSelectionAndTheScrollBarOnlyWhileRunning) {
  std::uint8_t highlighted = 0;
  std::uint8_t arrow = 0;
  // The callback runs between the two keys, while ListBox is still active. After the return the
  // highlight and bar are gone.
  input().Key(pc::kKeyDown).Then([&] {
    highlighted = GetCellAttr(kRow + 1, kCol + 14);
    arrow = GetCellChar(kRow, kCol + kListBarOffset);
  });
  input().Key(pc::kKeyEsc);
  ListPosition pos;
  EXPECT_EQ(Run(pos), pc::kKeyEsc);
  EXPECT_EQ(highlighted, kAttr ^ kMask);
  EXPECT_EQ(arrow, 0x1E);
  EXPECT_EQ(GetCellAttr(kRow + 1, kCol + 14), kAttr);
  EXPECT_EQ(GetCellChar(kRow, kCol + kListBarOffset), ' ');
  // The starting selection, 0, is not reported, just the change to 1.
  EXPECT_EQ(selections, (std::vector<int>{1}));
}

TEST_F(ListBoxTest, AClickSelectsARowAndASecondClickTakesIt) {
  input().Mouse(kRow + 3, kCol + 4, LeftButton).Release();
  // The row is already selected, so this click counts as Enter and reports no new selection.
  input().Mouse(kRow + 3, kCol + 4, LeftButton).Release();
  ListPosition pos;
  EXPECT_EQ(Run(pos), pc::kKeyEnter);
  EXPECT_EQ(pos.selected, 3);
  EXPECT_EQ(selections, (std::vector<int>{3}));
}

TEST_F(ListBoxTest, ScrollBarArrowsMoveTheSelection) {
  // The lowest cell of the bar is the down arrow, which moves the selection from 0 to 1.
  input().Mouse(kRow + kListRows - 1, kCol + kListBarOffset, LeftButton).Release();
  input().Key(pc::kKeyEnter);
  ListPosition pos;
  EXPECT_EQ(Run(pos), pc::kKeyEnter);
  EXPECT_EQ(pos.selected, 1);
}

TEST_F(ListBoxTest, ClicksOutsideTheListEndIt) {
  Buttons().HitRegions[0] = Rect{3, 30, 3, 60};
  input().Mouse(3, 40, LeftButton);
  ListPosition pos;
  EXPECT_EQ(Run(pos), kHitRegionCode + 0);
  // No release is scripted, so the button is let go by hand before the next click.
  pc::SetMouseButtons(0);

  input().Mouse(22, 70, LeftButton);
  EXPECT_EQ(Run(pos), kNoMenuEntry);
  pc::SetMouseButtons(0);
}

TEST_F(ListBoxTest, AnEmptyListReturnsAtOnce) {
  entries.clear();
  ListPosition pos;
  // Nothing is queued here: the call has to return 0 without waiting for input.
  EXPECT_EQ(Run(pos), 0);
}

TEST(ListEntryText, LongNamesAreShortenedInTheMiddle) {
  EXPECT_EQ(ListEntryText("BUDGET.LDG"), "BUDGET.LDG   ");
  // Names fill 13 cells. A longer one keeps its first six characters and last four around three
  // dots: 6 + 3 + 4 = 13.
  EXPECT_EQ(ListEntryText("household2024.ldg"), "househ....ldg");
  EXPECT_EQ(ListEntryText("thirteen.char"), "thirteen.char");
}

}  // namespace
