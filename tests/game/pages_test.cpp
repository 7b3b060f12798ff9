/*
 * Checks the page viewer, the help and notice texts, and the about box, mostly by comparing whole
 * screens read back as palette indices. ShowPages and the later ShowAbout calls wait for input, so
 * their script steps are queued with WhenIdle before the call, and one of those steps has to end
 * it. The text checks draw nothing; they measure the strings against the room in a box. The about
 * tests add sound files, the speaker and a loaded picture to the same graphics set-up.
 */
#include "game/pages.h"

#include <string>

#include "engine/sound.h"
#include "game/pagetexts.h"
#include "game/pictures.h"
#include "game/popups.h"
#include "graphics_fixture.h"
#include "popups_fixture.h"

namespace {

class PagesTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    EnterGraphics(engine::kEgaMode);
    game::ClearScreen();
  }
};

// One input of a viewer run: a key word, or a click when the key is 0.
struct Input {
  std::uint16_t key;
  std::uint16_t buttons = 0;
};

TEST_F(PagesTest, TheViewerTurnsPagesByKeyAndClickWithinItsBounds) {
  const std::array<std::string_view, 3> pages{"^one", "^two", "^three"};
  // Each page as the viewer draws it.
  std::vector<std::vector<int>> drawn;
  const std::vector<int> empty = Screen();
  for (std::string_view page : pages) {
    game::ShowMessageBox(-1, -1, 540, 186, page, false, 0x8B);
    drawn.push_back(Screen());
    game::ClearScreen();
  }
  auto page_on_screen = [&] {
    const std::vector<int> now = Screen();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if (now == drawn[i]) return static_cast<int>(i);
    }
    // No case expects -1, so a screen differing by even one pixel from the three drawn pages
    // fails.
    return -1;
  };

  struct Case {
    std::vector<Input> inputs;  // the last one leaves
    std::vector<int> pages;     // the page on screen before each input
  };
  // In the first row Up and PgUp have no effect on page 0, End jumps to page 2, a left click there
  // stays, and the right click leaves. In the second, Home goes back from 2 to 0 and a left click
  // turns to 1.
  const Case cases[] = {
      {{{pc::kKeyUp}, {pc::kKeyPgUp}, {pc::kKeyEnd}, {0, kLeft}, {0, kRight}}, {0, 0, 0, 2, 2}},
      {{{pc::kKeyPgDn}, {pc::kKeyDown}, {pc::kKeyDown}, {pc::kKeyHome}, {0, kLeft}, {pc::kKeyEsc}},
       {0, 1, 2, 2, 0, 1}},
      {{{Key('x')}, {pc::kKeyF1}, {pc::kKeyEnd}, {pc::kKeyPgUp}, {pc::kKeyUp}, {pc::kKeySpace}},
       {0, 0, 0, 2, 1, 0}},
      // A key acts by its character: 'Q' has the byte of PgDn's scan code.
      {{{Key('Q')}, {pc::kKeyEsc}}, {0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<int> seen;
    for (const Input& input : c.inputs) {
      // The input is captured by copy because the step runs later, inside ShowPages, when this
      // loop is over.
      WhenIdle([&, input] {
        seen.push_back(page_on_screen());
        pc::SetMouseButtons(input.buttons);
        if (input.key != 0) pc::PushKey(input.key);
      });
      // A click is let go again before the next input.
      if (input.key == 0) WhenIdle([] { pc::SetMouseButtons(0); });
    }
    game::ShowPages(pages, 0x8B);
    EXPECT_EQ(seen, c.pages);
    EXPECT_TRUE(Screen() == empty);
    EXPECT_TRUE(game::PopUps().SavedPopUp.data.empty());
    // A right click that ends the viewer can leave its release step unused, so script and buttons
    // are reset before the next case.
    front_end_.Clear();
    pc::SetMouseButtons(0);
  }
}

TEST_F(PagesTest, KeysTypedAheadAreDroppedBeforeEachWait) {
  const std::array<std::string_view, 2> pages{"one", "two"};
  // If this early Esc were kept, the viewer would leave before waiting and the step below would
  // not run.
  pc::PushKey(pc::kKeyEsc);
  bool waited = false;
  WhenIdle([&] {
    waited = true;
    pc::PushKey(pc::kKeyEsc);
  });
  game::ShowPages(pages, 0x8B);
  EXPECT_TRUE(waited);
}

TEST_F(PagesTest, EveryHelpAndNoticePageFitsTheBoxAndEndsWithItsClosingLine) {
  auto lines_of = [](std::string_view page) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
      const std::size_t end = page.find('\n', start);
      // On the last line end is npos; the length is then larger than the rest and substr cuts it
      // to what is there. A closing newline would yield a final empty line.
      lines.push_back(page.substr(start, end - start));
      if (end == std::string_view::npos) return lines;
      start = end + 1;
    }
  };
  // 20 lines of 9 pixels below the box's top margin stay inside its frame.
  constexpr std::size_t kMostLines = 20;
  for (std::string_view page : game::kHelpPages) {
    const auto lines = lines_of(page);
    EXPECT_LE(lines.size(), kMostLines) << page;
    EXPECT_EQ(lines.back(), "                * PgUp or PgDn for more; ESC to exit *");
    for (std::string_view line : lines) {
      EXPECT_LE(line.size(), 64u) << line;
      EXPECT_TRUE(line.empty() || line.starts_with("   ")) << line;
    }
  }
  for (std::string_view page : game::kNoticePages) {
    const auto lines = lines_of(page);
    EXPECT_LE(lines.size(), kMostLines) << page;
    EXPECT_EQ(lines.back(), "^PRESS SPACE OR RIGHT MOUSE BUTTON TO CONTINUE");
    // The caret marks a centred line and is not drawn, so it may come on top of the 66 characters.
    for (std::string_view line : lines) EXPECT_LE(line.size(), 66u + line.starts_with('^')) << line;
  }
  for (std::string_view text : {game::kTitleText, game::kAboutText}) {
    const auto lines = lines_of(text);
    // Lines start 3 pixels down and take 9 each: 13 lines reach 120 and pass, 14 would reach 129.
    EXPECT_LE(3 + 9 * lines.size(), 121u);
    for (std::string_view line : lines) EXPECT_LE(line.size(), 36u + line.starts_with('^')) << line;
  }
}

class AboutTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    WriteSoundFiles();
    engine::SD_OpenAudio();
    engine::SD_Init();
    engine::SD_SelectDevice(engine::kSoundSpeaker);
    engine::SD_LoadSounds();
    picturetest::WriteStoredLibrary(directory_ / "ZNDLGFX.LIB", picturetest::PictureSet(true));
    ASSERT_TRUE(game::LoadEntry(57, "E_GNAME.PIC"));
    ASSERT_TRUE(game::SplitPicture(57, 1, 0));
  }
  // Sound is closed before the base fixture is torn down, the reverse of the order in SetUp.
  void TearDown() override {
    engine::SD_Close();
    engine::SD_CloseAudio();
    PagesTest::TearDown();
  }
};

TEST_F(AboutTest, TheFirstCallIsTheTitleThatStaysWhileTheSoundPlays) {
  game::ShowAbout();
  EXPECT_TRUE(game::Pages().about_shown);
  EXPECT_EQ(game::PopUpX(), 170);
  EXPECT_EQ(game::PopUpY(), 10);
  EXPECT_TRUE(game::PopUps().SavedPopUp.data.empty());
  EXPECT_EQ(engine::Sound().current_sound, 2);
  const std::vector<int> screen = Screen();
  // The frame mask in force here keeps three bits, so 0x0A becomes 2.
  EXPECT_EQ(At(screen, 170, 10), 0x0A & 7);
  EXPECT_TRUE(Filled(screen, 240, 12, 399, 51, picturetest::ColourOfPicture(57)));
  EXPECT_FALSE(PointerShown());
  EXPECT_EQ(PointerCalls(), (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(front_end_.idles, 0);
}

TEST_F(AboutTest, LaterCallsWaitSilenceAndRestoreAndShowThePointerOnlyWhenIdle) {
  // Uses up the title, so the calls in the loop take the waiting form.
  game::ShowAbout();
  game::SetFrameColorMask(15);
  for (const std::int16_t state : {game::kStateIdle, game::kStateFalling}) {
    game::Game().GameState = state;
    game::ClearScreen();
    engine::MouseShow();
    const std::vector<int> before = Screen();
    std::vector<int> about;
    // Both the screen and the sound have to be caught here, because the box is gone and the sound
    // stopped once ShowAbout returns.
    WhenIdle([&] {
      about = Screen();
      engine::SD_PlaySound(3);
      pc::PushKey(pc::kKeyEnter);
    });
    game::ShowAbout();
    // Centred, text on black, the frame in the text colour.
    EXPECT_EQ(At(about, 170, 39), 0x0B);
    EXPECT_EQ(At(about, 171, 40), 0);
    // The picture keeps its place in the box: 70 right of and 2 below the corner at (170, 39), as
    // in the title at (170, 10).
    EXPECT_TRUE(Filled(about, 240, 41, 399, 80, picturetest::ColourOfPicture(57)));
    EXPECT_EQ(engine::Sound().current_sound, 0);
    EXPECT_TRUE(Screen() == before);
    EXPECT_EQ(PointerShown(), state == game::kStateIdle) << state;
    while (engine::Mouse().show_level > 0) engine::MouseHide();
  }
}

}  // namespace
