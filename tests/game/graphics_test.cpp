/*
 * Runs the loading of the picture set, the progress bar, the cell backgrounds and the sound button
 * against libraries written for each test. Each picture is one flat colour derived from its table
 * index, so a single pixel tells which picture was drawn. Most tests enter the graphics mode and
 * load just the entries they need, while the start-up, error and bar tests run the whole
 * game::LoadGraphicsSet with keys or a planned failure. Loops over modes and cases power the
 * machine on again, so that nothing loaded earlier can help a later case.
 */
#include "game/graphics.h"

#include <algorithm>
#include <string>

#include "engine/lzhuf.h"
#include "engine/sound.h"
#include "game/critical.h"
#include "game/highscores.h"
#include "game/pictures.h"
#include "game/soundicon.h"
#include "graphics_fixture.h"
#include "popups_fixture.h"

namespace {

using game::PictureSet;
using picturetest::ColourOfPicture;
using picturetest::LibraryEntry;

// What a mode's screens look like: its colour bytes, its progress bar, and
// the palette indices its colours show as (mode 6 shows odd as white).
struct ModeCase {
  std::uint16_t mode;
  game::ColorScheme colors;
  std::uint16_t bar_left, bar_right;
  int shown_as[16];
};
const ModeCase kModes[] = {
    {engine::kEgaMode,
     {0x0A, 0x0A, 0x8B, 5},
     195,
     445,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {engine::kCgaMode,
     {0xF0, 0x0F, 0x0F, 1},
     287,
     353,
     {0, 15, 0, 15, 0, 15, 0, 15, 0, 15, 0, 15, 0, 15, 0, 15}},
};

class GraphicsTest : public ScreensTest {
 protected:
  // The mode picks the E_ or C_ names and with them four planes or one.
  std::vector<LibraryEntry> SetOf(std::uint16_t mode) const {
    return picturetest::PictureSet(mode == engine::kEgaMode);
  }
  void WriteSet(std::uint16_t mode) const {
    picturetest::WriteStoredLibrary(directory_ / "ZNDLGFX.LIB", SetOf(mode));
  }
  // Loads and cuts one entry of the stored set.
  static void Load(int first, std::string_view name, int count, std::uint32_t size) {
    // A failed ASSERT leaves only this helper, and the calling test goes on. A size of 0 makes the
    // whole entry one picture.
    ASSERT_TRUE(game::LoadEntry(first, name)) << name;
    ASSERT_TRUE(game::SplitPicture(first, count, size)) << name;
  }
};

TEST_F(GraphicsTest, TheStartUpShowsTitleLoadingAndNoticesWithTheSetLoaded) {
  for (const ModeCase& m : kModes) {
    PowerOn({});
    WriteSet(m.mode);
    std::vector<int> prompt, notices;
    bool pointer_seen = false;
    // The start-up waits twice: Space leaves the loading box and Esc the notices. Each step takes
    // its picture before it pushes the key that ends that screen.
    WhenIdle([&] {
      prompt = Screen();
      pointer_seen |= PointerShown();
      pc::PushKey(pc::kKeySpace);
    });
    WhenIdle([&] {
      notices = Screen();
      pointer_seen |= PointerShown();
      pc::PushKey(pc::kKeyEsc);
    });
    engine::MouseReset();
    game::LoadGraphicsSet(m.mode);

    EXPECT_EQ(engine::Video().mode, m.mode);
    EXPECT_TRUE(game::Game().GraphicsEntered);
    EXPECT_TRUE(game::HighScores().read);
    EXPECT_EQ(game::Colors().PopUpColors, m.colors.PopUpColors);
    EXPECT_EQ(game::Colors().NoticeColors, m.colors.NoticeColors);
    EXPECT_EQ(game::Graphics().ErrorBoxSave.data.size(), game::kErrorBoxBytes);
    // A vector that differs from the saved one shows that the game's own critical error handler is
    // in place.
    EXPECT_NE(pc::GetVector(0x24), game::Critical().previous_handler);
    EXPECT_EQ(engine::Lzhuf().ExpandProgressHook, &game::ProgressStep);
    EXPECT_FALSE(pointer_seen);
    const auto& pictures = PictureSet().Pictures;
    EXPECT_EQ(pictures[1].width, 56);
    EXPECT_EQ(pictures[54].height, 28);
    EXPECT_EQ(pictures[75].width, 96);
    // A row of 640 pixels takes 80 bytes and one more, so the background has 81 * 4 * 200 = 64800
    // bytes in EGA and 16200 in CGA.
    EXPECT_EQ(pictures[0].data.size(), (m.mode == engine::kEgaMode ? 81u * 4 : 81u) * 200);

    // Expected colours pass through the mode's table. For these boxes the low three bits of a
    // colour byte give the frame and the high half the fill: 0x0A means frame 2 on 0.
    auto shown = [&m](int colour) { return m.shown_as[colour & 15]; };
    // The title box stays behind the loading box, which now asks to go on.
    EXPECT_EQ(At(prompt, 170, 10), shown(m.colors.TitleColors & 7));
    EXPECT_EQ(At(prompt, 469, 130), shown(m.colors.TitleColors & 7));
    // The title picture is number 57, so its colour is 115 % 16 = 3, which mode 6 shows as white.
    EXPECT_TRUE(Filled(prompt, 240, 12, 399, 51, shown(ColourOfPicture(57))));
    EXPECT_EQ(At(prompt, 153, 169), shown(m.colors.TitleColors & 7));
    EXPECT_TRUE(Filled(prompt, 160, 190, 480, 193, shown(m.colors.TitleColors >> 4)));
    // The notices on the cleared screen, framed in the title sequence's mask.
    EXPECT_EQ(At(notices, 50, 7), shown(m.colors.NoticeColors & 7));
    EXPECT_EQ(At(notices, 589, 192), shown(m.colors.NoticeColors & 7));
    EXPECT_EQ(At(notices, 51, 8), shown(m.colors.NoticeColors >> 4));
    EXPECT_EQ(At(notices, 0, 0), shown(5));
    EXPECT_EQ(At(notices, 2, 0), shown(8));
    EXPECT_EQ(At(notices, 0, 1), shown(8));
    EXPECT_EQ(At(notices, 3, 199), shown(5));
    EXPECT_TRUE(front_end_.Done());
  }
}

TEST_F(GraphicsTest, SplittingGivesEveryPictureTheHeaderAndItsShareOfTheEntry) {
  EnterGraphics(engine::kEgaMode);
  WriteSet(engine::kEgaMode);
  // The name is in lower case here but in upper case in the library: the lookup ignores case.
  ASSERT_TRUE(game::LoadEntry(58, "e_nums.pic"));
  // The entry holds 7 bytes of header and 10 * 108 = 1080 of pictures, while 11 would need 1188.
  EXPECT_FALSE(game::SplitPicture(58, 11, 108));  // more than the entry holds
  ASSERT_TRUE(game::SplitPicture(58, 10, 108));
  const engine::FarPointer entry = PictureSet().entries[58];
  for (int i = 0; i < 10; ++i) {
    const engine::ScreenImage& digit = PictureSet().Pictures[58 + i];
    EXPECT_EQ(digit.width, 12);
    EXPECT_EQ(digit.height, 9);
    EXPECT_EQ(digit.bytes_per_row, 3);
    // The digits are views into the loaded entry, not copies, so they are valid only as long as
    // its block. Digit i starts at 7 + 108 * i; digit 2, for example, at 223.
    EXPECT_EQ(digit.data.data(), engine::FarBytes(entry, 7 + 108 * (i + 1)).data() + 7 + 108 * i);
    EXPECT_EQ(digit.data.size(), 108u);
  }
  ASSERT_TRUE(game::SplitPicture(58, 1, 0));  // the whole entry as one picture
  EXPECT_EQ(PictureSet().Pictures[58].data.size(), 1080u);
}

TEST_F(GraphicsTest, AMissingOrShortEntryEndsTheGameWithItsMessage) {
  struct Case {
    std::uint16_t mode;
    std::string entry;  // left out, or cut short when `cut`
    bool cut;
    std::string message;
  };
  // The digits and the hand names end with the same message as the sound button, so the message
  // alone does not tell these three entries apart.
  const Case cases[] = {
      {engine::kEgaMode, "*", false, "can't load ega gname"},  // no library
      {engine::kCgaMode, "C_GNAME.PIC", false, "can't load cga gname"},
      {engine::kEgaMode, "E_BACK.PIC", false, "can't load ega background"},
      {engine::kEgaMode, "E_BLOCKS.PIC", false, "can't load ega blocks"},
      {engine::kCgaMode, "C_BLOCKS.PIC", true, "can't load cga blocks"},
      {engine::kEgaMode, "E_SOUND.PIC", false, "can't load ega sounds"},
      {engine::kCgaMode, "C_NUMS.PIC", false, "can't load cga sounds"},
      {engine::kEgaMode, "E_HANDS.PIC", true, "can't load ega sounds"},
  };
  for (const Case& c : cases) {
    PowerOn({});
    std::filesystem::remove(directory_ / "ZNDLGFX.LIB");
    std::vector<LibraryEntry> entries = SetOf(c.mode);
    if (c.entry != "*") {
      auto found = std::find_if(entries.begin(), entries.end(),
                                [&](const LibraryEntry& e) { return e.name == c.entry; });
      ASSERT_NE(found, entries.end());
      if (c.cut) {
        // One byte less leaves the last picture short of its full size, so the entry loads but
        // cannot be split.
        found->data.pop_back();
      } else {
        entries.erase(found);
      }
      picturetest::WriteStoredLibrary(directory_ / "ZNDLGFX.LIB", entries);
    }
    // Throws away earlier output, so that the message found below belongs to this case.
    pc::TakeConsole();
    EXPECT_EQ(ExitStatusOf([&] { game::LoadGraphicsSet(c.mode); }), 1) << c.message;
    EXPECT_NE(pc::TakeConsole().find(c.message + "\n"), std::string::npos) << c.message;
  }
}

TEST_F(GraphicsTest, TheBarGrowsTwoPixelsPerStartedKilobyteOfTheSetButNotOfTheTitle) {
  struct Case {
    const ModeCase& m;
    int steps;  // of the background (10,247 bytes), the cards, the sound button and the digits
  };
  // Each entry counts its started kilobytes. In EGA the background gives 11 for 10,247 bytes, the
  // cards 48 for 48,391, the sound button 2 for 1,359 and the digits 2 for 1,087: 63 steps, or 126
  // pixels. CGA has 25 steps.
  const Case cases[] = {{kModes[0], 11 + 48 + 2 + 2}, {kModes[1], 11 + 12 + 1 + 1}};
  for (const Case& c : cases) {
    PowerOn({});
    std::vector<LibraryEntry> entries = SetOf(c.m.mode);
    // Entry 1 is the background; cutting it to this size gives both modes the same 11 steps.
    entries[1].data.resize(10247);
    entries.pop_back();  // the hand names are missing: the game ends there
    // The entries must be compressed, because the bar is moved by the LZHUF expander's progress
    // hook.
    ASSERT_TRUE(picturetest::WriteCompressedLibrary(directory_ / "ZNDLGFX.LIB", entries))
        << "the library tool of the build is needed";
    // With the host shell the exit leaves the screen as it stands.
    game::Game().ShellPresent = true;
    EXPECT_EQ(ExitStatusOf([&] { game::LoadGraphicsSet(c.m.mode); }), 1);
    const std::vector<int> screen = Screen();

    auto shown = [&c](int colour) { return c.m.shown_as[colour & 15]; };
    const int left = c.m.bar_left;
    const int right = c.m.bar_right;
    const int end = left + 2 * c.steps;
    const int border = shown(c.m.colors.TitleColors & 7);
    // The frame lies one pixel outside the bar, which itself covers rows 182 to 191.
    EXPECT_TRUE(Filled(screen, left - 1, 181, right + 1, 181, border));
    EXPECT_TRUE(Filled(screen, left - 1, 192, right + 1, 192, border));
    EXPECT_TRUE(Filled(screen, left - 1, 181, left - 1, 192, border));
    EXPECT_TRUE(Filled(screen, right + 1, 181, right + 1, 192, border));
    EXPECT_TRUE(Filled(screen, left, 182, end, 191, shown(c.m.colors.ProgressColor)));
    EXPECT_TRUE(Filled(screen, end + 1, 182, right, 191, 0));
  }
}

TEST_F(GraphicsTest, TheBarStopsAtItsEnd) {
  EnterGraphics(engine::kEgaMode);
  // Two steps of 2 pixels reach 445; the other three must change neither the position nor the
  // screen.
  game::Graphics().progress_x = 441;
  game::Graphics().progress_right = 445;
  for (int i = 0; i < 5; ++i) game::ProgressStep(0, 0);
  EXPECT_EQ(game::Graphics().progress_x, 445);
  const std::vector<int> screen = Screen();
  EXPECT_TRUE(Filled(screen, 441, 182, 445, 191, 5));
  EXPECT_TRUE(Filled(screen, 446, 182, 447, 191, 0));
}

TEST_F(GraphicsTest, ACellPutBackShowsTheEmptyScreenUnderIt) {
  EnterGraphics(engine::kEgaMode);
  WriteSet(engine::kEgaMode);
  Load(1, "E_BLOCKS.PIC", 54, 896);
  game::ClearScreen();
  // The backgrounds are taken from the screen as it stands, so this has to come before a card is
  // drawn.
  game::CaptureCellBackgrounds();
  // The first index is the column and the second the fine row, so this is column 10, row 27.
  const engine::ScreenImage& last = PictureSet().CellBackgrounds[10][27];
  EXPECT_EQ(last.width, 56);
  EXPECT_EQ(last.height, 7);
  const std::vector<int> empty = Screen();

  game::PutPicture(5, 24 + 56 * 4, 1 + 7 * 10);
  EXPECT_TRUE(Filled(Screen(), 248, 71, 303, 98, ColourOfPicture(5)));
  // A card is 28 pixels high and a cell 7, so it takes four cells, rows 10 to 13, to cover it
  // again.
  for (int row = 10; row < 14; ++row) game::PutCellBackground(4, row);
  EXPECT_TRUE(Screen() == empty);
}

TEST_F(GraphicsTest, TheSoundButtonShowsTheDeviceAfterEveryToggle) {
  for (const bool adlib : {true, false}) {
    PowerOn({});
    WriteSoundFiles();
    engine::SD_OpenAudio();
    engine::SD_Init();
    // The device is forced after SD_Init, so that both kinds can be tested on the same machine.
    engine::Sound().SD_AdLibPresent = adlib;
    const int device = adlib ? engine::kSoundAdLib : engine::kSoundSpeaker;
    // The sounds are loaded with the device selected, and only then is sound switched off, so the
    // first toggle has to bring back this very device.
    engine::SD_SelectDevice(device);
    engine::SD_LoadSounds();
    engine::SD_SelectDevice(engine::kSoundOff);
    EnterGraphics(engine::kEgaMode);
    WriteSet(engine::kEgaMode);
    Load(55, "E_SOUND.PIC", 2, 676);

    // The button is 90 x 13 at (77, 95), so this reads its middle. Picture 55 stands for sound on,
    // in colour 15, and picture 56 for sound off, in colour 1.
    auto icon = [] { return At(Screen(), 77 + 45, 95 + 6); };
    game::DrawSoundIcon();
    EXPECT_EQ(icon(), ColourOfPicture(56));
    game::ToggleSound();
    EXPECT_EQ(engine::Sound().SD_DeviceMode, device);
    EXPECT_EQ(engine::Sound().current_sound, 4);
    EXPECT_EQ(icon(), ColourOfPicture(55));
    game::ToggleSound();
    EXPECT_EQ(engine::Sound().SD_DeviceMode, engine::kSoundOff);
    EXPECT_EQ(icon(), ColourOfPicture(56));
    EXPECT_FALSE(PointerShown());
    engine::SD_Close();
    engine::SD_CloseAudio();
  }
}

TEST_F(GraphicsTest, FreeingReleasesEveryEntryOnceAndEveryCell) {
  EnterGraphics(engine::kEgaMode);
  WriteSet(engine::kEgaMode);
  for (const picturetest::PictureShape& shape : picturetest::kShapes) {
    // The bytes of one picture in four planes: a card has 8 * 28 * 4 = 896.
    const int size = ((shape.width + 7) / 8 + 1) * shape.height * 4;
    Load(shape.first, "E_" + shape.name, shape.count,
         shape.count == 1 ? 0 : static_cast<std::uint32_t>(size));
  }
  game::CaptureCellBackgrounds();
  EXPECT_GT(engine::FarMem().used, 0u);
  game::FreePictures();
  // The pictures of an entry share its block, so each block must be given back once, however many
  // pictures point into it. Zero bytes in use shows that neither an entry nor a cell background
  // was left behind.
  EXPECT_EQ(engine::FarMem().used, 0u);
  EXPECT_TRUE(PictureSet().CellBackgrounds[3][8].data.empty());
  EXPECT_TRUE(PictureSet().Pictures[54].data.empty());
  game::FreePictures();  // nothing is released twice
}

}  // namespace
