// The board: 11 columns of 28 fine rows of card words. Columns 3-7 are the
// pit, whose card rows are fine rows 8, 12, 16, 20 and 24; columns 0-2 and
// 8-10 are the shoulders, where a card rests at fine row 2. A card is kept
// in the cell of its top fine row and covers that row and the three below.
#pragma once

#include <array>
#include <cstdint>

#include "game/card.h"

namespace game {

inline constexpr int kColumns = 11;
inline constexpr int kFineRows = 28;
inline constexpr int kRowsPerCard = 4;
inline constexpr int kPitLeft = 3;
inline constexpr int kPitRight = 7;
inline constexpr int kPitTop = 8;      // fine row of the pit's first card row
inline constexpr int kPitBottom = 24;  // fine row of the pit's last card row
inline constexpr int kShoulderRest = 2;
inline constexpr int kLastColumn = kColumns - 1;

// Where the grid starts on the screen; cells are one card wide and a quarter
// card high.
inline constexpr int kGridLeft = 24;
inline constexpr int kGridTop = 1;

// Stored column by column.
using Board = std::array<std::array<CardWord, kFineRows>, kColumns>;

// A card at a cell: the card in play, the settle's moves, the rescan cursor.
struct CardRecord {
  std::int8_t column = 0;
  std::int8_t row = 0;
  CardWord card = kNoCard;
};

// CardLanded's answers.
inline constexpr std::uint16_t kNotLanded = 0;
inline constexpr std::uint16_t kLanded = 1;
inline constexpr std::uint16_t kLandedOnFullColumn = 0x100;

// Sound indices of the board's events.
inline constexpr int kPlaceSound = 1;
inline constexpr int kLandSound = 5;

// The board's state: the grid and the card in play.
struct GridState {
  Board board{};
  CardRecord FallingCard{};
};

GridState& Grid();
// An empty grid, as the program starts, without drawing; the game clears
// the board for a new game with ResetBoard.
void ResetGrid();

CardWord& Cell(int column, int row);
constexpr bool InPit(int column) { return column >= kPitLeft && column <= kPitRight; }

// Stores the card in its cell, draws it (face-down cards show their back) and
// plays the placing sound.
void PlaceCard(const CardRecord& record);
// Puts back the backgrounds of the four cells the card covers; empties its cell.
void RemoveCard(const CardRecord& record);
// Puts back the one cell's background and empties it.
void ClearCell(const CardRecord& record);
// Whether the card rests now; a card that rests shows its face.
std::uint16_t CardLanded(CardRecord& record);

}  // namespace game
