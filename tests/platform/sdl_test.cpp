// The window's arithmetic and its keyboard, without opening a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sdl/layout.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_front_end.h"
#include "support/temp_dir.h"

namespace {

using namespace pc::sdl;

TEST(WindowLayout, PictureKeepsItsAspectWithBorders) {
  const Aspect pc_monitor = PictureAspect(false);
  EXPECT_EQ(FitPicture(640, 480, pc_monitor), (Rect{0, 0, 640, 480}));
  EXPECT_EQ(FitPicture(1920, 1080, pc_monitor), (Rect{240, 0, 1440, 1080}));
  EXPECT_EQ(FitPicture(800, 1000, pc_monitor), (Rect{0, 200, 800, 600}));
  EXPECT_EQ(FitPicture(1280, 800, PictureAspect(true)), (Rect{0, 200, 1280, 400}));
  EXPECT_EQ(FitPicture(0, 100, pc_monitor), Rect{});
}

TEST(WindowLayout, ScaleGivesWholeMultiplesAndFitsTheDesktop) {
  EXPECT_EQ(WindowSize(2, false, 1920, 1080).width, 1280);
  EXPECT_EQ(WindowSize(2, false, 1920, 1080).height, 960);
  EXPECT_EQ(WindowSize(3, true, 1920, 1080).height, 600);
  EXPECT_EQ(WindowSize(0, false, 1920, 1080).height, 960);  // 1440 would not fit
  EXPECT_EQ(WindowSize(0, false, 800, 600).width, 640);
  EXPECT_EQ(WindowSize(5, false, 1920, 1080).height, 960);  // reduced to what fits
  EXPECT_EQ(WindowSize(4, true, 800, 600).width, 640);
}

// Whole-factor enlargement, then a blend only where two source pixels meet.
TEST(WindowLayout, SharpScaleRepeatsPixelsAndBlendsOnlyTheirSeams) {
  const auto sources = [](const std::vector<ScaleStep>& steps) {
    std::vector<int> from;
    for (const ScaleStep& s : steps) from.push_back(s.weight == 0 ? s.from : -1 - s.from);
    return from;
  };
  // A whole factor repeats each pixel, with no blending.
  EXPECT_EQ(sources(SharpScale(2, 6)), (std::vector<int>{0, 0, 0, 1, 1, 1}));
  // 2 to 5: factor 2 and one target pixel on the seam, half and half.
  const std::vector<ScaleStep> seam = SharpScale(2, 5);
  EXPECT_EQ(sources(seam), (std::vector<int>{0, 0, -1, 1, 1}));
  EXPECT_EQ(seam[2].weight, 128);
  // 200 rows to 960: enlarged four times, then 800 to 960, so a target row
  // is 5/6 of an enlarged one and each of the 199 seams blends one or two.
  const std::vector<ScaleStep> rows = SharpScale(200, 960);
  int blended = 0;
  for (std::size_t t = 0; t < rows.size(); ++t) {
    ASSERT_LT(rows[t].from, 200);
    if (rows[t].weight != 0) {
      ++blended;
      ASSERT_LT(rows[t].from, 199);
    }
    if (t > 0) {
      ASSERT_GE(rows[t].from, rows[t - 1].from);
    }
  }
  EXPECT_GE(blended, 199);
  EXPECT_LE(blended, 2 * 199);
  EXPECT_EQ(rows.front(), (ScaleStep{0, 0}));
  EXPECT_EQ(rows.back(), (ScaleStep{199, 0}));
  // Smaller than the source: plain smoothing between neighbours.
  EXPECT_EQ(SharpScale(640, 320).size(), 320u);
  EXPECT_TRUE(SharpScale(0, 10).size() == 10 && SharpScale(10, 0).empty());
}

// A device whose clock runs 5 % fast (as SDL's dummy driver does) or slow:
// the stream is anchored again now and then, by what it drifted since the
// last time, so sounds stay within a few buffers of their time.
TEST(WindowAudio, AnchorFollowsADriftingDeviceWithoutRunningAway) {
  for (const double speed : {1.05, 0.95}) {
    AudioAnchor anchor;
    constexpr std::int64_t kBufferNs = 11'609'977;  // 512 samples at 44.1 kHz
    pc::Ticks played = 0;
    std::int64_t now_ns = 0;
    for (int buffer = 0; buffer < 3000; ++buffer) {  // about 35 s
      anchor.Follow(now_ns, played);
      played += 512 * pc::kTimerClockHz / 44100;
      now_ns += static_cast<std::int64_t>(kBufferNs / speed);
    }
    // Sounds land where the stream stands: the anchor moved by the drift.
    const pc::Ticks drift = now_ns * pc::kTimerClockHz / 1'000'000'000 - played;
    EXPECT_LT(std::abs(anchor.origin - drift), pc::kTimerClockHz / 10) << speed;
  }
}

TEST(WindowLayout, WindowPixelsMapToDriverCoordinates) {
  const Rect picture{240, 0, 1440, 1080};
  int x = 0, y = 0;
  WindowToDriver(picture, 240, 0, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  WindowToDriver(picture, 1679, 1079, x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 199);
  WindowToDriver(picture, 10, 2000, x, y);  // on the border: clamped to the edge
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 199);
}

TEST(WindowKeys, UsKeyboardGivesBiosKeyWords) {
  const struct {
    SDL_Scancode scancode;
    std::uint16_t mods;
    std::uint16_t word;
  } cases[] = {
      {SDL_SCANCODE_A, 0, 0x1E61},
      {SDL_SCANCODE_A, KMOD_LSHIFT, 0x1E41},
      {SDL_SCANCODE_A, KMOD_CAPS, 0x1E41},
      {SDL_SCANCODE_A, KMOD_CAPS | KMOD_LSHIFT, 0x1E61},
      {SDL_SCANCODE_A, KMOD_LCTRL, 0x1E01},
      {SDL_SCANCODE_S, KMOD_LALT, 0x1F00},
      {SDL_SCANCODE_1, KMOD_LSHIFT, 0x0221},
      {SDL_SCANCODE_SLASH, 0, 0x352F},
      {SDL_SCANCODE_RETURN, 0, 0x1C0D},
      {SDL_SCANCODE_ESCAPE, 0, 0x011B},
      {SDL_SCANCODE_TAB, KMOD_LSHIFT, 0x0F00},
      {SDL_SCANCODE_LEFT, KMOD_LCTRL, 0x7300},
      {SDL_SCANCODE_F1, 0, 0x3B00},
      {SDL_SCANCODE_F4, KMOD_LALT, 0x6B00},
      {SDL_SCANCODE_KP_8, 0, 0x4800},
      {SDL_SCANCODE_KP_8, KMOD_NUM, 0x4838},
      {SDL_SCANCODE_SPACE, 0, 0x3920},
      {SDL_SCANCODE_DELETE, 0, 0x5300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(c.scancode) << " mods " << c.mods);
    EXPECT_EQ(KeyWordOfSdl(c.scancode, c.mods), c.word);
  }
  EXPECT_EQ(ShiftFlagsOfSdl(KMOD_LSHIFT | KMOD_LCTRL), 0x06);
}

TEST(WindowKeys, LayoutCharactersComeWithTheKeysUsScanCode) {
  const struct {
    unsigned x11_keycode;  // the physical key as the X server names it
    SDL_Scancode scancode;
    char32_t ch;  // what the layout typed on it
    std::uint16_t word;
  } cases[] = {
      {29, SDL_SCANCODE_Y, U'z', 0x157A},               // German: z on the US Y key
      {47, SDL_SCANCODE_SEMICOLON, U'\u00F6', 0x2794},  // ö is 94h
      {24, SDL_SCANCODE_Q, U'@', 0x1040},               // AltGr-Q
      {94, SDL_SCANCODE_NONUSBACKSLASH, U'<', 0x563C},
      {38, SDL_SCANCODE_A, U'A', 0x1E41},          // the US layout as before
      {47, SDL_SCANCODE_SEMICOLON, U'\u0153', 0},  // œ: not in code page 437
      {23, SDL_SCANCODE_TAB, U'\t', 0},            // control characters are keys
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(c.scancode));
    const std::uint8_t scan = ScanCodeOfX11Key(c.x11_keycode);
    EXPECT_EQ(KeyWordOfText(scan, c.ch), c.word);
    if (c.word != 0 && TypesText(c.scancode)) {
      EXPECT_EQ(UsScanCode(c.scancode), scan);
    }
  }
  // Keys without characters stay as they were, whatever the layout.
  for (const SDL_Scancode sc : {SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_LEFT,
                                SDL_SCANCODE_F1, SDL_SCANCODE_KP_1}) {
    EXPECT_FALSE(TypesText(sc)) << SDL_GetScancodeName(sc);
  }
  EXPECT_EQ(ScanCodeOfX11Key(8), 0);  // below the first key
}

