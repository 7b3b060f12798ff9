/*
 * Drives the money entry screens with scripted keys and clicks, then compares text-mode cells,
 * stored values, returned keys and beeps. A script has to be complete before EditMoneyField or
 * EditGroupScreen is called, because those return only when an input ends them; hooks queued with
 * Then look at the screen while it is still running. Values, cells and key tables are global, so
 * the table tests call SetUp again before each row. Rows and columns count from 1, and field i
 * stands in row 2 * i + 3.
 */
#include "calc/entry_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app_fixture.h"
#include "calc/main_menu.h"
#include "calc/money.h"
#include "calc/money_field.h"
#include "calc/real48.h"
#include "platform/machine.h"
#include "textui/screen.h"
#include "textui/strings.h"

namespace {

using calctest::Keys;
using ui_test::Chars;
using ui_test::ScriptedInput;

// Column of the colon. Labels of any length end just before it, so this one column tells whether a
// label is highlighted.
constexpr int kLabelEnd = 52;

std::string Shown(const std::string& text) { return textui::PadLeftWith(text, ' ', 14).str(); }

// The title without its bullets and blanks.
std::string TitleLetters() {
  // Letter spacing makes the gap between two words look like the gaps between letters, so it
  // cannot be recovered. Callers compare the result with NoBlanks of the title.
  std::string letters;
  for (const char c : Chars(3, 24, 52)) {
    if (c != ' ' && c != '\x07') letters.push_back(c);
  }
  return letters;
}

std::string NoBlanks(std::string_view text) { return textui::RemoveChar(text, ' ').str(); }

class EntryScreenTest : public calctest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    textui::InitMenuBar();
  }

  static const calc::CategoryRecord& Entry(calc::GroupIndex group, int i) {
    return calc::Group(group).entries[static_cast<std::size_t>(i)];
  }
  // The field whose label shows highlighted, 0 when none does.
  static int Highlighted(calc::GroupIndex group) {
    for (int i = 1; i <= calc::Group(group).last; ++i) {
      // Field 1 is in row 5 and field 6 in row 15. The active label has 0x3B, the others 0x30.
      if (textui::GetCellAttr(2 * i + 3, kLabelEnd) == 0x3B) return i;
    }
    return 0;
  }
};

TEST_F(EntryScreenTest, SpacedTitleStandsLetterSpacedOnBullets) {
  textui::FillCells(3, 1, 1, 80, 0x07, '.');
  calc::DrawSpacedTitle(3, 24, 75, 0x3E, "CASH AND EQUIVALENT");
  const std::string title = "CASH AND EQUIVALENT";
  // The 19 characters take every other cell: position 8 holds title[0], position 10 title[1] and
  // position 44 title[18]. Blanks at 7 and 45 part them from the bullets, which keep the odd
  // positions 1 to 5 and 47 to 51. Later assignments override earlier ones, so their order
  // matters.
  for (int pos = 1; pos <= 52; ++pos) {
    const int col = 23 + pos;
    char want = pos % 2 == 1 ? '\x07' : ' ';
    if (pos >= 7 && pos <= 45) want = ' ';
    if (pos >= 8 && pos <= 44 && pos % 2 == 0) want = title[static_cast<std::size_t>(pos - 8) / 2];
    EXPECT_EQ(static_cast<char>(textui::GetCellChar(3, col)), want) << "position " << pos;
    EXPECT_EQ(textui::GetCellAttr(3, col), 0x3E) << "position " << pos;
  }
  EXPECT_EQ(Chars(3, 23, 1), ".");
  EXPECT_EQ(Chars(3, 76, 1), ".");
}

