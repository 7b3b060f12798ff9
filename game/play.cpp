/*
 * Runs a game as a state machine. ChooseGame sets kStateDeal, Deal brings in a card, and Fall and
 * SteerCard move it until CardLanded reports a landing. FindHands then leads either back to the
 * deal or to settling and a rescan, which repeats until no hand is left to find. GameOver returns
 * to kStateIdle. The states share Grid().FallingCard, which is the moving card during a fall and
 * the scan cursor afterwards, and StepDelay, which counts the passes before the next step.
 */
#include "game/play.h"

#include <array>

#include "engine/mouse.h"
#include "engine/sound.h"
#include "game/board.h"
#include "game/deck.h"
#include "game/globals.h"
#include "game/hands.h"
#include "game/highscores.h"
#include "game/input.h"
#include "game/random.h"
#include "game/screenservices.h"
#include "platform/keys.h"

namespace game {

namespace {

// Steering compares the key byte only, so 'K' steers like Left.
constexpr std::uint8_t kZapKey = pc::KeyChar(pc::kKeySpace);
constexpr std::uint8_t kLeftKey = pc::ScanCode(pc::kKeyLeft);
constexpr std::uint8_t kRightKey = pc::ScanCode(pc::kKeyRight);
constexpr std::uint8_t kUpKey = pc::ScanCode(pc::kKeyUp);
constexpr std::uint8_t kDownKey = pc::ScanCode(pc::kKeyDown);

constexpr int kRescanStart = 26;
constexpr int kBoxWidth = 300;
constexpr int kBoxHeight = 28;
constexpr int kGameTypeInputX = 260;
constexpr int kGameTypeInputY = 12;

// A card that ResetBoard puts in the grid before play. In 0x011B the low byte is 27 = 2 x 13 + 1,
// the first card of the third suit.
struct FixedCard {
  std::int8_t column;
  std::int8_t row;
  CardWord card;
};
// Ace, 2 and 3 of the third suit across the top card row, 4, 5 and 6 across the bottom.
constexpr std::array<FixedCard, 6> kFixedCardsOfType3{{{3, 8, 0x011B},
                                                       {3, 24, 0x011E},
                                                       {5, 8, 0x011C},
                                                       {5, 24, 0x011F},
                                                       {7, 8, 0x011D},
                                                       {7, 24, 0x0120}}};

PlayState g_play;

CardRecord& Falling() { return Grid().FallingCard; }

void EndMove(std::uint16_t landed) {
  if (landed == kLandedOnFullColumn) {
    GameOver();
  } else if (landed != kNotLanded) {
    Game().GameState = kStateLanded;
  }
}

// A card may move aside when the target column is free beside it and, below
// the top rows, it would not leave the pit.
bool MoveIsFree(int target) {
  const CardRecord& card = Falling();
  if (card.row > kShoulderRest) {
    if (card.column == kPitLeft && target < kPitLeft) return false;
    if (card.column == kPitRight && target > kPitRight) return false;
  }
  // The row is rounded down to a whole card, so more than four fine rows may be tested: a card at
  // row 10 starts at 10 / 4 * 4 = 8 and needs rows 8 to 13 of the target column empty.
  const int top = card.row / kRowsPerCard * kRowsPerCard;
  for (int row = top; row <= card.row + kRowsPerCard - 1 && row < kFineRows; ++row) {
    if (row >= 0 && Cell(target, row) != kNoCard) return false;
  }
  return true;
}

void MoveAside(int step) {
  CardRecord& card = Falling();
  const int target = card.column + step;
  if (target < 0 || target > kLastColumn || !MoveIsFree(target)) return;
  // The card is taken off while its record still holds the old column; after the change RemoveCard
  // would work on the wrong cells. The sideways step can itself land the card, hence the check at
  // the end.
  RemoveCard(card);
  card.column = static_cast<std::int8_t>(target);
  PlaceCard(card);
  EndMove(CardLanded(card));
}

void Deal() {
  PlayState& play = g_play;
  DeckState& deck = Deck();
  CardRecord& card = Falling();
  card.column = static_cast<std::int8_t>(kPitLeft + Random(5));
  card.row = 0;
  // The index runs down as cards are dealt, and 0 calls for a new deck. ResetBoard sets it to 0 so
  // that a new game starts with one.
  if (deck.DealIndex == 0) BuildDeck();
  card.card = static_cast<CardWord>(deck.Deck[deck.DealIndex] + 1);
  --deck.DealIndex;
  play.FallDelay = kFallDelay;
  play.StepDelay = kFallDelay;
  if (play.GameType == kFaceDownCards) {
    // Both counters drop with each card. With the cycle at 5 and the countdown at 3, the third
    // card comes face down, and after the fifth a new countdown is drawn. A countdown of 0 wraps
    // to 65535, so no card of that round is turned over.
    --play.FaceDownCycle;
    --play.FaceDownCountdown;
    if (play.FaceDownCountdown == 0) card.card |= kFaceDownFlag;
    if (play.FaceDownCycle == 0) {
      play.FaceDownCountdown = static_cast<std::uint16_t>(Random(5));
      play.FaceDownCycle = kFaceDownCycle;
    }
  }
  PlaceCard(card);
  // The state is set before the landing test because GameOver changes it to kStateIdle, which must
  // be the last word when the new card has no room to fall.
  Game().GameState = kStateFalling;
  if (CardLanded(card) != kNotLanded) GameOver();
}

void Fall() {
  CardRecord& card = Falling();
  // Set before the landing test, so a card that lands here rests for the same delay before its
  // hands are looked for; after a zap the delay is 0 and there is no rest.
  g_play.StepDelay = g_play.FallDelay;
  RemoveCard(card);
  ++card.row;
  PlaceCard(card);
  EndMove(CardLanded(card));
}

// Goes up the leftmost pit column, past empty cells, and tries one card per pass as the start of a
// search. A hand found sends the game back to kStateSettle, which restarts the scan at the bottom,
// so chains are followed until a whole scan finds nothing.
void Rescan() {
  CardRecord& cursor = Falling();
  while (cursor.row >= 0 && Cell(kPitLeft, cursor.row) == kNoCard) --cursor.row;
  if (cursor.row < 0) {
    Game().GameState = kStateDeal;
    cursor.row = 0;
    return;
  }
  cursor.card = Cell(kPitLeft, cursor.row);
  if (FindHands(cursor) != 0) {
    g_play.StepDelay = kClearPause;
    Game().GameState = kStateSettle;
  } else if (cursor.row != 0) {
    --cursor.row;
  } else {
    Game().GameState = kStateDeal;
  }
}

bool Waits(std::int16_t state) {
  return state == kStateZapped || state == kStateFalling || state == kStateLanded ||
         state == kStateSettle || state == kStateRescan;
}

}  // namespace

PlayState& Play() { return g_play; }
void ResetPlay() { g_play = {}; }

void GameStep() {
  GlobalsState& game = Game();
  // Steering goes first because it can change the state examined below: a sideways step may land
  // the card or end the game, and a zap lets the card start dropping in this same pass.
  if (game.GameState == kStateFalling && game.KeyHit) SteerCard();
  // A StepDelay of 30 makes 30 passes return here, and the 31st takes the step. Dealing is not
  // among the waiting states and ignores any delay left over.
  if (Waits(game.GameState) && g_play.StepDelay > 0) {
    --g_play.StepDelay;
    return;
  }
  switch (game.GameState) {
    case kStateDeal:
      Deal();
      break;
    case kStateFalling:
    case kStateZapped:
      Fall();
      break;
    case kStateLanded:
      if (FindHands(Falling()) != 0) {
        g_play.StepDelay = kClearPause;
        game.GameState = kStateSettle;
      } else {
        game.GameState = kStateDeal;
      }
      break;
    case kStateSettle:
      SettleBoard();
      // From here on the falling card's record serves as the cursor of Rescan; Deal fills it in
      // again for the next card.
      Falling().column = kPitLeft;
      Falling().row = kRescanStart;
      g_play.StepDelay = kSettlePause;
      game.GameState = kStateRescan;
      break;
    case kStateRescan:
      Rescan();
      break;
    default:
      break;
  }
}

void SteerCard() {
  CardRecord& card = Falling();
  switch (Game().KeyCode) {
    case kZapKey:
      Game().GameState = kStateZapped;
      // With FallDelay 0 the card drops one fine row per pass. Steering ends too, since GameStep
      // calls it in kStateFalling only; Deal restores the normal delay.
      g_play.FallDelay = 0;
      g_play.StepDelay = 0;
      break;
    case kLeftKey:
      MoveAside(-1);
      break;
    case kRightKey:
      MoveAside(+1);
      break;
    case kUpKey:
      if (Game().AllowCardChange && card.card < kJoker) {
        ++card.card;
        PlaceCard(card);
      }
      break;
    case kDownKey:
      if (Game().AllowCardChange && CardValue(card.card) > kAce) {
        // The face-down flag is removed before the subtraction, so a card changed downwards also
        // turns face up. The value test above stops at the ace, so Down does not cross into
        // another suit.
        card.card = static_cast<CardWord>((card.card & ~kFaceDownFlag) - 1);
        PlaceCard(card);
      }
      break;
    default:
      break;
  }
}

void ChooseGame() {
  const ScreenServices& screens = *Screens();
  const std::uint8_t colors = screens.PopUpColors();
  screens.ShowMessageBox(-1, -1, kBoxWidth, kBoxHeight, "\n^Enter type of game (1 - 3):  \n\n",
                         true, colors);
  // The previous entry is offered again and already fills the limit of one character, so choosing
  // another type takes Backspace first.
  const std::uint8_t ended =
      screens.ReadLine(screens.PopUpX() + kGameTypeInputX, screens.PopUpY() + kGameTypeInputY,
                       g_play.game_type_entry, 1, colors);
  const std::string& entry = g_play.game_type_entry;
  const bool accepted =
      ended == kEnterKey && entry.size() == 1 && entry[0] >= '1' && entry[0] <= '3';
  if (accepted) g_play.GameType = static_cast<std::uint8_t>(entry[0] - '0');
  if (g_play.GameType == kFaceDownCards) {
    g_play.FaceDownCycle = kFaceDownCycle;
    g_play.FaceDownCountdown = static_cast<std::uint16_t>(Random(5));
  }
  // Closing puts the saved screen back, so it must come before ResetBoard draws the new board. If
  // the entry was not accepted, the board and state stay as they were and a running game goes on.
  screens.ClosePopUp();
  if (accepted) {
    Game().GameState = kStateDeal;
    ResetBoard();
  }
}

void ResetBoard() {
  for (int row = 0; row < kFineRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      ClearCell({static_cast<std::int8_t>(column), static_cast<std::int8_t>(row), kNoCard});
    }
  }
  DeckState& deck = Deck();
  deck.DealIndex = 0;
  deck.DeckSize = g_play.GameType == kFaceDownCards ? kNoJokerDeck : kFullDeck;
  if (g_play.GameType == kFixedCards) {
    // These writes only fill the grid; the pass below hands each cell to PlaceCard or ClearCell
    // according to what it now holds.
    for (const FixedCard& fixed : kFixedCardsOfType3) Cell(fixed.column, fixed.row) = fixed.card;
    for (int row = kFineRows - 1; row >= 0; --row) {
      for (int column = 0; column < kColumns; ++column) {
        const CardRecord cell{static_cast<std::int8_t>(column), static_cast<std::int8_t>(row),
                              Cell(column, row)};
        if (cell.card != kNoCard) {
          PlaceCard(cell);
        } else {
          ClearCell(cell);
        }
      }
    }
  }
  Screens()->DrawSoundIcon();
  Hands().Score = 0;
  ShowScore();
  // LastTick and the tick counter go to 0 together. If LastTick stayed at 5000, WaitForTick would
  // sleep until the counter reached 5001, over a minute at 70 Hz.
  Game().LastTick = 0;
  engine::SD_SetTickCount(0);
}

void GameOver() {
  Hands().ShownHand = kNoHand;
  if (EnterHighScore() != 0) {
    ShowScores();
  } else {
    const ScreenServices& screens = *Screens();
    screens.ShowMessageBox(-1, -1, kBoxWidth, kBoxHeight, "\n^Game Over. Please try again.", true,
                           screens.PopUpColors());
    WaitKeyOrClick();
    screens.ClosePopUp();
  }
  // The main loop stops calling GameStep in this state, so nothing moves until ChooseGame sets
  // kStateDeal.
  Game().GameState = kStateIdle;
  engine::MouseShow();
}

}  // namespace game
