// What the rules and the main loop need of the game's screens: the picture set
// with its cell backgrounds, the sound button, the pop-up boxes, the line
// editor and the pages. The program's entry installs the game's own screens
// (GameScreens) before anything runs; tests install a recording double.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace game {

struct PictureSize {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};

struct ScreenServices {
  // Start-up and exit.
  void (*LoadGraphicsSet)(std::uint16_t mode);
  void (*SetFrameColorMask)(std::uint16_t mask);
  void (*CaptureCellBackgrounds)();
  void (*FreePictures)();

  // Pictures by their index in the picture table; cell backgrounds by cell.
  void (*PutPicture)(int index, int x, int y);
  PictureSize (*SizeOfPicture)(int index);
  void (*PutCellBackground)(int column, int row);
  void (*DrawSoundIcon)();
  void (*ToggleSound)();

  // Pop-ups. x or y of -1 centres the box; `save` keeps the screen under it
  // for ClosePopUp.
  void (*ShowMessageBox)(int x, int y, int width, int height, std::string_view text, bool save,
                         std::uint8_t colors);
  void (*ClosePopUp)();
  int (*PopUpX)();
  int (*PopUpY)();
  std::uint8_t (*PopUpColors)();
  // 'Y' or 'N'; 0 at once while the game is exiting.
  char (*AskYesNo)(std::string_view text);
  // Edits `text` (at most max_length characters); returns the key that ended
  // the input, 13 (Enter) or 27 (Esc).
  std::uint8_t (*ReadLine)(int x, int y, std::string& text, int max_length, std::uint8_t colors);
  void (*ShowHelp)();
  void (*ShowAbout)();
};

void InstallScreens(const ScreenServices* services);
const ScreenServices* Screens();
// No table installed, as before the program's entry installs one.
void ResetScreenServices();

// Picture table indices.
inline constexpr int kBackgroundPicture = 0;
inline constexpr int kCardBackPicture = 54;
inline constexpr int kFirstDigitPicture = 58;
inline constexpr int kFirstHandNamePicture = 66;  // + hand class 2-9

// Key codes of the pop-ups' answers: the keys' characters.
inline constexpr std::uint8_t kEnterKey = pc::KeyChar(pc::kKeyEnter);
inline constexpr std::uint8_t kEscKey = pc::KeyChar(pc::kKeyEsc);

}  // namespace game
