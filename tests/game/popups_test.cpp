/*
 * Checks message boxes, the yes-or-no question and the line editor on a real graphics screen.
 * Layouts are tested by drawing the expected box with the engine's own primitives and comparing
 * full screens. Input comes in two ways: steps queued for the moments when the code waits, or keys
 * pushed in advance for ReadLine. The tests also follow what must be left behind: the restored
 * screen, the released SavedPopUp and the right state of the pointer.
 */
#include "game/popups.h"

#include <string>

#include "popups_fixture.h"

namespace {

using game::PopUps;

class PopUpsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    EnterGraphics(engine::kEgaMode);
    game::ClearScreen();
  }
};

// Where a box's lines must go, drawn with the primitives themselves.
struct Line {
  // The top left pixel of the first character, counted from the corner of the screen, not of the
  // box.
  int x, y;
  std::string_view text;
};

// The colour byte holds the background in its high half and the text in its low half: 0x8B is text
// 11 on 8. The frame colour is passed separately because it can differ from the text. The screen
// is cleared before and after, so call this before drawing what is to be compared.
std::vector<int> ExpectedBox(int x, int y, int w, int h, std::uint8_t colors, int frame,
                             std::initializer_list<Line> lines) {
  game::ClearScreen();
  // The far corners are part of the box, hence the minus one: 300 wide from 170 ends at 469.
  const auto x2 = static_cast<std::uint16_t>(x + w - 1);
  const auto y2 = static_cast<std::uint16_t>(y + h - 1);
  engine::FillRect(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), x2, y2,
                   colors >> 4);
  engine::DrawFrame(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), x2, y2,
                    static_cast<std::int16_t>(frame));
  engine::FontInfo& font = game::GameFont();
  engine::SetTextColor(font, colors & 0x0F);
  engine::SetTextBackground(font, colors >> 4);
  for (const Line& line : lines) {
    engine::DrawText(font, static_cast<std::uint16_t>(line.x), static_cast<std::uint16_t>(line.y),
                     line.text);
  }
  const std::vector<int> screen = Screen();
  game::ClearScreen();
  return screen;
}

TEST_F(PopUpsTest, BoxesCentreThemselvesAndTheirCaretLinesNineRowsApart) {
  // Centred: 640 - 300 and 200 - 28 halved; the caret line's 29 characters
  // centred in the 292 pixels inside the margins.
  std::vector<int> expected =
      ExpectedBox(170, 86, 300, 28, 0x8B, 0x8B & 7, {{204, 98, "Enter type of game (1 - 3):  "}});
  // The text is 29 * 8 = 232 pixels wide, leaving 60 of 292, so it starts at 170 + 4 + 30 = 204.
  // The empty first line puts it at 86 + 3 + 9 = 98.
  game::ShowMessageBox(-1, -1, 300, 28, "\n^Enter type of game (1 - 3):  \n\n", false, 0x8B);
  EXPECT_EQ(game::PopUpX(), 170);
  EXPECT_EQ(game::PopUpY(), 86);
  EXPECT_TRUE(Screen() == expected);

  // Plain lines at the margin; a centred line too long for the box starts
  // left of it (signed arithmetic); the frame takes the mask in force.
  game::SetFrameColorMask(15);
  expected = ExpectedBox(100, 50, 40, 40, 0x8B, 0x8B,
                         {{104, 53, "AB"}, {96, 62, "ABCDEF"}, {104, 80, "C"}});
  game::ClearScreen();
  // ABCDEF needs 48 pixels where 32 are free: 104 + (32 - 48) / 2 = 96. In unsigned arithmetic the
  // negative half would send it far off.
  game::ShowMessageBox(100, 50, 40, 40, "AB\n^ABCDEF\n\nC", false, 0x8B);
  EXPECT_EQ(game::PopUpX(), 100);
  EXPECT_TRUE(Screen() == expected);
}

