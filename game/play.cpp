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
#include "game/screens.h"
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

PlayModule play_state;

CardRecord& Falling() { return BoardState().FallingCard; }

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
  RemoveCard(card);
  card.column = static_cast<std::int8_t>(target);
  PlaceCard(card);
  EndMove(CardLanded(card));
}

void Deal() {
  PlayModule& play = play_state;
  DeckModule& deck = DeckState();
  CardRecord& card = Falling();
  card.column = static_cast<std::int8_t>(kPitLeft + Random(5));
  card.row = 0;
  if (deck.DealIndex == 0) BuildDeck();
  card.card = static_cast<CardWord>(deck.Deck[deck.DealIndex] + 1);
  --deck.DealIndex;
  play.FallDelay = kFallDelay;
  play.StepDelay = kFallDelay;
  if (play.GameType == kFaceDownCards) {
    --play.FaceDownCycle;
    --play.FaceDownCountdown;
    if (play.FaceDownCountdown == 0) card.card |= kFaceDownFlag;
    if (play.FaceDownCycle == 0) {
      play.FaceDownCountdown = static_cast<std::uint16_t>(Random(5));
      play.FaceDownCycle = kFaceDownCycle;
    }
  }
  PlaceCard(card);
  Game().GameState = kStateFalling;
  if (CardLanded(card) != kNotLanded) GameOver();
}

void Fall() {
  CardRecord& card = Falling();
  play_state.StepDelay = play_state.FallDelay;
  RemoveCard(card);
  ++card.row;
  PlaceCard(card);
  EndMove(CardLanded(card));
}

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
    play_state.StepDelay = kClearPause;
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

PlayModule& PlayState() { return play_state; }
void ResetPlay() { play_state = {}; }

void GameStep() {
  GameGlobals& game = Game();
  if (game.GameState == kStateFalling && game.KeyHit) SteerCard();
  if (Waits(game.GameState) && play_state.StepDelay > 0) {
    --play_state.StepDelay;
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
        play_state.StepDelay = kClearPause;
        game.GameState = kStateSettle;
      } else {
        game.GameState = kStateDeal;
      }
      break;
    case kStateSettle:
      SettleBoard();
      Falling().column = kPitLeft;
      Falling().row = kRescanStart;
      play_state.StepDelay = kSettlePause;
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
      play_state.FallDelay = 0;
      play_state.StepDelay = 0;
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
  const std::uint8_t ended =
      screens.ReadLine(screens.PopUpX() + kGameTypeInputX, screens.PopUpY() + kGameTypeInputY,
                       play_state.game_type_entry, 1, colors);
  const std::string& entry = play_state.game_type_entry;
  const bool accepted =
      ended == kEnterKey && entry.size() == 1 && entry[0] >= '1' && entry[0] <= '3';
  if (accepted) play_state.GameType = static_cast<std::uint8_t>(entry[0] - '0');
  if (play_state.GameType == kFaceDownCards) {
    play_state.FaceDownCycle = kFaceDownCycle;
    play_state.FaceDownCountdown = static_cast<std::uint16_t>(Random(5));
  }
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
  DeckModule& deck = DeckState();
  deck.DealIndex = 0;
  deck.DeckSize = play_state.GameType == kFaceDownCards ? kNoJokerDeck : kFullDeck;
  if (play_state.GameType == kFixedCards) {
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
  HandsState().Score = 0;
  ShowScore();
  Game().LastTick = 0;
  SD_SetTickCount(0);
}

void GameOver() {
  HandsState().ShownHand = kNoHand;
  if (EnterHighScore() != 0) {
    ShowScores();
  } else {
    const ScreenServices& screens = *Screens();
    screens.ShowMessageBox(-1, -1, kBoxWidth, kBoxHeight, "\n^Game Over. Please try again.", true,
                           screens.PopUpColors());
    WaitKeyOrClick();
    screens.ClosePopUp();
  }
  Game().GameState = kStateIdle;
  MouseShow();
}

}  // namespace game
