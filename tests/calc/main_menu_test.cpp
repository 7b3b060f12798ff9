/*
 * Exercises the title picture, single menu actions and the main menu loop with scripted input,
 * reading cells, flags and remembered positions. RunMenuAction carries out one item and returns
 * the item to highlight next, a quit result or the key that closed a dialog; RunMainMenu repeats
 * this until quitting is confirmed. Hooks queued with Then run while a screen or question is up
 * and catch what is gone once the call returns.
 */
#include "calc/main_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "calc/real48.h"
#include "calc/title_screen.h"
#include "platform/machine.h"
#include "textui/input.h"
#include "textui/screen.h"

namespace {

using calctest::Keys;
using calctest::kPressHalts;
using calctest::OnScreen;
using ui_test::Chars;
using ui_test::ScriptedInput;

// The cells one letter of the ROM font gives: rows of two pattern bytes.
void ExpectLetter(int row, int col, char ch) {
  for (int r = 0; r < 4; ++r) {
    // A font letter is 8 bytes, one per pixel row, and a text cell shows two pixel rows as half
    // blocks. L has code 76, so its bytes start 608 into the font, and its second text row (r = 1)
    // uses bytes 610 and 611.
    const auto at = static_cast<std::uint16_t>(pc::kRomFont.off + ch * 8 + 2 * r);
    const std::uint8_t upper = pc::Peek(pc::kRomFont.seg, at);
    const std::uint8_t lower = pc::Peek(pc::kRomFont.seg, static_cast<std::uint16_t>(at + 1));
    for (int bit = 0; bit < 8; ++bit) {
      const bool u = (upper & (0x80 >> bit)) != 0;
      const bool l = (lower & (0x80 >> bit)) != 0;
      const std::uint8_t want = u && l ? 0xDB : u ? 0xDF : l ? 0xDC : ' ';
      EXPECT_EQ(textui::GetCellChar(row + r, col + bit), want)
          << ch << " row " << row + r << " col " << col + bit;
    }
  }
}

class MainMenuTest : public calctest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    textui::DrawScreen(textui::Frame().WorkArea);
    textui::InitMenuBar();
    calc::App().AboutTitle = textui::AboutTitle();
  }
  static void Store(calc::GroupIndex group, int index, int amount) {
    calc::SetCategoryValue(group, index, calc::Real48FromInt(amount));
  }
};

TEST_F(MainMenuTest, BigLettersWrapAtColumn73AndRow20) {
  ui_test::Clear(' ', 0x17);
  // L and E start in columns 58 and 66. D would start in 74 and run past column 80, so it goes to
  // column 1, four rows down: 5 + 4 = 9.
  calc::DrawBigWord(5, 58, 0x1F, "LED");
  ExpectLetter(5, 58, 'L');
  ExpectLetter(5, 66, 'E');
  ExpectLetter(9, 1, 'D');
  EXPECT_EQ(textui::GetCellAttr(9, 1), 0x1F);

  ui_test::Clear(' ', 0x17);
  // E would start in column 74 and wraps to row 17 + 4 = 21, which is past 20, so it lands in the
  // top left corner. KeepAttr leaves the colour already there, hence 0x17.
  calc::DrawBigWord(17, 66, textui::KeepAttr, "GE");
  ExpectLetter(17, 66, 'G');
  ExpectLetter(1, 1, 'E');
  EXPECT_EQ(textui::GetCellAttr(1, 1), 0x17);
}

TEST_F(MainMenuTest, TitlePictureAndStatusBox) {
  calc::DrawTitleScreen();
  for (int i = 0; i < 4; ++i) {
    ExpectLetter(8, 32 + 8 * i, "LEDG"[i]);
    ExpectLetter(12, 32 + 8 * i, "ERLY"[i]);
  }
  EXPECT_EQ(Chars(17, 35, 26), "Chart your personal wealth");
  EXPECT_EQ(textui::GetCellAttr(17, 35), 0x30);
  EXPECT_EQ(Chars(1, 2, 7), "Vistrel");

  calc::ShowStatus("DATA.LDG saved. Choose a menu option");
  EXPECT_EQ(textui::GetCellChar(19, 22), 0xDA);
  EXPECT_EQ(textui::GetCellChar(21, 73), 0xD9);
  EXPECT_EQ(textui::GetCellAttr(19, 40), 0x30);
  // The box spans columns 22 to 73, which is 52 cells. Centring 36 characters leaves 8 on either
  // side, so the text starts in column 30.
  EXPECT_EQ(Chars(20, 30, 36), "DATA.LDG saved. Choose a menu option");
}