// Every screen: panel, title, separators, boxes, labels with their colons in
// column 52, values from column 57, the first field highlighted and the
// click areas of the fields.
TEST_F(EntryScreenTest, LayoutOfEveryGroup) {
  for (int g = 0; g < calc::kGroupCount; ++g) {
    const auto group = static_cast<calc::GroupIndex>(g);
    const std::string_view title = calc::kGroupTitles[group].screen;
    SCOPED_TRACE(std::string{title});
    ui_test::Clear();
    calc::DrawEntryScreen(group, title, 1);
    const int n = calc::Group(group).last;

    EXPECT_EQ(textui::GetCellChar(2, 18), 0xDF);
    EXPECT_EQ(textui::GetCellAttr(2, 77), 0x3B);
    EXPECT_EQ(Chars(2, 78, 1), ".");
    EXPECT_EQ(textui::GetCellChar(23, 77), 0xDC);
    EXPECT_EQ(textui::GetCellAttr(23, 18), 0x38);
    EXPECT_EQ(TitleLetters(), NoBlanks(title));
    EXPECT_EQ(textui::GetCellAttr(3, 24), 0x3E);

    for (int i = 1; i <= n; ++i) {
      SCOPED_TRACE(i);
      const std::string name{Entry(group, i).name};
      const int row = 2 * i + 3;
      // "Checking" has 8 letters and starts in column 44, which puts its colon in column 52.
      const int labelCol = kLabelEnd - static_cast<int>(name.size());
      EXPECT_EQ(Chars(row, labelCol, static_cast<int>(name.size()) + 1), name + ":");
      EXPECT_EQ(textui::GetCellAttr(row, labelCol), i == 1 ? 0x3B : 0x30);
      EXPECT_EQ(Chars(row, 57, 15), "$          0.00");
      EXPECT_EQ(textui::GetCellAttr(row, 71), i == 1 ? 0x4F : 0x30);
      EXPECT_EQ(textui::GetCellChar(row - 1, 54), 0xDB);
      EXPECT_EQ(textui::GetCellAttr(row + 1, 73), 0x01);
      EXPECT_EQ(textui::GetCellChar(row, 73), 0xDB);
      EXPECT_EQ(textui::GetCellAttr(row, 55), 0x30);
      if (i >= 2) {
        EXPECT_EQ(textui::GetCellChar(row - 1, 24), 0xC4);
        EXPECT_EQ(textui::GetCellAttr(row - 1, 53), 0x34);
      }
      // The area takes in the blanks between the borders at columns 54 and 73. FieldAreas counts
      // from 0, fields from 1.
      const textui::Rect area{static_cast<std::uint8_t>(row), 55, static_cast<std::uint8_t>(row),
                              72};
      EXPECT_EQ(calc::MoneyFields().FieldAreas[static_cast<std::size_t>(i - 1)], area);
    }
    EXPECT_EQ(textui::GetCellChar(4, 24), ' ');  // no separator above the first field
    EXPECT_EQ(textui::GetCellAttr(24, 1), 0x1B);
    EXPECT_EQ(textui::GetCellAttr(25, 80), 0x1B);
  }
}

struct EditCase {
  const char* keys;
  std::string text;  // the text the editor hands back
  // What EditMoneyField returns: the key that ended it, or a menu item number for a hot key.
  textui::KeyCode key;
  int beeps;
};

TEST_F(EntryScreenTest, MoneyFieldKeySequences) {
  const std::string start = calc::FormatMoney(calc::Real48FromInt(1000));
  ASSERT_EQ(start, "      1,000.00");
  // The first character typed replaces the whole text, even after Backspace has shortened it, so
  // two Backspaces and a 7 leave just "7". Esc brings the starting text back and editing goes on.
  // The text holds 14 characters, so the fifteenth digit is refused with a beep. X, F2 and the
  // minus sign beep once each, while a ends the field and keeps the 5 before it.
  const EditCase cases[] = {
      {"1234.5 Enter", "1234.5", pc::kKeyEnter, 0},
      {"1,234,567 Tab", "1,234,567", pc::kKeyTab, 0},
      {"Backspace Enter", "      1,000.0", pc::kKeyEnter, 0},
      {"Backspace Backspace 7 Enter", "7", pc::kKeyEnter, 0},
      {"12 Esc Enter", start, pc::kKeyEnter, 0},
      {"123456789012345 Enter", "12345678901234", pc::kKeyEnter, 1},
      {"X F2 - Enter", start, pc::kKeyEnter, 3},
      {"5 a", "5", calc::ItemAssets, 0},
      {"q", start, 8, 0},
      {"F4", start, 4, 0},
      {"F7", start, pc::kKeyF7, 0},
      {"F8", start, pc::kKeyF8, 0},
      {"PgDn", start, pc::kKeyPgDn, 0},
      {"Up", start, pc::kKeyUp, 0},
      {"Esc Down", start, pc::kKeyDown, 0},
      {"F1 Space 9 Enter", "9", pc::kKeyEnter, 0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    // No EditGroupScreen surrounds the editor here, so the test installs the exit keys itself. The
    // count must match the keys copied in.
    textui::FieldKeyTable& table = textui::FieldEditors().FieldExitKeys;
    table.count = static_cast<std::uint16_t>(calc::EntryExitKeys.size());
    std::copy(calc::EntryExitKeys.begin(), calc::EntryExitKeys.end(), table.keys.begin());
    ScriptedInput input;
    Keys(input, c.keys);
    std::string text = start;
    EXPECT_EQ(calc::EditMoneyField(5, 58, 0x4F, text, 14, 0), c.key);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(Chars(5, 58, 14), Shown(c.text));
    EXPECT_EQ(textui::GetCellAttr(5, 64), 0x4F);
    EXPECT_EQ(EntryBeeps(), c.beeps);
    // The cursor waits on the last cell of the field, 58 + 14 - 1 = 71, however short the text is.
    EXPECT_EQ(pc::Peek(pc::kBiosDataSeg, pc::kBdaCursorPos), 70);  // column 71, 0-based
  }
}

}  // namespace

