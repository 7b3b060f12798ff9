#include "game/graphics.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/lzhuf.h"
#include "game/critical.h"
#include "game/exit.h"
#include "game/globals.h"
#include "game/highscores.h"
#include "game/input.h"
#include "game/pages.h"
#include "game/pictures.h"
#include "game/popups.h"

namespace game {

namespace {

// A library entry of the set: the pictures it holds, the bytes of each in
// either mode, and the word its failure message uses.
struct PictureEntry {
  std::string_view name;  // after the mode's "E_" or "C_"
  int first;
  int count;
  std::uint32_t ega_bytes;  // 0: the whole entry is one picture
  std::uint32_t cga_bytes;
  std::string_view what;
};

constexpr PictureEntry kGameNameEntry{"GNAME.PIC", kGameNamePicture, 1, 0, 0, "gname"};
constexpr std::array<PictureEntry, 5> kPictureEntries{{
    {"BACK.PIC", 0, 1, 0, 0, "background"},
    {"BLOCKS.PIC", kFirstCardPicture, 54, 896, 224, "blocks"},
    {"SOUND.PIC", kSoundOnPicture, 2, 676, 169, "sounds"},
    {"NUMS.PIC", 58, 10, 108, 27, "sounds"},
    {"HANDS.PIC", 68, 8, 1144, 286, "sounds"},
}};

constexpr std::array<std::uint8_t, 6> kScreenPattern{2, 2, 0xCC, 0xCC, 0x33, 0x33};
constexpr std::int16_t kPatternForeground = 5;
constexpr std::int16_t kPatternBackground = 8;

constexpr int kLoadingBoxY = 169;
constexpr int kLoadingBoxWidth = 334;
constexpr int kLoadingBoxHeight = 26;

GraphicsState g_graphics;

bool IsEga(std::uint16_t mode) { return (mode & 0xFF) == engine::kEgaMode; }

void LoadSetEntry(const PictureEntry& entry, std::uint16_t mode) {
  const bool ega = IsEga(mode);
  const std::string name = std::string(ega ? "E_" : "C_") + std::string(entry.name);
  if (!LoadEntry(entry.first, name) ||
      !SplitPicture(entry.first, entry.count, ega ? entry.ega_bytes : entry.cga_bytes)) {
    GameExit(std::string("can't load ") + (ega ? "ega " : "cga ") + std::string(entry.what));
  }
}

}  // namespace

GraphicsState& Graphics() { return g_graphics; }

void ResetGraphics() { g_graphics = {}; }

engine::FontInfo& GameFont() { return *g_graphics.GameFont; }

const ColorScheme& Colors() { return g_graphics.colors; }

void LoadGraphicsSet(std::uint16_t mode) {
  g_graphics.error_box_block = engine::farmalloc(kErrorBoxBytes);
  if (g_graphics.error_box_block.IsNull()) GameExit("Not enough allocate memory!\n");
  g_graphics.ErrorBoxSave.data = engine::FarBytes(g_graphics.error_box_block, kErrorBoxBytes);
  InstallCriticalErrorHandler();
  ReadHighScores();

  engine::InitGraphics(mode);
  g_graphics.GameFont = engine::MakeRomFont(nullptr, engine::kRomFontSize8x8);
  if (g_graphics.GameFont == nullptr) GameExit("Not enough allocate memory!\n");
  Game().GraphicsEntered = true;
  ClearScreen();

  g_graphics.colors = IsEga(mode) ? kEgaColors : kCgaColors;
  LoadSetEntry(kGameNameEntry, mode);
  ShowAbout();
  LoadPictures(mode);

  WaitKeyOrClick();
  ClearScreen();
  ShowNotices();
}

void ClearScreen() {
  engine::FillPattern(0, 0, engine::kScreenWidth - 1, engine::kScreenHeight - 1, kPatternForeground,
                      kPatternBackground, kScreenPattern);
}

void LoadPictures(std::uint16_t mode) {
  engine::SetTextBackground(GameFont(), 0);
  const bool ega = IsEga(mode);
  const std::uint16_t left = ega ? kEgaProgressLeft : kCgaProgressLeft;
  const std::uint16_t right = ega ? kEgaProgressRight : kCgaProgressRight;
  g_graphics.progress_x = left;
  g_graphics.progress_right = right;

  const std::uint8_t title = g_graphics.colors.TitleColors;
  ShowMessageBox(-1, kLoadingBoxY, kLoadingBoxWidth, kLoadingBoxHeight,
                 "^Decompressing Graphics -- Please Wait.", false, title);
  engine::FillRect(left - 1, kProgressTop, right + 1, kProgressBottom, title & 7);
  engine::FillRect(left, kProgressTop + 1, right, kProgressBottom - 1, 0);
  engine::SetExpandProgressHook(ProgressStep);

  for (const PictureEntry& entry : kPictureEntries) LoadSetEntry(entry, mode);

  ShowMessageBox(-1, kLoadingBoxY, kLoadingBoxWidth, kLoadingBoxHeight,
                 "\n^PRESS SPACE OR MOUSE BUTTON TO CONTINUE", false, title);
}

void ProgressStep(std::uint32_t, std::uint32_t) {
  // A set larger than the bar was made for fills it and stops at its end.
  const std::uint16_t x = g_graphics.progress_x;
  if (x + kProgressStep > g_graphics.progress_right) return;
  engine::FillRect(x, kProgressTop + 1, x + kProgressStep, kProgressBottom - 1,
                   g_graphics.colors.ProgressColor);
  g_graphics.progress_x = static_cast<std::uint16_t>(x + kProgressStep);
}

}  // namespace game