TEST_F(MainMenuTest, AssetScreensWrapAndAreRemembered) {
  ScriptedInput input;
  std::string first, second, third;
  const auto title = [](std::string& into) { return [&into] { into = Chars(3, 24, 52); }; };
  input.Then(title(first));
  // F8 on the first screen wraps back to the equity screen. Two F7 then pass cash again and reach
  // fixed assets, whose number 1 is remembered.
  Keys(input, "F8");
  input.Then(title(second));
  Keys(input, "F7 F7");
  input.Then(title(third));
  Keys(input, "a");
  EXPECT_EQ(calc::RunMenuAction(calc::ItemAssets), calc::ItemAssets);
  EXPECT_NE(first.find("C A S H"), std::string::npos) << first;
  EXPECT_NE(second.find("E Q U I T Y"), std::string::npos) << second;
  EXPECT_NE(third.find("F I X E D"), std::string::npos) << third;
  EXPECT_EQ(calc::App().AssetScreen, 1);
  EXPECT_EQ(Chars(17, 35, 26), "Chart your personal wealth");  // back on the title picture

  calc::App().LiabilityScreen = 2;
  ScriptedInput again;
  again.Then(title(first));
  Keys(again, "PgDn");
  again.Then(title(second));
  Keys(again, "F4");
  EXPECT_EQ(calc::RunMenuAction(calc::ItemLiabilities), calc::ItemSave);
  EXPECT_NE(first.find("O T H E R"), std::string::npos) << first;
  EXPECT_NE(second.find("S H O R T"), std::string::npos) << second;
  EXPECT_EQ(calc::App().LiabilityScreen, 0);
}

TEST_F(MainMenuTest, ClearAsksAndKeepsTheChangedFlag) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    Store(calc::CashGroup, 1, 100);
    Store(calc::OtherGroup, 3, 200);
    calc::App().DataChanged = true;
    ScriptedInput input;
    bool asked = false;
    input.Then([&asked] { asked = OnScreen("Are you sure you want to clear your data?"); });
    Keys(input, yes ? "y" : "n");
    EXPECT_EQ(calc::RunMenuAction(calc::ItemClear), calc::ItemAssets);
    EXPECT_TRUE(asked);
    const calc::Totals totals = calc::ComputeTotals();
    EXPECT_EQ(totals.assets, calc::Real48FromInt(yes ? 0 : 100));
    EXPECT_EQ(calc::Group(calc::OtherGroup).total(), calc::Real48FromInt(yes ? 0 : 200));
    // Clearing is itself an unsaved change, so the flag stays set after yes as well as after no.
    EXPECT_TRUE(calc::App().DataChanged);
  }
}

TEST_F(MainMenuTest, QuitAsksAccordingToTheChangedFlag) {
  struct Case {
    bool changed;
    const char* answer;
    const char* question;
    int result;
  };
  // The answer n has opposite effects: without changes it declines to quit, with changes it
  // declines to save and quits. There, c is the answer that stays.
  const Case cases[] = {
      {false, "y", "Are you sure you want to quit?", calc::kResultQuit},
      {false, "n", "Are you sure you want to quit?", calc::kResultNone},
      {true, "n", "Your data has changed.", calc::kResultQuit},
      {true, "c", "Do you wish to save it?", calc::kResultNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string{c.question} + " " + c.answer);
    calc::App().DataChanged = c.changed;
    ScriptedInput input;
    bool asked = false;
    input.Then([&asked, &c] { asked = OnScreen(c.question); });
    Keys(input, std::string{"Esc Enter "} + c.answer);  // Esc and Enter answer nothing
    EXPECT_EQ(calc::RunMenuAction(calc::ItemQuit), c.result);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(OnScreen(c.question));
  }
}

// Yes to saving opens the save dialog and stays in the menu.
TEST_F(MainMenuTest, QuitWithSavingStays) {
  calc::App().DataChanged = true;
  ScriptedInput input;
  Keys(input, "y");
  input.Pause(kPressHalts);
  bool dialog = false;
  input.Then([&dialog] { dialog = OnScreen("Save data file"); });
  Keys(input, "Esc");
  // Esc in the dialog gives up quitting as well: the dialog's key comes back instead of
  // kResultQuit, and the data still counts as changed.
  EXPECT_EQ(calc::RunMenuAction(calc::ItemQuit), pc::kKeyEsc);
  EXPECT_TRUE(dialog);
  EXPECT_TRUE(calc::App().DataChanged);
}

