// The framed boxes every text of the game is shown in: the box itself with its
// text conventions, the Yes/No question and the one-line text input.
//
// Box text: lines separated by "\n"; a line that starts with "^" is centred and
// the "^" is not drawn. A colour byte holds the text colour in its low and the
// background colour in its high four bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/video.h"

namespace game {

inline constexpr std::uint16_t kTitleFrameMask = 7;
inline constexpr int kLinePitch = 9;   // pixels from one text line to the next
inline constexpr int kCharWidth = 8;   // of the 8 x 8 ROM font
inline constexpr int kBoxMargin = 4;   // text area inside the box, left and right
inline constexpr int kBoxTextTop = 3;  // first line below the box's top edge
inline constexpr char kCentreMark = '^';

struct PopUpsState {
  // The frame is drawn in colour AND this mask: 7 during the title sequence.
  std::uint16_t FrameColorMask = kTitleFrameMask;
  engine::ScreenImage SavedPopUp;  // the screen under the open box
  int PopUpX = 0;                  // top-left corner of the last box
  int PopUpY = 0;
};

PopUpsState& PopUps();
void ResetPopUps();

constexpr std::int16_t TextColor(std::uint8_t colors) { return colors & 0x0F; }
constexpr std::int16_t BackgroundColor(std::uint8_t colors) { return colors >> 4; }

// x or y of -1 centres the box on the screen; `save` keeps the screen under it
// for ClosePopUp.
void ShowMessageBox(int x, int y, int width, int height, std::string_view text, bool save,
                    std::uint8_t colors);
void ClosePopUp();
// Puts back the screen under the last box and releases it; the pointer is the
// caller's business.
void RestorePopUp();
void SetFrameColorMask(std::uint16_t mask);
int PopUpX();
int PopUpY();

// 'Y' or 'N' from a key or a click (left Yes, right No); 0 at once while the
// game is exiting, leaving the box on the screen.
char AskYesNo(std::string_view text);

// Edits `text` from the keyboard, at most `max_length` characters, with an
// 8 x 8 block cursor after it; returns the key that ended the input, 13
// (Enter) or 27 (Esc).
std::uint8_t ReadLine(int x, int y, std::string& text, int max_length, std::uint8_t colors);

// Lets time pass until a key or a click (edge through MouseArmed) arrives;
// the key word is 0 for a click, whose buttons are then in `buttons`.
struct KeyOrClick {
  std::uint16_t key = 0;
  std::uint16_t buttons = 0;
};
KeyOrClick WaitForKeyOrClick();

}  // namespace game
