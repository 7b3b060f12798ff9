/*
 * Message boxes are drawn on the emulated text screen and checked by their cells, their answers
 * and the shared button and box state they leave. A message's first string names its buttons by
 * hexadecimal digit and may carry flags; the rest is text. The tests call MessageBox in three
 * ways: to draw and leave the box up, to wait for an answer and put the screen back, or to measure
 * without drawing. Input is queued before a waiting call, since that call returns only once the
 * box is answered. InitButtons has to run first, because layout writes positions into the table it
 * fills.
 */
#include "textui/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "textui/buttons.h"
#include "textui/frame.h"
#include "textui/screen.h"
#include "textui/ui_text.h"
#include "ui_fixture.h"

namespace {

using namespace textui;
using ui_test::Chars;
using ui_test::ScriptedInput;

std::vector<std::uint8_t> ScreenBytes() {
  // Two bytes a cell, character and attribute, make 4000 bytes for 80 by 25. They are copied out,
  // so a snapshot keeps its contents while the screen goes on changing.
  const auto cells = pc::Memory({0xB800, 0}, 80 * 25 * 2);
  return {cells.begin(), cells.end()};
}

class MessageBoxTest : public ui_test::UiTest {
 protected:
  // The dotted background in 17h differs from the box, its buttons and their shadows, so a cell
  // that was wrongly drawn or not put back shows up in the comparisons.
  void SetUp() override {
    UiTest::SetUp();
    InitButtons();
    ui_test::Clear('.', 0x17);
  }

  static const ItemRec& ButtonRec(int index) {
    return Buttons().ButtonTable[static_cast<std::size_t>(index)];
  }
};

// A key code holds the scan code in its high byte and the character in its low byte: 1559h ends in
// 59h, "Y". Entries 3 and 7 share 1950h, so a key alone does not identify a button; the slots of
// the current box have to decide.
TEST_F(MessageBoxTest, ButtonTable) {
  const KeyCode keys[kButtonCount] = {
      0x1559, 0x314E,       0x2E43,       0x1950,       0x184F,     0x264C,     0x1F53,    0x1950,
      0x2044, pc::kKeyAltC, pc::kKeyAltL, pc::kKeyAltS, pc::kKeyF1, pc::kKeyF7, pc::kKeyF8};
  EXPECT_EQ(Buttons().ButtonWidth, 17);
  EXPECT_EQ(Buttons().HitRegionCount, 0);
  for (int i = 0; i < kButtonCount; ++i) {
    EXPECT_EQ(ButtonRec(i).key, keys[i]) << i;
    // Before placement a record is a rectangle at 0,0: columns 0 to 16 and rows 0 to 1, the shadow
    // column and shadow row included.
    EXPECT_EQ(ButtonRec(i).right, 16);
    EXPECT_EQ(ButtonRec(i).bottom, 1);
  }
}

// Where every message of the program lays out in the work area of rows 2..24
// and columns 17..79, with its buttons (index at row, column).
TEST_F(MessageBoxTest, LayoutOfEveryMessage) {
  struct Placed {
    int index, row, col;
  };
  struct Case {
    const char* name;
    StringList message;
    Rect box;
    std::vector<Placed> buttons;
  };
  // Position 0,0 asks for centring, and the shadow counts. The quit box spans columns 27 to 67, or
  // 69 with its shadow, which leaves ten columns on either side within 17 to 79.
  const Case cases[] = {
      {"quit", MsgQuit, {9, 27, 15, 67}, {{0, 13, 31}, {1, 13, 49}}},
      {"printing", MsgPrinting, {8, 18, 16, 76}, {{3, 14, 21}, {4, 14, 39}, {2, 14, 57}}},
      {"returning", MsgReturning, {9, 35, 14, 58}, {}},
      {"printer ready", MsgGetPrinterReady, {9, 27, 15, 67}, {{4, 13, 31}, {2, 13, 49}}},
      {"printer error", MsgPrinterError, {8, 27, 15, 67}, {{4, 13, 31}, {2, 13, 49}}},
      {"disk error", MsgDiskError, {8, 27, 15, 67}, {{4, 13, 31}, {2, 13, 49}}},
      {"overwrite", MsgOverwrite, {8, 27, 16, 67}, {{0, 14, 31}, {1, 14, 49}}},
      {"clear", MsgClearData, {9, 24, 15, 70}, {{0, 13, 30}, {1, 13, 50}}},
      {"path missing", MsgPathMissing, {9, 32, 15, 62}, {{4, 13, 40}}},
      {"file missing", MsgFileMissing, {9, 31, 15, 63}, {{4, 13, 40}}},
      {"data changed", MsgDataChanged, {7, 27, 16, 67}, {{0, 12, 31}, {1, 14, 31}, {2, 14, 49}}},
      {"where to print", MsgWhereToPrint, {8, 25, 16, 68}, {{7, 12, 30}, {8, 12, 49}, {2, 14, 39}}},
  };
  // The name is part of the measured text: "A:\DATA.LDG does not exist." has 27 characters, and
  // with three columns on either side it gives the 33 columns of the file missing box.
  SetPlaceholderFile("A:\\DATA.LDG");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is rebuilt for each case, so a position left by the previous message cannot pass
    // for one that this message set.
    ResetButtons();
    InitButtons();
    EXPECT_EQ(MessageBox(0, 0, c.message, false, false), 0);
    EXPECT_EQ(MessageBoxes().BoxRect, c.box);
    EXPECT_EQ(Buttons().SlotCount, static_cast<int>(c.buttons.size()));
    // A message box fills its slots from 1 in the order of the digits. Slot 0 and the slot after
    // the last button stay empty.
    EXPECT_EQ(Buttons().ButtonSlots[0], kNoButton);
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      const Placed& p = c.buttons[i];
      EXPECT_EQ(Buttons().ButtonSlots[i + 1], p.index);
      EXPECT_EQ(ButtonRec(p.index).top, p.row) << "button " << p.index;
      EXPECT_EQ(ButtonRec(p.index).left, p.col) << "button " << p.index;
      EXPECT_EQ(GetCellAttr(p.row, p.col), 0x20) << "button " << p.index;
    }
    EXPECT_EQ(Buttons().ButtonSlots[c.buttons.size() + 1], kNoButton);
  }
}

