/*
 * Keeps the grid of card words and draws cards and backgrounds to match it. Placing or removing a
 * card updates its cell and the screen together. The landing test looks at the cell one card lower
 * and turns a resting card face up by placing it again.
 */
#include "game/board.h"

#include "engine/sound.h"
#include "game/screenservices.h"

namespace game {

namespace {

GridState g_grid;

struct CellPosition {
  int x;
  int y;
};

// The column pitch is a card picture's width, a fine row a quarter of its height.
CellPosition CellOnScreen(int column, int row) {
  // The height is divided before multiplying, so 30 pixels would give steps of 7, not 7.5.
  const PictureSize card = Screens()->SizeOfPicture(kAce);
  return {kGridLeft + column * card.width, kGridTop + row * (card.height / kRowsPerCard)};
}

// The redraw goes through PlaceCard, so a turned card plays the placing sound before the landing
// one.
void ShowFace(CardRecord& record) {
  if (!IsFaceDown(record.card)) return;
  record.card = static_cast<CardWord>(record.card & ~kFaceDownFlag);
  PlaceCard(record);
}

}  // namespace

GridState& Grid() { return g_grid; }
void ResetGrid() { g_grid = {}; }

CardWord& Cell(int column, int row) { return g_grid.board[column][row]; }

void PlaceCard(const CardRecord& record) {
  Cell(record.column, record.row) = record.card;
  const int picture = IsFaceDown(record.card) ? kCardBackPicture : CardValue(record.card);
  const CellPosition at = CellOnScreen(record.column, record.row);
  Screens()->PutPicture(picture, at.x, at.y);
  engine::SD_PlaySound(kPlaceSound);
}

void RemoveCard(const CardRecord& record) {
  for (int row = record.row; row < record.row + kRowsPerCard && row < kFineRows; ++row) {
    Screens()->PutCellBackground(record.column, row);
  }
  Cell(record.column, record.row) = kNoCard;
}

void ClearCell(const CardRecord& record) {
  Screens()->PutCellBackground(record.column, record.row);
  Cell(record.column, record.row) = kNoCard;
}

std::uint16_t CardLanded(CardRecord& record) {
  const int column = record.column;
  const int row = record.row;
  const bool on_card_row = row % kRowsPerCard == 0;
  // The bound comes first: from row 24 the cell below would be row 28, past the column's end.
  const bool card_below =
      row + kRowsPerCard < kFineRows && Cell(column, row + kRowsPerCard) != kNoCard;
  // Tested before the general case, which it also meets: a card at row 4 on one at row 8.
  if (on_card_row && card_below && row == kPitTop - kRowsPerCard) {
    ShowFace(record);
    engine::SD_PlaySound(kLandSound);
    return kLandedOnFullColumn;
  }
  if (row == kPitBottom || (on_card_row && card_below) ||
      (row == kShoulderRest && !InPit(column))) {
    ShowFace(record);
    engine::SD_PlaySound(kLandSound);
    return kLanded;
  }
  return kNotLanded;
}

}  // namespace game