// The save dialog's name field puts up its own pointer; saving on the way
// out must give the menu its pointer back, as the Save item does.
TEST_F(MainMenuTest, QuitWithSavingGivesTheMenuItsPointerBack) {
  textui::SetTextPointer(textui::PointerDiamond);
  calc::App().DataChanged = true;
  ScriptedInput input;
  Keys(input, "y");
  input.Pause(kPressHalts);
  bool inverse = false;
  input.Then([&inverse] {
    // Read while the name field is active. Without this, the checks at the end would also pass if
    // the pointer had never changed.
    inverse = pc::Machine().mouse.screen_mask == textui::PointerInverse.screenMask;
  });
  Keys(input, "Esc");
  EXPECT_EQ(calc::RunMenuAction(calc::ItemQuit), pc::kKeyEsc);
  EXPECT_TRUE(inverse);
  EXPECT_EQ(pc::Machine().mouse.screen_mask, textui::PointerDiamond.screenMask);
  EXPECT_EQ(pc::Machine().mouse.cursor_mask, textui::PointerDiamond.cursorMask);
}

TEST_F(MainMenuTest, HelpAndAboutReturnToAssetsAndKeepTheirPlace) {
  ScriptedInput input;
  std::string title;
  input.Then([&title] { title = Chars(1, 1, 80); });
  Keys(input, "Down Down Down Esc");
  EXPECT_EQ(calc::RunMenuAction(calc::ItemHelp), calc::ItemAssets);
  EXPECT_EQ(calc::App().HelpTop, 3);
  EXPECT_EQ(textui::MessageBoxes().PlaceholderFile.view(), "Help Text");

  ScriptedInput about;
  // The l closes the view, yet the result is ItemAssets and not the item that l selects elsewhere.
  Keys(about, "Down l");
  EXPECT_EQ(calc::RunMenuAction(calc::ItemAbout), calc::ItemAssets);
  EXPECT_EQ(calc::App().AboutTop, 1);
  EXPECT_EQ(textui::MessageBoxes().PlaceholderFile.view(), "About Text");
}

// The loop itself: hot keys, Enter, the highlight after each action, the
// beep for input that does nothing, and the end.
TEST_F(MainMenuTest, LoopRunsActionsAndMovesTheHighlight) {
  ScriptedInput input;
  // The x belongs to no menu item and accounts for the single beep expected at the end.
  Keys(input, "x Down Down");
  int before = -1;
  input.Then([&before] { before = textui::Menu().MenuCurrent; });
  Keys(input, "a");
  input.Pause(kPressHalts);
  // Stores 5 and leaves by q. That only moves the highlight to Quit without running it, so the
  // script can go on with F6.
  Keys(input, "5 Enter q");
  input.Pause(kPressHalts);
  int afterEntry = -1;
  bool changed = false;
  input.Then([&] {
    afterEntry = textui::Menu().MenuCurrent;
    changed = calc::App().DataChanged;
  });
  Keys(input, "F6");
  input.Pause(kPressHalts);
  Keys(input, "y");
  input.Pause(kPressHalts);
  int afterClear = -1;
  input.Then([&afterClear] { afterClear = textui::Menu().MenuCurrent; });
  // Clearing left the changed flag set, so n declines to save and ends the loop. With the flag
  // reset, the same n would mean staying in the menu.
  Keys(input, "End Enter n");
  calc::RunMainMenu();
  EXPECT_EQ(before, 2);
  EXPECT_EQ(afterEntry, calc::ItemQuit);
  EXPECT_TRUE(changed);
  EXPECT_EQ(afterClear, calc::ItemAssets);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(calc::App().DialogColumn, 28);
  EXPECT_EQ(calc::ComputeTotals().assets, calc::kReal48Zero);
}

TEST_F(MainMenuTest, TheLoopStartsUnchangedOnTheFirstScreens) {
  // RunMainMenu has to reset both of these as it starts.
  calc::App().DataChanged = true;
  calc::App().AssetScreen = 3;
  ScriptedInput input;
  std::string title;
  Keys(input, "a");
  input.Pause(kPressHalts);
  input.Then([&title] { title = Chars(3, 24, 52); });
  // The q highlights Quit, Enter runs it and y confirms. Were the flag still set, y would open the
  // save dialog instead of ending the loop.
  Keys(input, "q Enter y");
  calc::RunMainMenu();
  EXPECT_NE(title.find("C A S H"), std::string::npos) << title;
  EXPECT_FALSE(calc::App().DataChanged);
}

}  // namespace