TEST_F(PopUpsTest, ABoxKeepsTheScreenUnderItAndTheCloseGivesItBack) {
  // This gives the first 1 in the recorded calls; the box and the close then add a hide (2) and a
  // show (1) each.
  engine::MouseShow();
  const std::vector<int> before = Screen();
  game::ShowMessageBox(-1, -1, 386, 112, "^HIGH SCORES", true, 0x8B);
  EXPECT_FALSE(Screen() == before);
  EXPECT_TRUE(PointerShown());
  game::ClosePopUp();
  EXPECT_TRUE(Screen() == before);
  EXPECT_TRUE(PopUps().SavedPopUp.data.empty());
  // The pointer is off while each of them draws.
  EXPECT_EQ(PointerCalls(), (std::vector<std::uint16_t>{1, 2, 1, 2, 1}));
}

TEST_F(PopUpsTest, YesOrNoComesFromTheKeyInEitherCaseOrFromTheButton) {
  struct Case {
    std::vector<std::uint16_t> keys;
    std::uint16_t buttons;  // a click after the keys
    char answer;
  };
  // The last row holds both buttons down: the right one wins and the answer is no.
  const Case cases[] = {
      {{Key('y')}, 0, 'Y'},
      {{Key('N')}, 0, 'N'},
      {{Key('x'), Key(' '), pc::kKeyF1, Key('n')}, 0, 'N'},  // other keys do nothing
      {{}, kLeft, 'Y'},
      {{}, kRight, 'N'},
      {{Key('q')}, kLeft | kRight, 'N'},
  };
  for (const Case& c : cases) {
    game::ClearScreen();
    const std::vector<int> before = Screen();
    // One step per key, so a key that does nothing is followed by another wait that takes the
    // next.
    for (std::uint16_t key : c.keys) KeyWhenIdle(key);
    if (c.buttons != 0) ClickWhenIdle(c.buttons);
    EXPECT_EQ(game::AskYesNo("Are you sure you want to quit (Y/N)?"), c.answer);
    EXPECT_TRUE(Screen() == before);
    EXPECT_TRUE(PopUps().SavedPopUp.data.empty());
    front_end_.Clear();
    pc::SetMouseButtons(0);
  }
}

TEST_F(PopUpsTest, TheQuestionBoxFitsItsTextAndFramesItInTheTextColour) {
  // 36 characters: 346 pixels wide, the text 29 pixels in and 10 down.
  const std::vector<int> expected = ExpectedBox(
      147, 86, 346, 28, 0x8B, 0x0B, {{176, 96, "Are you sure you want to quit (Y/N)?"}});
  // The screen has to be copied during the wait, since the question is taken off again before
  // AskYesNo returns. The expected box is centred: (640 - 346) / 2 = 147, and 147 + 29 = 176.
  std::vector<int> asking;
  WhenIdle([&] { asking = Screen(); });
  KeyWhenIdle(Key('n'));
  game::AskYesNo("Are you sure you want to quit (Y/N)?");
  EXPECT_TRUE(asking == expected);
}

TEST_F(PopUpsTest, ThePointerComesBackAfterTheQuestionOnlyWithNoCardInPlay) {
  // The pointer is on before the question in both rounds, so what follows depends on the game
  // state and not on how it was.
  for (const std::int16_t state : {game::kStateIdle, game::kStateFalling}) {
    game::Game().GameState = state;
    engine::MouseShow();
    bool shown_while_asking = false;
    WhenIdle([&] { shown_while_asking = PointerShown(); });
    KeyWhenIdle(Key('n'));
    game::AskYesNo("Are you sure you want to quit (Y/N)?");
    EXPECT_TRUE(shown_while_asking);
    EXPECT_EQ(PointerShown(), state == game::kStateIdle) << state;
    while (engine::Mouse().show_level > 0) engine::MouseHide();
  }
}

