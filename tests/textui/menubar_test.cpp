#include "textui/menubar.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "textui/frame.h"
#include "textui/screen.h"
#include "textui/ui_text.h"
#include "ui_fixture.h"

namespace {

using namespace textui;
using ui_test::Chars;

constexpr std::array<KeyCode, kMenuEntries> kEntryKeys{
    0x1E41, 0x264C, 0x314E, pc::kKeyF3, pc::kKeyF4, pc::kKeyF6, pc::kKeyF1, pc::kKeyF9, 0x1051};

// The menu bar on the program's screen.
class MenuBarTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    DrawScreen(Frame().WorkArea);
    InitMenuBar();
  }

  static int FaceRow(int entry) { return 4 + 2 * entry; }
  static bool Highlighted(int entry) { return GetCellAttr(FaceRow(entry), 2) == 0x74; }
  static std::string HelpRow() { return Chars(24, 2, 30); }
  static std::string HelpOf(int entry) {
    return std::string(ListItemView(MenuHelpLines, entry).substr(0, 30));
  }
};

TEST_F(MenuBarTest, EntriesAreBuiltPlacedAndDrawn) {
  EXPECT_EQ(Menu().count, kMenuEntries);
  EXPECT_EQ(Menu().width, 14);
  for (int i = 0; i < kMenuEntries; ++i) {
    SCOPED_TRACE(i);
    const ItemRec& item = Menu().items[static_cast<std::size_t>(i)];
    EXPECT_EQ(item.top, FaceRow(i));
    EXPECT_EQ(item.bottom, FaceRow(i) + 1);
    EXPECT_EQ(item.left, 2);
    EXPECT_EQ(item.right, 15);
    EXPECT_EQ(item.key, kEntryKeys[static_cast<std::size_t>(i)]);
    EXPECT_EQ(item.bgAttr, 0x4C);
    EXPECT_EQ(item.style, 1);  // on solid blocks with a bright foreground
    EXPECT_EQ(GetCellAttr(FaceRow(i), 14), i == 0 ? 0x74 : 0x30);
    // The shadow of style 1: upper half block in the right column, lower
    // half blocks under the face, in the background's foreground colour.
    EXPECT_EQ(GetCellChar(FaceRow(i), 15), 0xDF);
    EXPECT_EQ(GetCellAttr(FaceRow(i), 15), 0x4C);
    EXPECT_EQ(GetCellChar(FaceRow(i) + 1, 3), 0xDC);
    EXPECT_EQ(GetCellChar(FaceRow(i) + 1, 2), 0xDB);
  }
  // Captions centred in the 13-column face, the hot key coloured.
  EXPECT_EQ(Chars(4, 2, 13), "   Assets    ");
  EXPECT_EQ(GetCellAttr(4, 5), 0x7F);
  EXPECT_EQ(Chars(10, 2, 13), "  F3  Load   ");
  EXPECT_EQ(GetCellAttr(10, 4), 0x3E);
  EXPECT_EQ(GetCellAttr(10, 5), 0x3E);
  EXPECT_EQ(GetCellAttr(10, 6), 0x30);
  EXPECT_EQ(HelpRow(), HelpOf(0));
}

TEST_F(MenuBarTest, EntryByKeyAndByClick) {
  for (int i = 0; i < kMenuEntries; ++i) {
    EXPECT_EQ(MenuItemAt(kEntryKeys[static_cast<std::size_t>(i)], 0, 0), i);
  }
  EXPECT_EQ(MenuItemAt(0x1E61, 0, 0), -1);  // the caller upper-cases the character
  EXPECT_EQ(MenuItemAt(pc::kKeyEsc, 2, 4), -1);

  struct Click {
    int col, row, entry;
  };
  const Click clicks[] = {
      {2, 4, 0},   {14, 4, 0}, {15, 5, 0},  // the shadow cells belong to the entry
      {2, 5, 0},   {15, 6, 1}, {2, 20, 8}, {15, 21, 8},
      {16, 4, -1}, {1, 4, -1}, {2, 3, -1}, {2, 22, -1},
  };
  for (const Click& c : clicks) {
    EXPECT_EQ(MenuItemAt(LeftButton, c.col, c.row), c.entry) << c.col << "," << c.row;
  }
  // Only the button states 0 to 3 are clicks. A key read with Ctrl and Alt held
  // (bit 15 set) is a key, whatever entry lies under the pointer.
  EXPECT_EQ(MenuItemAt(0, 2, 6), 1);
  EXPECT_EQ(MenuItemAt(3, 2, 6), 1);
  EXPECT_EQ(MenuItemAt(0x9E00, 2, 6), -1);
  EXPECT_EQ(MenuItemAt(0xFFFF, 2, 6), -1);
}

TEST_F(MenuBarTest, MovementWrapsAround) {
  struct Step {
    KeyCode key;
    int current;
  };
  const Step steps[] = {
      {pc::kKeyUp, 8},   {pc::kKeyDown, 0}, {pc::kKeyDown, 1}, {pc::kKeyEnd, 8},
      {pc::kKeyDown, 0}, {pc::kKeyHome, 0}, {pc::kKeyEsc, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(MenuHandleInput(s.key, 0, 0), kMenuNothing);
    EXPECT_EQ(Menu().MenuCurrent, s.current);
    EXPECT_EQ(Menu().MenuPrevious, s.current);
    for (int i = 0; i < kMenuEntries; ++i) {
      EXPECT_EQ(Highlighted(i), i == s.current) << "entry " << i;
    }
    EXPECT_EQ(HelpRow(), HelpOf(s.current));
  }
}

TEST_F(MenuBarTest, ChoosingAnEntryPressesIt) {
  ui_test::ScriptedInput script;
  int pressedFace = 0;
  // While the press is held, the face has moved one column right.
  script.Then([&] { pressedFace = GetCellAttr(FaceRow(1), 3); });

  const std::uint32_t start = TicksNow();
  EXPECT_EQ(MenuHandleInput(0x264C, 0, 0), kMenuChosen + 1);
  EXPECT_EQ(pressedFace, 0x3F);
  EXPECT_GE(TicksNow() - start, 4u);
  EXPECT_EQ(Menu().MenuCurrent, 1);
  EXPECT_TRUE(Highlighted(1));
  EXPECT_FALSE(Highlighted(0));
  EXPECT_EQ(GetCellChar(FaceRow(1), 15), 0xDF);  // the released look is whole again

  EXPECT_EQ(MenuHandleInput(pc::kKeyEnter, 0, 0), kMenuChosen + 1);
  EXPECT_EQ(MenuHandleInput(LeftButton, 15, FaceRow(6) + 1), kMenuChosen + 6);
  EXPECT_TRUE(Highlighted(6));
  EXPECT_EQ(HelpRow(), HelpOf(6));
}

TEST_F(MenuBarTest, SetCurrentMovesTheHighlightOnly) {
  ShowHelpLine("unchanged");
  MenuSetCurrent(3);
  EXPECT_EQ(Menu().MenuCurrent, 3);
  EXPECT_TRUE(Highlighted(3));
  EXPECT_FALSE(Highlighted(0));
  EXPECT_EQ(Chars(24, 2, 9), "unchanged");
  MenuSetCurrent(9);  // no such entry
  EXPECT_EQ(Menu().MenuCurrent, 3);
  ShowMenuHelp();
  EXPECT_EQ(HelpRow(), HelpOf(3));
}

}  // namespace
