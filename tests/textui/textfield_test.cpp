/*
 * Exercises the single-line editor, which takes over input until a key or click ends it. Each test
 * therefore queues its whole script, ending included, before calling Edit. The outcome comes back
 * in three places: the returned code says what ended the edit, the string holds the text, and the
 * screen shows the visible part. Insert mode lives in FieldEditors(), outside any one edit, so
 * tests that depend on it set it first.
 */
#include "textui/textfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "filedialog_fixture.h"

namespace {

using namespace textui;
using filedialog_test::CursorCell;
using ui_test::Chars;

constexpr int kRow = 5;
constexpr int kCol = 20;
constexpr std::string_view kLabel = "Name: ";
// The label's six characters fill columns 20 to 25, and the field starts right after them.
constexpr int kFieldCol = kCol + 6;
constexpr std::uint8_t kAttr = 0x4F;

class TextFieldTest : public filedialog_test::DialogTest {
 protected:
  // Field 0 of the caller: its row, label and field.
  void SetUp() override {
    DialogTest::SetUp();
    Buttons().HitRegions[0] = Rect{kRow, kCol, kRow, kCol + 30};
    // A second region on the next row plays the neighbouring field, which
    // ClicksElsewhereEndTheEdit clicks on.
    Buttons().HitRegions[1] = Rect{kRow + 1, kCol, kRow + 1, kCol + 30};
    Buttons().HitRegionCount = 2;
  }

