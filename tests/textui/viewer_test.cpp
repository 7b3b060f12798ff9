#include "textui/viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/printer.h"
#include "texts_fixture.h"
#include "textui/buttons.h"
#include "textui/frame.h"
#include "textui/legend.h"
#include "textui/menubar.h"
#include "textui/msgbox.h"
#include "textui/print.h"
#include "textui/screen.h"
#include "textui/texts.h"
#include "textui/wrap.h"
#include "ui_fixture.h"

namespace {

using namespace textui;
using texts_test::ListOf;
using texts_test::Screenful;
using ui_test::Chars;
using ui_test::ScriptedInput;

// In the work area of rows 2-24 and columns 17-79 the viewer's window takes
// rows 3-22 and columns 18-78: text on rows 4-21 from column 20, the scroll
// bar in column 76, the key legend on row 25.
constexpr int kFirstRow = 4;
constexpr int kLastRow = 21;
constexpr int kTextCol = 20;
constexpr int kBarCol = 76;
constexpr int kPageRows = 18;

std::vector<std::uint8_t> NumberedLines(int count) {
  return ListOf(texts_test::Numbered(count, 0, 3, "L"));
}

// The column of a character on the legend row; 0 when it is not there.
int LegendColumnOf(std::uint8_t ch) {
  for (int col = 1; col <= 80; ++col) {
    if (GetCellChar(25, col) == ch) return col;
  }
  return 0;
}

class ViewTextTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitLegends();
    ui_test::Clear();
  }

  static int FirstShown() { return std::stoi(Chars(kFirstRow, kTextCol + 1, 3)); }

  // Runs the viewer with the steps given, noting the first line shown before each.
  KeyCode Run(StringList list, int& top, const std::vector<ScriptedInput::Step>& steps,
              bool allowPrint = false, bool printByCaller = false) {
    ScriptedInput input;
    for (const auto& step : steps) input.Then(step);
    return ViewText(list, top, "Title ", allowPrint, printByCaller);
  }

  ScriptedInput::Step Press(KeyCode key) {
    return [this, key] {
      seen.push_back(FirstShown());
      pc::PushKey(key);
    };
  }

  std::vector<int> seen;
};

TEST_F(ViewTextTest, KeysScrollWithinTheText) {
  const std::vector<std::uint8_t> list = NumberedLines(100);  // the last page starts at 82
  int top = 5;
  const KeyCode result =
      Run(list, top,
          {Press(pc::kKeyPgDn), Press(pc::kKeyPgDn), Press(pc::kKeyPgDn), Press(pc::kKeyPgDn),
           Press(pc::kKeyPgDn), Press(pc::kKeyUp), Press(pc::kKeyHome), Press(pc::kKeyUp),
           Press(pc::kKeyDown), Press(pc::kKeyEnd), Press(pc::kKeyDown), Press(pc::kKeyPgUp),
           Press(pc::kKeyEsc)});
  EXPECT_EQ(result, pc::kKeyEsc);
  const std::vector<int> expected = {5, 23, 41, 59, 77, 82, 81, 0, 0, 1, 82, 82, 64};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(top, 64);
}

TEST_F(ViewTextTest, EndShowsTheLastLineOfTheHelpAtTheBottom) {
  Wrap().WrapWidth = 56;
  std::vector<std::uint8_t> wrapped;
  WrapText(HelpText, wrapped);
  const int last = ListCount(wrapped) - kPageRows;
  int top = 0;
  std::string bottom;
  Run(HelpText, top,
      {[] { pc::PushKey(pc::kKeyEnd); },
       [&] {
         bottom = Chars(kLastRow, kTextCol, 56);
         pc::PushKey(pc::kKeyPgDn);
       },
       [] { pc::PushKey(pc::kKeyEsc); }});
  EXPECT_NE(bottom.find("* * *  End of Help  * * *"), std::string::npos) << bottom;
  EXPECT_EQ(top, last);
  EXPECT_EQ(Wrap().WrapWidth, 56);
}

TEST_F(ViewTextTest, AShortTextKeepsItsFirstLineOnTop) {
  int top = 3;
  Run(NumberedLines(5), top, {Press(pc::kKeyEnd), Press(pc::kKeyPgDn), Press(pc::kKeyEsc)});
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(top, 0);
}

TEST_F(ViewTextTest, LeavingRestoresTheScreenUnderTheWindow) {
  // The two bottom rows are the viewer's own: it leaves its legend there.
  FillCells(24, 1, 2, 80, 0x07, ' ');
  DrawKeyLegend(Legends().LegendView);
  const std::string before = Screenful();
  int top = 0;
  Run(NumberedLines(30), top, {[] { pc::PushKey(pc::kKeyEsc); }});
  EXPECT_EQ(Screenful(), before);
}

TEST_F(ViewTextTest, LegendArrowsAndScrollBarArrowsScrollByClick) {
  int top = 10;
  std::vector<ScriptedInput::Step> steps;
  const auto click = [&](int row, int colOrChar, bool legendChar) {
    steps.push_back([this, row, colOrChar, legendChar] {
      seen.push_back(FirstShown());
      ui_test::MouseAt(
          row, legendChar ? LegendColumnOf(static_cast<std::uint8_t>(colOrChar)) : colOrChar,
          LeftButton);
    });
    steps.push_back([] { pc::SetMouseButtons(0); });
  };
  click(25, 0x19, true);            // the legend's down arrow
  click(25, 0x18, true);            // its up arrow
  click(kLastRow, kBarCol, false);  // the scroll bar's down arrow
  steps.push_back(Press(pc::kKeyEsc));
  Run(NumberedLines(100), top, steps);
  EXPECT_EQ(seen, (std::vector<int>{10, 11, 10, 11}));
}