TEST_F(PopUpsTest, WhileExitingTheQuestionAnswersAtOnceAndStaysOnTheScreen) {
  game::Game().Exiting = true;
  const std::vector<int> before = Screen();
  // The answer 0 is neither Y nor N, so a caller cannot take it for a choice.
  EXPECT_EQ(game::AskYesNo("Returning to menu. Please wait."), 0);
  EXPECT_FALSE(Screen() == before);
  EXPECT_EQ(front_end_.idles, 0);
}

TEST_F(PopUpsTest, TheLineEditorTakesCharactersUpToItsLengthAndEndsOnEnterOrEsc) {
  struct Case {
    std::string start;
    int max_length;
    std::vector<std::uint16_t> keys;
    std::string text;
    std::uint8_t ended;
  };
  // In the second row C finds the text full and is dropped, so Backspace removes B and D takes its
  // place. In the third, Backspace on an empty text does nothing. Esc returns 27 but keeps what
  // was typed; undoing it is left to the caller.
  const Case cases[] = {
      {"", 20, {Key('A'), Key('b'), pc::kKeyEnter}, "Ab", 13},
      {"", 2, {Key('A'), Key('B'), Key('C'), pc::kKeyBackspace, Key('D'), pc::kKeyEnter}, "AD", 13},
      {"", 1, {pc::kKeyBackspace, pc::kKeyBackspace, Key('2'), pc::kKeyEsc}, "2", 27},
      {"3",
       1,
       {pc::kKeyF1, pc::kKeyCtrlEnter, pc::kKeyLeft, pc::kKeyEnter},
       "3",
       13},  // ignored keys
      {"Pat", 20, {pc::kKeyBackspace, pc::kKeyBackspace, pc::kKeyEsc}, "P", 27},
  };
  for (const Case& c : cases) {
    std::string text = c.start;
    // Pushed before the call, so these cases also need ReadLine to keep keys typed ahead, unlike
    // the page viewer.
    for (std::uint16_t key : c.keys) pc::PushKey(key);
    EXPECT_EQ(game::ReadLine(100, 60, text, c.max_length, 0x8B), c.ended) << c.start;
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(PopUpsTest, TheCursorIsAnEightByEightBlockAfterTheTextAndBackspaceErasesCleanly) {
  game::ShowMessageBox(80, 50, 200, 30, "", false, 0x8B);
  std::string text;
  for (std::uint16_t key : {Key('A'), Key('B'), pc::kKeyBackspace, Key('C'), pc::kKeyEnter}) {
    pc::PushKey(key);
  }
  game::ReadLine(100, 60, text, 20, 0x8B);
  const std::vector<int> edited = Screen();
  // Two characters of 8 pixels from 100 put the block at 116 to 123. The row and the column just
  // past it must still show background 8, so it is no larger than 8 by 8.
  EXPECT_TRUE(Filled(edited, 116, 60, 123, 67, 11));
  EXPECT_TRUE(Filled(edited, 116, 68, 123, 68, 8));
  EXPECT_TRUE(Filled(edited, 124, 60, 124, 67, 8));

  // The same as editing nothing but starting from the final text.
  game::ShowMessageBox(80, 50, 200, 30, "", false, 0x8B);
  text = "AC";
  pc::PushKey(pc::kKeyEnter);
  game::ReadLine(100, 60, text, 20, 0x8B);
  EXPECT_TRUE(Screen() == edited);
}

TEST_F(PopUpsTest, TheLineEditorIsKeyboardOnlyWithThePointerOff) {
  engine::MouseShow();
  std::string text;
  // Starts as true so that the check fails if the step never runs.
  bool shown_while_editing = true;
  // Comes before the Enter step; the editor has to let the click pass and wait on.
  ClickWhenIdle(kLeft);
  WhenIdle([&] {
    shown_while_editing = PointerShown();
    pc::PushKey(pc::kKeyEnter);
  });
  EXPECT_EQ(game::ReadLine(100, 60, text, 20, 0x8B), 13);
  EXPECT_FALSE(shown_while_editing);
  EXPECT_TRUE(PointerShown());
}

}  // namespace
