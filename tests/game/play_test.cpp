/*
 * Checks the rules of card play: landing, steering, fall timing, clearing and rescanning, dealing,
 * and starting a game. The state is shared through Grid, Game, Play, Deck and Hands, so a test
 * first puts these in a known condition, then calls one rule directly or runs GameStep pass by
 * pass. A card in play exists twice, as the FallingCard record and as a grid cell, and the two
 * have to agree. Pictures, boxes and prompts are read back from Log(), which also supplies the
 * text typed at a prompt. A card is four fine rows high, so resting places in the pit are
 * multiples of four, down to row 24.
 */
#include "game/play.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/sound.h"
#include "fixture.h"
#include "game/board.h"
#include "game/deck.h"
#include "game/globals.h"
#include "game/hands.h"

namespace {

using game::Cell;
using game::Game;
using game::Play;

// A flag beside the card number, which stays in the low byte: face-down card 20 is 0x0214.
constexpr std::uint16_t kFaceDown = 0x0200;

class PlayTest : public GameTest {
 protected:
  // A card in play at (column, row), as the deal and the fall leave it.
  static game::CardRecord& Falling(int column, int row, std::uint16_t card = 7) {
    // This is the shared record itself, not a copy, so a test sees through the reference what the
    // game changes in it.
    game::CardRecord& falling = game::Grid().FallingCard;
    falling = {static_cast<std::int8_t>(column), static_cast<std::int8_t>(row), card};
    Cell(column, row) = card;
    return falling;
  }
  static game::CardRecord& Falling() { return game::Grid().FallingCard; }
  // Calls the steering alone, without a pass of GameStep, so the card does not also fall and the
  // row stays as set.
  static void Steer(std::uint8_t key) {
    Game().KeyCode = key;
    game::SteerCard();
  }
};

TEST_F(PlayTest, CardLandedTellsRestingCardsAndFullColumns) {
  struct Case {
    const char* name;
    int column, row;
    int card_below_at;  // fine row of a card in the same column, or -1
    std::uint16_t expected;
  };
  // A card touches the one below when their rows differ by 4 and its own row is a multiple of 4:
  // 12 over 16 lands, 13 over 17 does not. Row 4 over a card at 8 is the sixth in a column whose
  // places are 24, 20, 16, 12 and 8, and gives 0x100. The shoulder columns rest at row 2, where a
  // card in the pit keeps falling.
  const Case cases[] = {
      {"sixth card on a full column", 4, 4, 8, 0x100},
      {"on a card", 4, 12, 16, 1},
      {"on the pit floor", 6, 24, -1, 1},
      {"between card rows", 4, 13, 17, 0},
      {"in free fall", 4, 12, -1, 0},
      {"top of the pit, column empty", 4, 4, -1, 0},
      {"shoulder rest row", 1, 2, -1, 1},
      {"shoulder above its rest row", 9, 1, -1, 0},
      {"pit at the shoulder rest row", 5, 2, -1, 0},
  };
  for (const Case& c : cases) {
    game::ResetGrid();
    if (c.card_below_at >= 0) Cell(c.column, c.card_below_at) = 9;
    game::CardRecord& card = Falling(c.column, c.row);
    EXPECT_EQ(game::CardLanded(card), c.expected) << c.name;
  }
}

TEST_F(PlayTest, AFaceDownCardShowsItsFaceWhenItLands) {
  for (const int below : {16, 8}) {  // an ordinary landing, then the game-over one
    game::ResetGrid();
    // Emptied for each round, so that the check below sees just the one picture drawn by this
    // landing.
    Log() = {};
    Cell(4, below) = 9;
    game::CardRecord& card = Falling(4, below - 4, kFaceDown | 20);
    EXPECT_NE(game::CardLanded(card), 0);
    // CardLanded does more than answer: on landing it takes the flag off both the record and the
    // cell and draws the face.
    EXPECT_EQ(card.card, 20);
    EXPECT_EQ(Cell(4, below - 4), 20);
    EXPECT_EQ(Log().pictures, (std::vector<DrawnPicture>{{20, CellX(4), CellY(below - 4)}}));
  }
  game::ResetGrid();
  // Row 5 is no resting place and nothing lies below, so the card has to stay face down.
  game::CardRecord& falling = Falling(4, 5, kFaceDown | 20);
  EXPECT_EQ(game::CardLanded(falling), 0);
  EXPECT_EQ(falling.card, kFaceDown | 20);
}

TEST_F(PlayTest, SteeringMovesWhereTheWayIsFree) {
  struct Case {
    const char* name;
    int column, row;
    std::uint8_t key;
    int blocker_column, blocker_row;  // -1: none
    int expected_column;
    std::int16_t expected_state;
  };
  // A move is refused when the two cards would share a fine row. At row 9 the card covers 9 to 12,
  // so neighbours at 8 (8 to 11) and at 12 (12 to 15) both block it, while at row 5 it covers 5 to
  // 8 and passes above the one at 12. Shoulders can be entered down to row 2 only. The last number
  // is the state afterwards: 4 still falling, 5 landed, 1 game ended.
  const Case cases[] = {
      {"left in the pit", 5, 9, 0x4B, -1, -1, 4, 4},
      {"right in the pit", 5, 9, 0x4D, -1, -1, 6, 4},
      {"capital K is left", 5, 9, 'K', -1, -1, 4, 4},
      {"capital M is right", 5, 9, 'M', -1, -1, 6, 4},
      {"no leaving the pit below row 2", 3, 3, 0x4B, -1, -1, 3, 4},
      {"no leaving on the right either", 7, 5, 0x4D, -1, -1, 7, 4},
      {"into a shoulder at row 0", 3, 0, 0x4B, -1, -1, 2, 4},
      {"into a shoulder at row 2 lands", 7, 2, 0x4D, -1, -1, 8, 5},
      {"left edge", 0, 1, 0x4B, -1, -1, 0, 4},
      {"right edge", 10, 1, 0x4D, -1, -1, 10, 4},
      {"card beside in the same card row", 5, 9, 0x4B, 4, 8, 5, 4},
      {"card beside reaching into the rows", 5, 9, 0x4B, 4, 12, 5, 4},
      {"card below the rows is no obstacle", 5, 5, 0x4B, 4, 12, 4, 4},
      {"a parked card blocks the shoulder", 3, 1, 0x4B, 2, 2, 3, 4},
      {"onto a card row beside a card lands", 6, 12, 0x4B, 5, 16, 5, 5},
      {"beside a full column ends the game", 6, 4, 0x4B, 5, 8, 5, 1},
  };
  for (const Case& c : cases) {
    game::ResetGrid();
    Game().GameState = game::kStateFalling;
    if (c.blocker_column >= 0) Cell(c.blocker_column, c.blocker_row) = 9;
    // Has to be queued before Steer, which does not return from the game-over box until a key
    // comes.
    KeyWhenIdle(pc::kKeyEnter);  // answers the game-over box
    Falling(c.column, c.row);
    Steer(c.key);
    EXPECT_EQ(Falling().column, c.expected_column) << c.name;
    EXPECT_EQ(Cell(c.expected_column, c.row), 7) << c.name;
    // Without this a move that left the card behind in its old cell would go unseen.
    if (c.expected_column != c.column) {
      EXPECT_EQ(Cell(c.column, c.row), 0) << c.name;
    }
    EXPECT_EQ(Game().GameState, c.expected_state) << c.name;
  }
}

TEST_F(PlayTest, SpaceZapsTheCard) {
  Game().GameState = game::kStateFalling;
  Falling(4, 3);
  // Set above zero so that the check below proves the zap cuts short a wait already running.
  Play().StepDelay = 17;
  Steer(' ');
  EXPECT_EQ(Game().GameState, game::kStateZapped);
  EXPECT_EQ(Play().FallDelay, 0);
  EXPECT_EQ(Play().StepDelay, 0);
}

TEST_F(PlayTest, UpAndDownChangeTheCardOnlyWhenAllowed) {
  struct Case {
    std::uint16_t card;
    std::uint8_t key;
    bool allowed;
    std::uint16_t expected;
  };
  // Card numbers stop at 1 and 53 instead of wrapping. Up leaves a face-down card as it is, but
  // Down turns face-down 5 into an open 4; face-down 1 cannot go lower and keeps its flag.
  const Case cases[] = {
      {5, 0x48, true, 6},
      {5, 'H', true, 6},
      {52, 0x48, true, 53},
      {53, 0x48, true, 53},
      {kFaceDown | 5, 0x48, true, kFaceDown | 5},
      {5, 0x50, true, 4},
      {5, 'P', true, 4},
      {53, 0x50, true, 52},
      {1, 0x50, true, 1},
      {kFaceDown | 5, 0x50, true, 4},
      {kFaceDown | 1, 0x50, true, kFaceDown | 1},
      {5, 0x48, false, 5},
      {5, 0x50, false, 5},
  };
  for (const Case& c : cases) {
    game::ResetGrid();
    Game().AllowCardChange = c.allowed;
    Falling(4, 1, c.card);
    Steer(c.key);
    EXPECT_EQ(Falling().card, c.expected) << c.card << " key " << int{c.key};
    EXPECT_EQ(Cell(4, 1), c.expected);
  }
}

// Steps the game and records the card's fine row after each pass.
std::vector<int> RowsOver(int passes) {
  std::vector<int> rows;
  for (int i = 0; i < passes; ++i) {
    game::GameStep();
    rows.push_back(game::Grid().FallingCard.row);
  }
  return rows;
}

TEST_F(PlayTest, ACardFallsOneFineRowEvery31Passes) {
  Game().GameState = game::kStateDeal;
  // Pass 0 deals the card at row 0, then three falls of 31 passes follow, 94 in all. Row 1 is
  // first seen at pass 31 and row 3 at pass 93, the last one.
  const std::vector<int> rows = RowsOver(1 + 31 * 3);
  EXPECT_EQ(Game().GameState, game::kStateFalling);
  for (int pass = 0; pass < static_cast<int>(rows.size()); ++pass) {
    EXPECT_EQ(rows[pass], pass / 31) << "pass " << pass;
  }
  // A zap makes it fall in the same pass and in every pass after.
  Game().KeyHit = true;
  Game().KeyCode = ' ';
  game::GameStep();
  // Cleared by hand so that the next passes take no key; the fall in them comes from the zap
  // alone.
  Game().KeyHit = false;
  EXPECT_EQ(game::Grid().FallingCard.row, 4);
  EXPECT_EQ(RowsOver(3), (std::vector<int>{5, 6, 7}));
}

TEST_F(PlayTest, AClearShowsFor15PassesAndTheSettledPitWaits7) {
  using game::Grid;
  // Two pair waiting in the bottom row for its fifth card, and a card above.
  const std::uint16_t row[] = {5, 18, 7, 20};
  // Cards 13 apart form a pair: 5 with 18 and 7 with 20. They fill columns 3 to 6, and the landed
  // 30 completes the row at column 7.
  for (int i = 0; i < 4; ++i) Cell(3 + i, 24) = row[i];
  Cell(5, 20) = 40;
  Game().GameState = game::kStateLanded;
  Falling(7, 24, 30);
  Play().StepDelay = 3;  // the rest of the fall delay

  // Three passes use up the delay, and the hand is scored in the fourth.
  for (int i = 0; i < 3; ++i) game::GameStep();
  EXPECT_EQ(Game().GameState, game::kStateLanded);
  game::GameStep();
  EXPECT_EQ(Game().GameState, game::kStateSettle);
  EXPECT_EQ(Cell(3, 24), 0);
  EXPECT_EQ(game::Hands().Score, 50);

  // The card above the gap must hang through 15 passes; the sixteenth drops it from row 20 to 24.
  for (int i = 0; i < 15; ++i) game::GameStep();
  EXPECT_EQ(Cell(5, 20), 40);
  game::GameStep();
  EXPECT_EQ(Game().GameState, game::kStateRescan);
  EXPECT_EQ(Cell(5, 24), 40);
  // FallingCard now serves as the rescan's place marker. Row 26 is below the bottom cards at 24,
  // so the upward walk starts with them.
  EXPECT_EQ(Grid().FallingCard.column, 3);
  EXPECT_EQ(Grid().FallingCard.row, 26);

  for (int i = 0; i < 7; ++i) game::GameStep();
  EXPECT_EQ(Grid().FallingCard.row, 26);
  // Column 3 is empty: the rescan finds nothing and deals.
  game::GameStep();
  EXPECT_EQ(Game().GameState, game::kStateDeal);
  EXPECT_EQ(Grid().FallingCard.row, 0);
}

TEST_F(PlayTest, TheRescanWalksUpColumnThreeCardByCard) {
  Cell(3, 24) = 1;
  Cell(3, 20) = 2;
  Game().GameState = game::kStateRescan;
  // The marker is set by hand to where settling leaves it, which lets the rescan be tested without
  // a clear before it.
  Falling() = {3, 26, 0};
  game::GameStep();
  EXPECT_EQ(Falling().row, 23);  // (3, 24) scored nothing
  EXPECT_EQ(Falling().card, 1);
  // A pass looks for the next card above the marker: from 23 it finds the one at 20 and moves to
  // 19. The third pass finds none and goes on to dealing.
  game::GameStep();
  EXPECT_EQ(Falling().row, 19);
  EXPECT_EQ(Game().GameState, game::kStateRescan);
  game::GameStep();
  EXPECT_EQ(Game().GameState, game::kStateDeal);

  // A hand found in the rescan goes back to settling.
  game::ResetGrid();
  const std::uint16_t pair_row[] = {5, 18, 7, 20, 30};
  // The row hangs at 16 with nothing under it; the walk skips the empty cells at 24 and 20 within
  // the same pass.
  for (int i = 0; i < 5; ++i) Cell(3 + i, 16) = pair_row[i];
  Game().GameState = game::kStateRescan;
  Falling() = {3, 26, 0};
  game::GameStep();
  EXPECT_EQ(Game().GameState, game::kStateSettle);
  // The same 15 passes a cleared hand is shown for after an ordinary landing.
  EXPECT_EQ(Play().StepDelay, 15);
}

TEST_F(PlayTest, DealingNeverGivesDeckPositionZero) {
  Play().GameType = 2;
  game::ResetBoard();
  game::Deck().DeckSize = 52;
  std::vector<std::uint16_t> dealt;
  for (int i = 0; i < 51; ++i) {
    Game().GameState = game::kStateDeal;
    game::GameStep();
    if (i == 0) {
      // The fresh deck is dealt from position 51 downwards, so 50 comes next after the first card.
      // ASSERT stops here, as the comparison below would mean little with another start.
      ASSERT_EQ(game::Deck().DealIndex, 50);
    }
    // The mask drops the face-down flag, which game type 2 may set.
    dealt.push_back(static_cast<std::uint16_t>(Falling().card & 0xFF));
    // Removes the dealt card from the top row, so that the next deal finds its cell free.
    Cell(Falling().column, 0) = 0;
  }
  const auto& deck = game::Deck().Deck;
  std::vector<std::uint16_t> positions;
  // The deck holds card numbers less one. It is read only after the 51 deals, so a reshuffle in
  // between would show as a mismatch.
  for (int i = 51; i >= 1; --i) positions.push_back(static_cast<std::uint16_t>(deck[i] + 1));
  EXPECT_EQ(dealt, positions);
  EXPECT_EQ(game::Deck().DealIndex, 0);
  EXPECT_EQ(std::count(dealt.begin(), dealt.end(), 53), 0);

  // The next deal builds a fresh deck first.
  Game().GameState = game::kStateDeal;
  game::GameStep();
  EXPECT_EQ(game::Deck().DealIndex, 50);
}

TEST_F(PlayTest, GameTypeTwoTurnsTheDrawnCardOfEachCycleFaceDown) {
  // The countdown names the card of the five to be turned: 3 turns the third, 0 turns none.
  for (std::uint16_t draw = 0; draw < 5; ++draw) {
    game::ResetGrid();
    Play().GameType = 2;
    Play().FaceDownCycle = 5;
    Play().FaceDownCountdown = draw;
    game::Deck().DeckSize = 52;
    // Index 0 counts as a used-up deck, so the first deal of each round builds a new one.
    game::Deck().DealIndex = 0;
    std::vector<int> face_down;
    for (int card = 1; card <= 5; ++card) {
      Game().GameState = game::kStateDeal;
      game::GameStep();
      if (game::IsFaceDown(Falling().card)) face_down.push_back(card);
      Cell(Falling().column, 0) = 0;
    }
    EXPECT_EQ(face_down, draw == 0 ? std::vector<int>{} : std::vector<int>{draw}) << draw;
    EXPECT_EQ(Play().FaceDownCycle, 5);
    // By the fifth card a new countdown has to be in place, again below the cycle length.
    EXPECT_LT(Play().FaceDownCountdown, 5);
  }
}

TEST_F(PlayTest, ChoosingAGameKeepsTheLastEntry) {
  struct Case {
    std::string edited;  // the prompt's text when it ends
    std::uint8_t key;
    std::uint8_t expected_type;
    bool accepted;
  };
  // The rows build on one another: a refused or cancelled entry leaves the type from an earlier
  // row, first 2, then 3.
  const Case cases[] = {
      {"2", game::kEnterKey, 2, true},  {"2", game::kEscKey, 2, false},
      {"7", game::kEnterKey, 2, false}, {"", game::kEnterKey, 2, false},
      {"3", game::kEnterKey, 3, true},  {"x", game::kEnterKey, 3, false},
  };
  for (const Case& c : cases) {
    Game().GameState = game::kStateIdle;
    // Scripts the prompt: the text it holds when it ends and the key that ended it.
    Log().lines.push_back({c.edited, c.key});
    game::ChooseGame();
    EXPECT_EQ(Play().GameType, c.expected_type) << c.edited;
    EXPECT_EQ(Game().GameState, c.accepted ? game::kStateDeal : game::kStateIdle) << c.edited;
    EXPECT_EQ(Log().boxes.back(), "\n^Enter type of game (1 - 3):  \n\n");
  }
  EXPECT_EQ(Log().closed, 6);
  // Each prompt starts with what the last one left, so Enter alone repeats it.
  EXPECT_EQ(Log().line_starts, (std::vector<std::string>{"", "2", "2", "7", "", "3"}));
  Log().lines.push_back({"1", game::kEnterKey});
  game::ChooseGame();
  // Now the type and the last entry differ; getting 1 back proves that the prompt repeats the
  // entry, not the type.
  Play().GameType = 3;
  Game().GameState = game::kStateIdle;
  game::ChooseGame();  // Enter alone
  EXPECT_EQ(Play().GameType, 1);
  EXPECT_EQ(Game().GameState, game::kStateDeal);
}

TEST_F(PlayTest, ANewGameOfTypeThreePresetsSixFixedCards) {
  // Leftovers of an earlier game, set so that the checks below fail if ResetBoard misses one.
  Cell(9, 2) = 12;  // a card from the last game
  game::Hands().Score = 300;
  Game().LastTick = 99;
  engine::SD_SetTickCount(99);
  Play().GameType = 3;
  game::ResetBoard();

  const struct {
    int column, row;
    std::uint16_t card;
  } fixed[] = {{3, 8, 0x011B},  {3, 24, 0x011E}, {5, 8, 0x011C},
               {5, 24, 0x011F}, {7, 8, 0x011D},  {7, 24, 0x0120}};
  int cards = 0;
  for (int c = 0; c < game::kColumns; ++c) {
    for (int r = 0; r < game::kFineRows; ++r) cards += Cell(c, r) != 0;
  }
  // Counting the whole grid also proves that the old card at (9, 2) is gone.
  EXPECT_EQ(cards, 6);
  for (const auto& f : fixed) {
    EXPECT_EQ(Cell(f.column, f.row), f.card);
    // The picture is the low byte of the cell alone: 0x011B is drawn as 27.
    EXPECT_NE(std::find(Log().pictures.begin(), Log().pictures.end(),
                        DrawnPicture{f.card & 0xFF, CellX(f.column), CellY(f.row)}),
              Log().pictures.end());
  }
  EXPECT_EQ(game::Deck().DeckSize, 56);
  EXPECT_EQ(game::Deck().DealIndex, 0);
  EXPECT_EQ(game::Hands().Score, 0);
  EXPECT_EQ(Log().sound_icons, 1);
  EXPECT_EQ(Game().LastTick, 0u);
  EXPECT_EQ(engine::SD_TickCount(), 0u);

  // In game 3 a card reaching fine row 4 over a fixed top card ends the game.
  KeyWhenIdle(pc::kKeyEnter);
  Game().GameState = game::kStateFalling;
  Falling(5, 3);
  // With no delay left, this one pass moves the card from 3 to 4, where it meets the fixed card at
  // 8 and ends the game.
  Play().StepDelay = 0;
  game::GameStep();
  EXPECT_EQ(Game().GameState, game::kStateIdle);
  EXPECT_EQ(Log().boxes.back(), "\n^Game Over. Please try again.");
}

}  // namespace