  KeyCode Edit(std::string& text, int maxLen, int width) {
    // The last argument is the index of the field's own hit region, so a click on region 0 stays
    // in the edit and one on region 1 leaves it.
    return EditTextField(kLabel, text, kRow, kCol, kAttr, false, maxLen, width, 0);
  }
};

// Each case types its keys into a field, then Enter.
TEST_F(TextFieldTest, EditingKeys) {
  // maxLen limits the text and width the cells shown. The cursor needs a cell of its own after the
  // text, so seven letters in a width of 5 show "DEFG" and one filler. In a full buffer it stays
  // on the last character, which is why a fourth letter typed at maxLen 3 replaces the third and
  // gives "ABD". Moving right past the end adds spaces once something is typed there.
  const struct Case {
    const char* name;
    const char* text;
    int maxLen;
    int width;
    bool insert;
    std::vector<KeyCode> keys;
    const char* result;
    const char* shown;  // the field's cells afterwards, F9h as "."
  } cases[] = {
      {"typing scrolls", "", 20, 5, false, {'A', 'B', 'C', 'D', 'E', 'F', 'G'}, "ABCDEFG", "DEFG."},
      {"overwrite", "ABCDE", 10, 5, false, {'X', 'Y'}, "XYCDE", "XYCDE"},
      {"overwrite when full", "ABCDE", 5, 5, false, {pc::kKeyEnd, 'X'}, "ABCDX", "ABCDX"},
      {"insert when full beeps", "ABCDE", 5, 5, true, {'X'}, "ABCDE", "ABCDE"},
      {"insert", "ABCDE", 10, 8, true, {pc::kKeyRight, 'X'}, "AXBCDE", "AXBCDE.."},
      {"padding after Right",
       "AB",
       10,
       8,
       false,
       {pc::kKeyEnd, pc::kKeyRight, pc::kKeyRight, 'X'},
       "AB  X",
       "AB  X..."},
      {"typing stops at maxLen", "", 3, 3, false, {'A', 'B', 'C', 'D'}, "ABD", "ABD"},
      {"backspace and del",
       "ABCDE",
       10,
       8,
       false,
       {pc::kKeyRight, pc::kKeyRight, pc::kKeyBackspace, pc::kKeyDel},
       "ADE",
       "ADE....."},
      {"home", "ABCDEFGHIJ", 20, 5, true, {pc::kKeyEnd, pc::kKeyHome, 'X'}, "XABCDEFGHIJ", "XABCD"},
      {"ctrl-right to next words",
       "ONE TWO THREE",
       20,
       20,
       true,
       {pc::kKeyCtrlRight, pc::kKeyCtrlRight, '#'},
       "ONE TWO #THREE",
       "ONE TWO #THREE......"},
      {"ctrl-left inside a word",
       "ONE TWO THREE",
       20,
       20,
       true,
       {pc::kKeyRight, pc::kKeyRight, pc::kKeyRight, pc::kKeyRight, pc::kKeyRight, pc::kKeyCtrlLeft,
        '#'},
       "ONE #TWO THREE",
       "ONE #TWO THREE......"},
      {"ctrl-left from a word's start",
       "ONE TWO THREE",
       20,
       20,
       true,
       {pc::kKeyRight, pc::kKeyRight, pc::kKeyRight, pc::kKeyRight, pc::kKeyCtrlLeft, '#'},
       "#ONE TWO THREE",
       "#ONE TWO THREE......"},
      {"ins toggles", "AB", 10, 4, false, {pc::kKeyIns, 'X'}, "XAB", "XAB."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for every case, because the Ins key in the last one flips this shared flag.
    FieldEditors().InsertMode = c.insert;
    for (KeyCode k : c.keys) {
      input().Key(k);
    }
    input().Key(pc::kKeyEnter);
    std::string text = c.text;
    EXPECT_EQ(Edit(text, c.maxLen, c.width), pc::kKeyEnter);
    EXPECT_EQ(text, c.result);
    std::string shown = Chars(kRow, kFieldCol, c.width);
    // F9h fills the unused cells of the field; a dot is easier to read in the table.
    std::replace(shown.begin(), shown.end(), '\xF9', '.');
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(GetCellAttr(kRow, kFieldCol), kAttr);
  }
}

TEST_F(TextFieldTest, BeepsAtAFullBufferInInsertModeOnly) {
  FieldEditors().InsertMode = true;
  // Compared as a difference, so sounds made earlier do not count. The text already has its three
  // characters, so the one refused key gives one beep.
  const std::uint32_t before = filedialog_test::SpeakerLoads();
  input().Key('X').Key(pc::kKeyEnter);
  std::string text = "ABC";
  Edit(text, 3, 3);
  EXPECT_EQ(filedialog_test::SpeakerLoads(), before + 1);
  EXPECT_EQ(filedialog_test::SpeakerDivisor(), filedialog_test::kEntryBeepDivisor);
}

TEST_F(TextFieldTest, EndOnALongTextShowsItsTailWithTheCursorAfterIt) {
  std::pair<int, int> cursor;
  // The callback runs between the two keys, while the editor is still active; after Enter the
  // cursor position would no longer be certain.
  input().Key(pc::kKeyEnd).Then([&] { cursor = CursorCell(); }).Key(pc::kKeyEnter);
  std::string text = "ABCDEFGHIJ";
  Edit(text, 20, 5);
  // Ten characters and the cursor cell need 11 places, so a width of 5 starts at the seventh
  // character, G.
  EXPECT_EQ(Chars(kRow, kFieldCol, 5), "GHIJ\xF9");
  EXPECT_EQ(cursor, std::make_pair(kRow, kFieldCol + 4));
}

TEST_F(TextFieldTest, EscapeLeavesTheTextAsItWas) {
  input().Key('X').Key('Y').Key(pc::kKeyEsc);
  std::string text = "KEEP";
  EXPECT_EQ(Edit(text, 10, 8), pc::kKeyEsc);
  // Both keys had overwritten characters in the field; Esc drops them and the caller's string
  // keeps its value.
  EXPECT_EQ(text, "KEEP");
}

TEST_F(TextFieldTest, AClickInTheFieldPlacesTheCursor) {
  FieldEditors().InsertMode = true;
  // Three cells into the field is the gap before D, and insert mode puts the new character there.
  input().Mouse(kRow, kFieldCol + 3, LeftButton).Release().Key('#').Key(pc::kKeyEnter);
  std::string text = "ABCDEFGH";
  EXPECT_EQ(Edit(text, 20, 10), pc::kKeyEnter);
  EXPECT_EQ(text, "ABC#DEFGH");
}

TEST_F(TextFieldTest, ClicksElsewhereEndTheEdit) {
  PlaceButton(ButtonAltLoad, 15, 30);
  // The button has to be entered in a slot and counted, besides being placed, for the click to
  // find it.
  Buttons().ButtonSlots[0] = ButtonAltLoad;
  Buttons().SlotCount = 1;
  const struct {
    const char* name;
    int row, col;
    KeyCode result;
  } cases[] = {
      {"another field", kRow + 1, kCol + 2, kHitRegionCode + 1},
      {"a button", 15, 32, pc::kKeyAltL},
      {"outside the work area", 10, 5, pc::kKeyEsc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Typing first tells the endings apart: a click on a field or button keeps the changed text
    // "XB", while one outside acts as Esc and leaves "AB".
    input().Key('X').Mouse(c.row, c.col, LeftButton);
    std::string text = "AB";
    EXPECT_EQ(Edit(text, 10, 8), c.result);
    // The script ends with the button held down, so it is let go before the next case presses it
    // again.
    pc::SetMouseButtons(0);
    EXPECT_EQ(text, c.result == pc::kKeyEsc ? "AB" : "XB");
  }
}

TEST_F(TextFieldTest, MenuFunctionKeysAndOtherButtonClicksOnTheMenu) {
  InitMenuBar();
  input().Key(pc::kKeyF3);  // Load
  std::string text;
  // The edit returns the number of the menu entry, not the code of the function key.
  EXPECT_EQ(Edit(text, 10, 8), 3);
  input().Mouse(12, 5, RightButton);  // Save's entry
  EXPECT_EQ(Edit(text, 10, 8), 4);
  pc::SetMouseButtons(0);
  // The high byte is the key's scan code and the low byte its character, 61h for "a".
  input().Key(0x1E61).Key(pc::kKeyEnter);  // a letter hot key is typed, not chosen
  EXPECT_EQ(Edit(text, 10, 8), pc::kKeyEnter);
  EXPECT_EQ(text, "a");
}

TEST_F(TextFieldTest, InstallsTheInversePointerAndTheEditingCursor) {
  // Pointer and cursor start out different from what the editor installs, so the checks below
  // cannot pass by chance.
  SetTextPointer(PointerDiamond);
  FieldEditors().InsertMode = true;
  SetCursorShape(6, 7);
  std::uint16_t shapeWhileEditing = 0;
  // The shape has to be sampled during the edit, as the editor puts the caller's cursor back when
  // it returns.
  input().Then([&] { shapeWhileEditing = GetCursorShape(); }).Key(pc::kKeyEnter);
  std::string text;
  Edit(text, 10, 8);
  // The pointer is treated differently from the cursor: the inverse one is still installed after
  // the edit.
  EXPECT_EQ(pc::Machine().mouse.screen_mask, PointerInverse.screenMask);
  EXPECT_EQ(pc::Machine().mouse.cursor_mask, PointerInverse.cursorMask);
  EXPECT_EQ(shapeWhileEditing, 0x0307);
  EXPECT_EQ(GetCursorShape(), 0x0607);
  EXPECT_EQ(Chars(kRow, kCol, 6), "Name: ");
}

}  // namespace
