// The graphics set: the start-up sequence from the video mode to the notice
// pages, the colour scheme of the mode, the game's font, the patterned screen
// and the loading of the pictures behind a progress bar.
#pragma once

#include <cstdint>

#include "engine/farmem.h"
#include "engine/font.h"
#include "engine/video.h"

namespace game {

inline constexpr char kPictureLibrary[] = "ZNDLGFX.LIB";

// Colour bytes: text colour in the low, background colour in the high four bits.
struct ColorScheme {
  std::uint8_t NoticeColors;
  std::uint8_t TitleColors;
  std::uint8_t PopUpColors;
  std::uint8_t ProgressColor;  // a plain colour: the progress-bar steps
};

inline constexpr ColorScheme kEgaColors{0x0A, 0x0A, 0x8B, 5};
inline constexpr ColorScheme kCgaColors{0xF0, 0x0F, 0x0F, 1};

// The save buffer of the critical-error prompt, allocated once at start-up.
inline constexpr std::uint32_t kErrorBoxBytes = 25000;

// The progress bar of the loading box.
inline constexpr std::uint16_t kProgressTop = 181;
inline constexpr std::uint16_t kProgressBottom = 192;
inline constexpr std::uint16_t kEgaProgressLeft = 195;
inline constexpr std::uint16_t kEgaProgressRight = 445;
inline constexpr std::uint16_t kCgaProgressLeft = 287;
inline constexpr std::uint16_t kCgaProgressRight = 353;
inline constexpr std::uint16_t kProgressStep = 2;  // pixels per 1024 bytes expanded

struct GraphicsState {
  ColorScheme colors = kEgaColors;
  engine::FontInfo* GameFont = nullptr;
  engine::ScreenImage ErrorBoxSave;
  engine::FarPointer error_box_block;
  std::uint16_t progress_x = 0;  // where the next step of the bar goes
  std::uint16_t progress_right = 0;
};

GraphicsState& Graphics();
void ResetGraphics();

// The game's font; only valid once the graphics mode is on.
engine::FontInfo& GameFont();
const ColorScheme& Colors();

// Sets the mode, reads the high-score table, shows the title, loads the
// pictures and shows the notice pages.
void LoadGraphicsSet(std::uint16_t mode);
// The whole screen in the background pattern.
void ClearScreen();
// The five entries of the mode's set behind the progress bar, then the
// prompt to go on.
void LoadPictures(std::uint16_t mode);
// The expander's progress hook: one more step of the bar.
void ProgressStep(std::uint32_t expanded_size, std::uint32_t produced);

}  // namespace game