TEST_F(MessageBoxTest, QuitBoxLooks) {
  MessageBox(0, 0, MsgQuit, false, false);
  EXPECT_EQ(GetCellChar(9, 27), 0xDA);
  EXPECT_EQ(GetCellAttr(9, 27), 0x78);
  EXPECT_EQ(GetCellChar(15, 67), 0xD9);
  EXPECT_EQ(GetCellAttr(12, 40), 0x70);
  EXPECT_EQ(GetCellAttr(16, 28), 0x08);  // shadow below
  EXPECT_EQ(GetCellAttr(10, 68), 0x08);  // shadow right
  // The shadow starts one row below the top edge, so the cell to the right of the top corner keeps
  // the background.
  EXPECT_EQ(GetCellAttr(9, 68), 0x17);
  EXPECT_EQ(Chars(11, 33, 30), "Are you sure you want to quit?");
  // Yes: a 16-column face with its caption centred and its hot key coloured.
  EXPECT_EQ(Chars(13, 31, 16), "      Yes       ");
  EXPECT_EQ(GetCellAttr(13, 37), 0x2E);
  EXPECT_EQ(GetCellAttr(13, 38), 0x20);
  EXPECT_EQ(GetCellChar(13, 47), 0xDC);
  EXPECT_EQ(GetCellAttr(13, 47), 0x78);  // shadow foreground 8 on the box's background
  // The face covers columns 31 to 46 with its shadow in 47. The lower shadow is shifted one column
  // right, so it begins at 32 and column 31 stays blank.
  EXPECT_EQ(GetCellChar(14, 32), 0xDF);
  EXPECT_EQ(GetCellChar(14, 31), ' ');
}

// The last flag wins over the waiting flag: the rectangle and the slots are worked out, then the
// call returns 0 without drawing or reading input. No key is queued here, so a call that waited
// would not end.
TEST_F(MessageBoxTest, MeasureOnlyDrawsNothing) {
  const std::vector<std::uint8_t> before = ScreenBytes();
  EXPECT_EQ(MessageBox(0, 0, MsgQuit, true, true), 0);
  EXPECT_EQ(ScreenBytes(), before);
  EXPECT_EQ(MessageBoxes().BoxRect, (Rect{9, 27, 15, 67}));
  EXPECT_EQ(Buttons().SlotCount, 2);
}