TEST(WindowKeys, CtrlAndAltTakeTheLetterTheLayoutPutsOnTheKey) {
  // German: the US Y key is Z, so Alt with it is Alt-Z (2C00h) and Ctrl Ctrl-Z.
  EXPECT_EQ(KeyWordOfSdl(SDL_SCANCODE_Y, KMOD_LALT, SDLK_z), 0x2C00);
  EXPECT_EQ(KeyWordOfSdl(SDL_SCANCODE_Y, KMOD_LCTRL, SDLK_z), 0x2C1A);
  EXPECT_EQ(KeyWordOfSdl(SDL_SCANCODE_S, KMOD_LALT, SDLK_s), 0x1F00);
  // Keys that are not letters on the layout keep their place.
  EXPECT_EQ(KeyWordOfSdl(SDL_SCANCODE_1, KMOD_LALT, SDLK_1),
            KeyWordOfSdl(SDL_SCANCODE_1, KMOD_LALT));
}

TEST(WindowScreenshot, SharpScalingRepeatsWholePixelsAndBlendsOnlyTheRest) {
  // Two columns, black and white, two rows: at 4 x 5 each column is two
  // pixels wide, and of the five rows (2.5 each) only the middle one blends.
  pc::Frame frame{2, 2, {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}};
  const pc::Frame out = ScaleSharp(frame, 4, 5);
  ASSERT_EQ(out.pixels.size(), 20u);
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(out.pixels[y * 4 + 0], 0x000000u);
    EXPECT_EQ(out.pixels[y * 4 + 1], 0x000000u);
    EXPECT_EQ(out.pixels[y * 4 + 2], 0xFFFFFFu);
    EXPECT_EQ(out.pixels[y * 4 + 3], 0xFFFFFFu);
  }
  pc::Frame rows{1, 2, {0x000000, 0xFFFFFF}};
  const pc::Frame tall = ScaleSharp(rows, 1, 5);
  EXPECT_EQ(tall.pixels, (std::vector<std::uint32_t>{0, 0, 0x808080, 0xFFFFFF, 0xFFFFFF}));
}

TEST(WindowScreenshot, BothPicturesAreSavedAndASecondShotGetsANameOfItsOwn) {
  testsupport::TempDir dir("shots");
  pc::Frame frame{640, 200, std::vector<std::uint32_t>(640 * 200, 0x123456)};
  const auto first = SaveScreenshot(dir.Path(), "game", frame, PictureAspect(false));
  const auto second = SaveScreenshot(dir.Path(), "game", frame, PictureAspect(false));
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  const std::vector<std::string> names = dir.Names();
  ASSERT_EQ(names.size(), 4u);
  const std::string raw = first->stem().string() + "-raw.png";
  EXPECT_NE(std::find(names.begin(), names.end(), raw), names.end());
  EXPECT_FALSE(SaveScreenshot(dir.Path() / "missing", "game", frame, PictureAspect(false)));
}

}  // namespace
