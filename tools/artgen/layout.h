// Where things are on the 640 x 200 playing screen, as the game draws them.
#pragma once

namespace artgen {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 200;

// The board: 11 columns of card width from x 24, fine rows of a quarter
// card height from y 1; the pit is columns 3-7 from fine row 8, the
// shoulders' cards rest at fine row 2.
inline constexpr int kGridLeft = 24;
inline constexpr int kGridTop = 1;
inline constexpr int kGridBottom = 196;
inline constexpr int kPitLeft = 192;
inline constexpr int kPitRight = 471;
inline constexpr int kPitTop = 57;
inline constexpr int kShoulderTop = 15;
inline constexpr int kShoulderBottom = 42;
inline constexpr int kPitColumns = 5;
inline constexpr int kPitRows = 5;
inline constexpr int kShoulderColumns = 3;

// The control panel: six buttons of 14 pixels, top to bottom.
inline constexpr int kPanelLeft = 76;
inline constexpr int kPanelRight = 167;
inline constexpr int kPanelTop = 80;
inline constexpr int kButtonHeight = 14;
inline constexpr int kButtons = 6;
inline constexpr int kSoundButton = 1;

inline constexpr int kSoundX = 77;
inline constexpr int kSoundY = 95;
inline constexpr int kSoundWidth = 90;
inline constexpr int kSoundHeight = 13;

inline constexpr int kScoreX = 493;
inline constexpr int kScoreY = 94;
inline constexpr int kScoreDigits = 5;
inline constexpr int kDigitPitch = 12;
inline constexpr int kDigitWidth = 12;
inline constexpr int kDigitHeight = 9;

inline constexpr int kHandX = 474;
inline constexpr int kHandY = 132;
inline constexpr int kHandWidth = 96;
inline constexpr int kHandHeight = 22;

}  // namespace artgen