TEST_F(MessageBoxTest, ExplicitPositionIsKept) {
  MessageBox(3, 5, MsgQuit, false, false);
  // The size is the same seven rows by 41 columns as when centred. A given position is not pulled
  // into the work area, whose first column is 17.
  EXPECT_EQ(MessageBoxes().BoxRect, (Rect{3, 5, 9, 45}));
  EXPECT_EQ(GetCellChar(3, 5), 0xDA);
}

TEST_F(MessageBoxTest, AnswersByKey) {
  struct Case {
    const char* name;
    StringList message;
    std::vector<KeyCode> keys;  // typed in order; all but the last are ignored
    KeyCode answer;
    int pressed;  // button index seen pressed
  };
  // A typed letter is matched without regard to case, but the answer is the code in the button
  // table: 316Eh for "n" comes back as 314Eh. Code 3100h has the scan code of N and no character,
  // so it does not match.
  const Case cases[] = {
      {"n answers No", MsgQuit, {0x316E}, 0x314E, ButtonNo},
      {"Y answers Yes", MsgQuit, {0x1559}, 0x1559, ButtonYes},
      {"Esc, Enter and Alt-N are ignored",
       MsgQuit,
       {pc::kKeyEsc, pc::kKeyEnter, 0x3100, 0x1579},
       0x1559,
       ButtonYes},
      {"cancel on the second row", MsgDataChanged, {0x2E63}, 0x2E43, ButtonCancel},
      {"disk", MsgWhereToPrint, {0x2064}, 0x2044, ButtonDisk},
      {"printer", MsgWhereToPrint, {0x1970}, 0x1950, ButtonPrinter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> before = ScreenBytes();
    ScriptedInput script;
    for (const KeyCode k : c.keys) {
      script.Key(k).Pause(1);
    }
    // No attribute can be -1, so the check also fails if the scripted step did not run while the
    // button was pressed.
    int pressedFace = -1;
    // The press animation shows the face one column right in 2Fh.
    script.Then([&] {
      // The record is looked up when the step runs, not when it is queued, because MessageBox
      // places the button only after it has been called.
      const ItemRec& target = ButtonRec(c.pressed);
      pressedFace = GetCellAttr(target.top, target.left + 1);
    });
    EXPECT_EQ(MessageBox(0, 0, c.message, true, false), c.answer);
    EXPECT_EQ(pressedFace, 0x2F);
    EXPECT_EQ(ScreenBytes(), before);  // the screen under the box is back
  }
}

TEST_F(MessageBoxTest, AnswersByClick) {
  MessageBox(0, 0, MsgQuit, false, false);  // places the buttons
  ui_test::Clear('.', 0x17);
  // This is a copy, since the table entry is written again with each layout. The later boxes show
  // the same message centred, so these coordinates hold for them too.
  const ItemRec no = ButtonRec(ButtonNo);
  struct Case {
    const char* name;
    int row, col;
  };
  // The hit area is the whole 17 by 2 rectangle. Cells of the shadow count as the button, even the
  // corner at its lower right.
  const Case cases[] = {
      {"on the face", no.top, no.left + 3},
      {"on the right shadow", no.top, no.right},
      {"on the bottom shadow", no.bottom, no.right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> before = ScreenBytes();
    ScriptedInput script;
    script.Mouse(2, 2, LeftButton)
        .Release()  // a click on nothing is ignored
        .Mouse(c.row, c.col, LeftButton)
        .Pause(6)
        .Release();
    EXPECT_EQ(MessageBox(0, 0, MsgQuit, true, false), 0x314E);
    // The button is still down when the click is recognised. Returning before the release would
    // let the caller see the same press as a new click.
    EXPECT_EQ(pc::Machine().mouse.buttons, 0);  // returned after the release
    EXPECT_EQ(ScreenBytes(), before);
  }
}

// The "!" after the button digit lets Esc or a click anywhere close the box, whereas the quit box
// ignores both. Esc is returned as its own code; a click outside the button gives 0.
TEST_F(MessageBoxTest, CloseOnAnythingFlag) {
  constexpr std::string_view lines[] = {"4!", "Notice."};
  const auto message = ui_test::ListOf(lines);
  ScriptedInput script;
  script.Key(pc::kKeyEsc);
  EXPECT_EQ(MessageBox(0, 0, message, true, false), pc::kKeyEsc);
  script.Mouse(1, 1, RightButton).Release();
  EXPECT_EQ(MessageBox(0, 0, message, true, false), 0);
}

TEST_F(MessageBoxTest, FunctionKeyButtonsAnswerToTheirOwnKey) {
  // "D" and "E" are table entries 13 and 14, the F7 and F8 buttons. Their codes have no letter to
  // match, so the full key code is compared; the Up key before it is ignored.
  constexpr std::string_view lines[] = {"DE", "Which page?"};
  const auto message = ui_test::ListOf(lines);
  ScriptedInput script;
  script.Key(pc::kKeyUp).Pause(1).Key(pc::kKeyF8).Pause(6);
  EXPECT_EQ(MessageBox(0, 0, message, true, false), pc::kKeyF8);
}

// "F" is a hexadecimal digit but names no button: its slot stays empty and it
// only takes the room of one button in its row.
TEST_F(MessageBoxTest, DigitBeyondTheButtonTableOnlyTakesRoom) {
  constexpr std::string_view lines[] = {"0F1", "Which one?"};
  const auto message = ui_test::ListOf(lines);
  MessageBox(0, 0, message, false, false);
  EXPECT_EQ(Buttons().SlotCount, 3);
  EXPECT_EQ(Buttons().ButtonSlots[1], ButtonYes);
  EXPECT_EQ(Buttons().ButtonSlots[2], kNoButton);
  EXPECT_EQ(Buttons().ButtonSlots[3], ButtonNo);
  // Neighbouring buttons are 18 columns apart, the width of 17 plus one. The unused place between
  // Yes and No doubles that to 36.
  EXPECT_EQ(ButtonRec(ButtonNo).left - ButtonRec(ButtonYes).left, 2 * (Buttons().ButtonWidth + 1));

  ScriptedInput script;
  script.Key(0x316E).Pause(6);
  // No sits behind the empty slot, so the search must run through all SlotCount slots and not stop
  // at the first kNoButton.
  EXPECT_EQ(MessageBox(0, 0, message, true, false), 0x314E);
}

TEST_F(MessageBoxTest, PlaceholdersAreExpanded) {
  SetPlaceholderFile("A:\\DATA.LDG");
  MessageBox(0, 0, MsgFileMissing, false, false);
  EXPECT_EQ(Chars(11, 34, 27), "A:\\DATA.LDG does not exist.");

  SetPlaceholderError("Disk full.");
  SetPlaceholderM("m");
  SetPlaceholderP("p");
  // An empty first string gives a box without buttons. The second "^F" has to stay as typed, which
  // shows that replacement does not start over for a mark already used.
  constexpr std::string_view lines[] = {"", "^F|^E|^M|^P|^F"};
  ui_test::Clear('.', 0x17);
  MessageBox(2, 2, ui_test::ListOf(lines), false, false);
  // Only the first mark of each kind is replaced; the box is 36 wide.
  EXPECT_EQ(Chars(4, 5, 29), "A:\\DATA.LDG|Disk full.|m|p|^F");

  // Overlong values are held to their capacity instead of growing the box without limit. For a
  // file name the cut is marked with three dots.
  SetPlaceholderError(std::string(50, 'e'));
  EXPECT_EQ(MessageBoxes().PlaceholderError.size(), kPlaceholderErrorCapacity);
  SetPlaceholderFile(std::string(100, 'f'));
  EXPECT_EQ(MessageBoxes().PlaceholderFile.size(), kPlaceholderFileCapacity);
  EXPECT_NE(MessageBoxes().PlaceholderFile.view().find("..."), std::string_view::npos);
}

// A file name too long for the work area is shortened in its line, with its
// start and extension, so that the box and its shadow stay inside the work
// area; the screen under the box comes back whole.
TEST_F(MessageBoxTest, LongFileNamesKeepTheBoxInsideTheWorkArea) {
  const std::string name = std::string(200, 'n') + ".LDG";
  SetPlaceholderFile(name);
  for (const StringList message : {MsgOverwrite, MsgFileMissing, MsgPrinting}) {
    const std::vector<std::uint8_t> before = ScreenBytes();
    ScriptedInput script;
    std::string shown;
    // The name has to be read while the box is up, because the screen is restored before
    // MessageBox returns. The step then queues the answers itself.
    script.Then([&] {
      for (int row = 1; row <= 25 && shown.empty(); ++row) {
        const std::string line = Chars(row, 1, 80);
        const std::size_t at = line.find("nnn");
        // The length runs from the first "nnn" through the four characters of ".LDG", so the piece
        // holds the shortened name without the words around it.
        if (at != std::string::npos) shown = line.substr(at, line.find(".LDG") + 4 - at);
      }
      pc::PushKey(pc::kKeyEsc);  // answers none of them
      // These codes have no scan code; the character alone is enough. "N" answers the overwrite
      // box, and "O" answers the other two, which have a Continue button but no No.
      for (const char answer : {'N', 'O', 'C'}) pc::PushKey(static_cast<KeyCode>(answer));
    });
    MessageBox(0, 0, message, true, false);
    const Rect& box = MessageBoxes().BoxRect;
    const Rect& area = Frame().WorkArea;
    EXPECT_GE(box.left, area.left);
    EXPECT_LE(box.right + 2, area.right);  // the shadow's two columns
    EXPECT_TRUE(shown.starts_with("nnnn") && shown.ends_with("n....LDG")) << shown;
    EXPECT_EQ(ScreenBytes(), before);
  }
}

// An empty gate text means there is nothing to report. ShowMessage then returns 0 before any
// layout, since even measuring would replace the slots of the box on the screen.
TEST_F(MessageBoxTest, ShowMessageWithEmptyGateDoesNothing) {
  MessageBox(0, 0, MsgPrinting, false, false);
  const std::vector<std::uint8_t> before = ScreenBytes();
  const ButtonState buttons = Buttons();
  EXPECT_EQ(ShowMessage(0, 0, MsgPrinterError, ""), 0);
  EXPECT_EQ(ScreenBytes(), before);
  EXPECT_EQ(Buttons().SlotCount, buttons.SlotCount);
  EXPECT_EQ(Buttons().ButtonSlots, buttons.ButtonSlots);
}

TEST_F(MessageBoxTest, ShowMessageKeepsTheBoxUnderneathWorking) {
  MessageBox(0, 0, MsgPrinting, false, false);
  // The printing box has no hit regions of its own, so one is planted to make a lost or uncleared
  // count visible after the nested box.
  Buttons().HitRegions[0] = {3, 3, 3, 20};
  Buttons().HitRegionCount = 1;
  const std::vector<std::uint8_t> before = ScreenBytes();
  // Buttons() is shared by both boxes, so the comparison needs a full copy taken before
  // ShowMessage runs.
  const ButtonState buttons = Buttons();
  const Rect box = MessageBoxes().BoxRect;

  ScriptedInput script;
  script.Key(0x186F).Pause(6);
  EXPECT_EQ(ShowMessage(0, 0, MsgPrinterError, "Printer out of paper."), 0x184F);
  EXPECT_EQ(ScreenBytes(), before);
  EXPECT_EQ(MessageBoxes().BoxRect, box);
  EXPECT_EQ(Buttons().ButtonSlots, buttons.ButtonSlots);
  EXPECT_EQ(Buttons().SlotCount, 3);
  EXPECT_EQ(Buttons().HitRegionCount, 1);
  // Both boxes use these two buttons: Continue moves from 14,39 to 13,31 and Cancel from 14,57 to
  // 13,49. Unless the old positions come back, clicks on the printing box would miss.
  for (const int index : {ButtonCancel, ButtonContinue}) {
    EXPECT_EQ(ButtonRec(index).top, buttons.ButtonTable[index].top);
    EXPECT_EQ(ButtonRec(index).left, buttons.ButtonTable[index].left);
  }
  // A click on the progress box's Pause still finds it.
  Input().MouseRow = ButtonRec(ButtonPause).top;
  Input().MouseCol = ButtonRec(ButtonPause).left;
  EXPECT_EQ(ButtonAtMouse(), 0x1950);
}

// A box whose progress bar is 30 columns wide.
TEST_F(MessageBoxTest, ProgressBar) {
  // The "@" in the first string asks for a progress bar, and the widest text line sets its width.
  constexpr std::string_view lines[] = {"@", "012345678901234567890123456789"};
  MessageBox(0, 0, ui_test::ListOf(lines), false, false);
  const Rect bar = MessageBoxes().ProgressRect;
  ASSERT_EQ(bar.right - bar.left + 1, 30);
  EXPECT_EQ(GetCellAttr(bar.top, bar.left), 0x40);
  struct Case {
    int done, total;
    std::string bar;
  };
  // The filled part is (done + 1) / (total + 1) of 30 columns: 0 of 9 gives 3, and 0 of 7 gives
  // 3.75, shown as three full blocks and a left half block. A total of -1 would make the divisor
  // zero and leaves the bar blank.
  const Case cases[] = {
      {0, 9, std::string(3, '\xDB') + std::string(27, ' ')},
      {9, 9, std::string(30, '\xDB')},
      {0, 7, std::string(3, '\xDB') + "\xDD" + std::string(26, ' ')},
      {20, 9, std::string(30, '\xDB')},  // never past the bar
      {0, -1, std::string(30, ' ')},
  };
  for (const Case& c : cases) {
    // The wipe and the comparison cover 32 columns, two more than the bar, so that drawing past
    // its end is noticed.
    FillCells(bar.top, bar.left, 1, 32, 0x40, ' ');
    DrawProgress(c.done, c.total);
    EXPECT_EQ(Chars(bar.top, bar.left, 32), c.bar + "  ") << c.done << " of " << c.total;
    EXPECT_EQ(GetCellAttr(bar.top, bar.left), 0x40);
  }
}

TEST_F(MessageBoxTest, ButtonsOfADialog) {
  // The file dialog's way: two slots and hit regions of its own.
  PlaceButton(ButtonAltLoad, 20, 10);
  PlaceButton(ButtonAltCancel, 20, 40);
  DrawButton(ButtonAltLoad);
  DrawButton(ButtonAltCancel);
  // A dialog fills the shared slots by hand from slot 0, where a message box starts at 1.
  // ButtonAtMouse searches the slots, so a drawn button without one could not be clicked.
  Buttons().ButtonSlots.fill(kNoButton);
  Buttons().ButtonSlots[0] = ButtonAltLoad;
  Buttons().ButtonSlots[1] = ButtonAltCancel;
  Buttons().SlotCount = 2;
  Buttons().HitRegions[0] = {3, 3, 3, 37};
  Buttons().HitRegions[1] = {4, 3, 4, 37};
  Buttons().HitRegionCount = 2;
  struct Case {
    int row, col;
    KeyCode code;
  };
  // A button answers with its key, a region with kHitRegionCode plus its index, and a place
  // outside them all with 0. Cell 21,26 is the shadow corner of the button placed at 20,10.
  const Case cases[] = {
      {20, 10, pc::kKeyAltL},      {21, 26, pc::kKeyAltL},  {20, 41, pc::kKeyAltC},
      {4, 10, kHitRegionCode + 1}, {3, 37, kHitRegionCode}, {10, 10, 0},
  };
  for (const Case& c : cases) {
    Input().MouseRow = static_cast<std::int16_t>(c.row);
    Input().MouseCol = static_cast<std::int16_t>(c.col);
    EXPECT_EQ(ButtonAtMouse(), c.code) << c.row << "," << c.col;
  }

  DimButton(ButtonAltLoad);
  EXPECT_EQ(GetCellAttr(20, 10), 0x28);
  EXPECT_EQ(GetCellAttr(20, 25), 0x28);
  EXPECT_EQ(GetCellChar(20, 26), 0xDC);  // the shadow is left alone

  ScriptedInput script;
  int pressedFace = -1;
  script.Then([&] { pressedFace = GetCellAttr(20, 41); });
  // The call plays the press and returns after the release, so the pressed colour can be caught
  // only by the step queued before it.
  FocusButtonForKey(pc::kKeyAltC);
  EXPECT_EQ(pressedFace, 0x2F);
  EXPECT_EQ(GetCellAttr(20, 40), 0x20);  // back to the normal look
}

TEST_F(MessageBoxTest, BoxAreaSaveAndRestore) {
  // SaveBoxArea takes its rectangle from the last layout, so the box is measured first. Drawing
  // before the save would store the box itself.
  MessageBox(0, 0, MsgQuit, true, true);
  const std::vector<std::uint8_t> before = ScreenBytes();
  BoxSave save;
  SaveBoxArea(save);
  // Seven rows by 41 columns, plus one shadow row and two shadow columns, make 8 by 43.
  EXPECT_EQ(save.buffer.size(), SaveRectSize(8, 43));
  MessageBox(0, 0, MsgQuit, false, false);
  EXPECT_NE(ScreenBytes(), before);
  RestoreBoxArea(save);
  EXPECT_EQ(ScreenBytes(), before);
  // Restoring empties the buffer, which is what turns a repeated restore into a no-op.
  EXPECT_TRUE(save.buffer.empty());
  RestoreBoxArea(save);  // a second restore has nothing left to put back
  EXPECT_EQ(ScreenBytes(), before);
}

}  // namespace