TEST_F(ViewTextTest, AMainMenuEntryClosesTheViewerWithZero) {
  InitMenuBar();
  int top = 0;
  EXPECT_EQ(Run(NumberedLines(40), top, {[] { pc::PushKey(0x266C); }}), 0);  // "l"
  EXPECT_EQ(Run(NumberedLines(40), top,
                {[] { ui_test::MouseAt(8, 5, LeftButton); }, [] { pc::SetMouseButtons(0); }}),
            0);
  // F1 is the Help entry's key, but in the viewer it shows the key help.
  EXPECT_EQ(Run(NumberedLines(40), top,
                {[] { pc::PushKey(pc::kKeyF1); }, [] { pc::PushKey(pc::kKeySpace); },
                 [] { pc::PushKey(pc::kKeyEsc); }}),
            pc::kKeyEsc);
}

// Without printing F5 is no key of the viewer's: it neither prints nor
// counts as a wrong key, while a key the viewer has no use for beeps.
TEST_F(ViewTextTest, F5GoesBackToTheCallerOrDoesNothingWithoutPrinting) {
  int top = 7;
  EXPECT_EQ(Run(NumberedLines(40), top, {[] { pc::PushKey(pc::kKeyF5); }}, true, true), pc::kKeyF5);
  EXPECT_EQ(top, 7);

  const std::uint32_t toneLoads = pc::Machine().pit.channel[2].writes;
  EXPECT_EQ(Run(NumberedLines(40), top, {[] { pc::PushKey(pc::kKeyF5); }, Press(pc::kKeyEsc)}),
            pc::kKeyEsc);
  EXPECT_EQ(seen, std::vector<int>{7});
  EXPECT_EQ(pc::Machine().pit.channel[2].writes, toneLoads);
  EXPECT_EQ(Run(NumberedLines(40), top, {[] { pc::PushKey(pc::kKeyF2); }, Press(pc::kKeyEsc)}),
            pc::kKeyEsc);
  EXPECT_EQ(pc::Machine().pit.channel[2].writes, toneLoads + 1);  // F2: one beep
}

TEST_F(ViewTextTest, F5PrintsTheListAsGivenAndStays) {
  const std::filesystem::path out =
      std::filesystem::path(VISTREL_BINARY_DIR) / "viewer_test_print.prn";
  std::filesystem::remove(out);
  pc::SetPrinterDestination(out.string());
  ResetPrinter();
  ResetButtons();
  InitButtons();
  OpenPrinter();
  SetPlaceholderFile("Help Text");

  const std::string longLine(70, 'x');
  const std::vector<std::uint8_t> list = ListOf({longLine, "second"});
  int top = 0;
  std::vector<ScriptedInput::Step> steps = {[] { pc::PushKey(pc::kKeyF5); },
                                            [] { pc::PushKey(0x186F); }};  // "o": printer ready
  steps.resize(steps.size() + 12, [] {});  // the pressed Continue button, the printing
  steps.push_back([] { pc::PushKey(pc::kKeyEsc); });
  const KeyCode result = Run(list, top, steps, true, false);
  EXPECT_EQ(result, pc::kKeyEsc);
  std::ifstream file(out, std::ios::binary);
  const std::string printed{std::istreambuf_iterator<char>(file), {}};
  EXPECT_NE(printed.find("Title"), std::string::npos);
  EXPECT_NE(printed.find("        " + longLine + "\r\n"), std::string::npos);  // not re-flowed
  pc::ResetPrinter();
  std::filesystem::remove(out);
}

TEST_F(ViewTextTest, AWordWiderThanTheWindowStaysInsideIt) {
  int top = 0;
  std::string row;
  Run(ListOf({std::string(100, 'W')}), top, {[&] {
        row = Chars(kFirstRow, kTextCol, 59);
        pc::PushKey(pc::kKeyEsc);
      }});
  EXPECT_EQ(row, std::string(56, 'W') + "\x1E" + std::string(1, ' ') + "\xDD");
}

class ShowKeyHelpTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ui_test::Clear();
  }
};

// The view page: 12 lines, 42 columns at most; a window of 14 rows and 52
// columns at row 7, column 22 of the work area.
TEST_F(ShowKeyHelpTest, AGreenWindowCentredInTheWorkAreaUntilAKey) {
  const std::string before = Screenful();
  bool drawn = false;
  {
    ScriptedInput input;
    input.Then([&] {
      drawn = true;
      EXPECT_EQ(GetCellChar(7, 23), 0xDF);
      EXPECT_EQ(GetCellAttr(8, 23), 0x20);                // inside the window
      EXPECT_EQ(GetCellAttr(19, 72), 0x20);               // its last inside cell
      EXPECT_EQ(GetCellChar(20, 23), 0xDC);               // the bottom edge
      EXPECT_EQ(Chars(9, 39, 18), "LEDGERLY View Help");  // centred in 42 columns
      EXPECT_EQ(GetCellAttr(9, 39), 0x2E);
      EXPECT_EQ(Chars(11, 27, 4), "Home");
      EXPECT_EQ(GetCellAttr(11, 27), 0x2B);
      EXPECT_EQ(Chars(11, 39, 30), "Move to beginning of the help.");
      pc::PushKey(0x1E61);
    });
    ShowKeyHelp(KeyHelpView);
  }
  EXPECT_TRUE(drawn);
  EXPECT_EQ(Input().LastKey, 0);
  EXPECT_EQ(Screenful(), before);
}

}  // namespace