namespace {

struct MoveCase {
  const char* keys;
  int field;             // highlighted afterwards
  const char* checking;  // the stored value of "Checking"
  bool changed;
  int beeps;
};

// Moves and stores on the cash screen; a menu hot key then leaves it.
TEST_F(EntryScreenTest, GroupScreenMovesAndStores) {
  // The six cash fields form a ring: Up from 1 gives 6, Down from 6 gives 1. On a number it
  // refuses, Enter beeps and stays, whereas Down beeps, drops the text and moves on. A lone point
  // is stored as zero and counts as a change. In the last row 40 replaces the stored 100 as Up
  // leaves the field, so the total is 40, not 140.
  const MoveCase cases[] = {
      {"", 1, "0.00", false, 0},
      {"Up", 6, "0.00", false, 0},
      {"Down", 2, "0.00", false, 0},
      {"Tab", 2, "0.00", false, 0},
      {"Enter", 2, "0.00", false, 0},
      {"Up Up Down", 6, "0.00", false, 0},
      {"Down Down Down Down Down Down", 1, "0.00", false, 0},
      {"1234.5 Enter", 2, "1,234.50", true, 0},
      {"1.2.3 Enter", 1, "0.00", false, 1},
      {"1000000000 Enter", 1, "0.00", false, 1},
      {"1000000000 Down", 2, "0.00", false, 1},
      {"999999999.99 Enter", 2, "999,999,999.99", true, 0},
      {"999999999.995 Enter", 1, "0.00", false, 1},  // would show as 1,000,000,000.00
      {". Enter", 2, "0.00", true, 0},
      {"12 Esc Enter", 2, "0.00", false, 0},
      {"100 Enter Up 40 Up", 6, "40.00", true, 0},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    ScriptedInput input;
    Keys(input, c.keys);
    int field = -1;
    // Runs after the keys of the row and before the a that ends the screen. A field still at -1
    // would show that it never ran.
    input.Then([&field] { field = Highlighted(calc::CashGroup); });
    Keys(input, "a");
    EXPECT_EQ(calc::EditGroupScreen(calc::CashGroup, "CASH AND EQUIVALENT"), calc::ItemAssets);
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(NoBlanks(calc::FormatMoney(Entry(calc::CashGroup, 1).value)), c.checking);
    EXPECT_EQ(NoBlanks(calc::FormatMoney(calc::Group(calc::CashGroup).total())), c.checking);
    // After a refused entry the box shows the stored value again, not the typed text.
    EXPECT_EQ(NoBlanks(Chars(5, 57, 15)), "$" + std::string{c.checking});
    EXPECT_EQ(calc::App().DataChanged, c.changed);
    EXPECT_EQ(EntryBeeps(), c.beeps);
  }
}

// Values from a file that do not fit their field show as out of range, inside
// the box, while shown and while edited, and stay as they are unless replaced.
TEST_F(EntryScreenTest, LoadedValuesTooWideForTheFieldStayInTheirBox) {
  calc::CategoryGroup& cash = calc::Group(calc::CashGroup);
  // 100,000,000,000.00 needs 18 characters and -999,999,999.99 needs 15, one more than the field
  // has. Both go straight into the entries because typed amounts this large are refused.
  cash.entries[1].value = calc::Real48FromInt(100'000'000'000);
  cash.entries[2].value = -calc::Real48FromInt(999'999'999) - *calc::ParseReal48(".99");
  ScriptedInput input;
  std::string first, edited;
  input.Then([&first] { first = Chars(5, 54, 20); });
  // Backspace treats the 14-character placeholder as ordinary text: it loses its ">" and moves one
  // cell right. Esc restores it, so Enter stores nothing and the number survives.
  Keys(input, "Backspace");
  input.Then([&edited] { edited = Chars(5, 54, 20); });
  Keys(input, "Esc Enter 5 Enter a");
  EXPECT_EQ(calc::EditGroupScreen(calc::CashGroup, "CASH AND EQUIVALENT"), calc::ItemAssets);
  EXPECT_EQ(first, "\xDB  $<Out of range> \xDB");
  EXPECT_EQ(edited, "\xDB  $ <Out of range \xDB");
  EXPECT_EQ(Chars(5, 54, 20), "\xDB  $<Out of range> \xDB");
  EXPECT_EQ(cash.entries[1].value, calc::Real48FromInt(100'000'000'000));
  EXPECT_EQ(Chars(7, 54, 20), "\xDB  $          5.00 \xDB");
}

TEST_F(EntryScreenTest, TwoFieldsAddUpAndTheHelpLinesFollow) {
  ScriptedInput input;
  Keys(input, "100 Enter 50 Enter");
  std::string help1;
  input.Then([&help1] { help1 = Chars(24, 2, 51); });
  Keys(input, "q");
  EXPECT_EQ(calc::EditGroupScreen(calc::CashGroup, "CASH AND EQUIVALENT"), calc::ItemQuit);
  EXPECT_EQ(calc::Group(calc::CashGroup).total(), calc::Real48FromInt(150));
  EXPECT_EQ(calc::ComputeTotals().assets, calc::Real48FromInt(150));
  EXPECT_EQ(help1, "This is for liquid funds in a credit union only.   ");
  EXPECT_EQ(textui::GetCellAttr(24, 40), 0x1B);
}

// Keys and clicks that end the screen, and clicks that only beep; the
// field exit table is the standard one again afterwards.
TEST_F(EntryScreenTest, GroupScreenEndsOnPagesMenuAndButtons) {
  struct EndCase {
    const char* what;
    std::function<void(ScriptedInput&)> input;
    textui::KeyCode key;
    int beeps;
  };
  const auto click = [](int row, int col, std::uint16_t buttons) {
    return [=](ScriptedInput& in) { in.Mouse(row, col, buttons).Release(); };
  };
  // The screen turns F7 and F8, as keys or buttons, into PgDn and PgUp, so its caller sees one
  // pair of page keys; EditMoneyField itself returns F7 and F8 unchanged.
  const EndCase cases[] = {
      {"F7", [](ScriptedInput& in) { Keys(in, "F7"); }, pc::kKeyPgDn, 0},
      {"F8", [](ScriptedInput& in) { Keys(in, "F8"); }, pc::kKeyPgUp, 0},
      {"PgUp", [](ScriptedInput& in) { Keys(in, "PgUp"); }, pc::kKeyPgUp, 0},
      {"F2 then L", [](ScriptedInput& in) { Keys(in, "F2 l"); }, calc::ItemLiabilities, 1},
      {"F9", [](ScriptedInput& in) { Keys(in, "F9"); }, calc::ItemAbout, 0},
      {"F7 button", click(21, 45, textui::LeftButton), pc::kKeyPgDn, 0},
      {"F8 button", click(22, 76, textui::LeftButton), pc::kKeyPgUp, 0},
      {"menu entry", click(6, 5, textui::LeftButton), calc::ItemLiabilities, 0},
      {"right click on a menu entry", click(8, 5, textui::RightButton), calc::ItemAnalysis, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ScriptedInput input;
    c.input(input);
    EXPECT_EQ(calc::EditGroupScreen(calc::FixedGroup, "FIXED ASSETS"), c.key);
    EXPECT_EQ(EntryBeeps(), c.beeps);
    // The exit key table outlives the call, so EditGroupScreen has to put the standard keys back.
    const textui::FieldKeyTable& table = textui::FieldEditors().FieldExitKeys;
    EXPECT_EQ(table.count, textui::kStandardExitKeys.count);
    EXPECT_EQ(table.keys, textui::kStandardExitKeys.keys);
  }
}

TEST_F(EntryScreenTest, ClicksMoveBetweenFieldsOrBeep) {
  ScriptedInput input;
  input.Mouse(11, 60, textui::LeftButton).Release();  // field 4
  input.Mouse(11, 60, textui::LeftButton).Release();  // the same field: editing goes on
  Keys(input, "7");
  input.Mouse(12, 20, textui::LeftButton).Release();  // nothing there
  input.Mouse(12, 20, textui::RightButton).Release();
  int field = -1;
  input.Then([&field] { field = Highlighted(calc::CashGroup); });
  // Leaving field 4 by a click stores the 7, just as a key would. The hook before it still finds
  // field 4 highlighted, so the clicks at row 12 did nothing but beep.
  input.Mouse(5, 56, textui::LeftButton).Release();  // field 1
  int after = -1;
  input.Then([&after] { after = Highlighted(calc::CashGroup); });
  Keys(input, "n");
  EXPECT_EQ(calc::EditGroupScreen(calc::CashGroup, "CASH AND EQUIVALENT"), calc::ItemAnalysis);
  EXPECT_EQ(field, 4);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(Entry(calc::CashGroup, 4).value, calc::Real48FromInt(7));
  EXPECT_EQ(EntryBeeps(), 2);
}

}  // namespace
