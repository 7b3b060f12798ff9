/*
 * Checks how poker hands are classified, found on the board, scored and cleared, and how loose
 * cards settle. Two tests store hands in the shared Hands() state and compare ClassifyHand with a
 * fixed table and with an independent classifier on generated hands. The board tests put cards
 * into cells, call FindHands for one cell and then read the score, the last hand and the cards
 * that remain. Drawing is checked through the picture log. Score and LastHand persist between
 * calls, so later steps of a test build on earlier ones.
 */
#include "game/hands.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

#include "fixture.h"
#include "game/board.h"
#include "game/card.h"

namespace {

using game::Cell;
using game::Hands;
using game::kNoCard;

enum Suit : std::uint16_t { kS0, kS1, kS2, kS3 };
constexpr std::uint16_t kJ = game::kJoker;
// Ranks count from 1 and suits from 0, so cards run from 1 to 52: C(13, kS0) is 13 and C(1, kS1)
// is 14. Decoding must subtract 1 before dividing by 13, or a king would land in the next suit.
constexpr std::uint16_t C(int rank, Suit suit) {
  return static_cast<std::uint16_t>(suit * 13 + rank);
}

// ClassifyHand takes no argument and reads the hand from the shared state, so it must be stored
// there first.
int Classify(game::Hand hand) {
  Hands().hand = hand;
  return game::ClassifyHand();
}

// Poker rules with the game's own turns: a flush needs five cards of one suit
// and beats pairs; a joker never pairs and breaks straights and flushes; the
// ace is low or high, but never wraps.
int SimpleClass(const game::Hand& hand) {
  const bool joker = std::any_of(hand.begin(), hand.end(), [](std::uint16_t v) { return v == kJ; });
  std::vector<int> ranks;
  for (std::uint16_t v : hand) {
    if (v != kJ) ranks.push_back((v - 1) % 13 + 1);
  }
  std::sort(ranks.begin(), ranks.end());
  const bool flush = !joker && std::all_of(hand.begin(), hand.end(), [&](std::uint16_t v) {
    return (v - 1) / 13 == (hand[0] - 1) / 13;
  });
  const bool distinct = std::adjacent_find(ranks.begin(), ranks.end()) == ranks.end();
  // Sorting puts the ace first, so ten to ace spans 12 and fails the span test below; it needs its
  // own check. Queen to three sorts to 1, 2, 3, 12, 13 and matches neither.
  const bool ace_high = !joker && ranks == std::vector<int>{1, 10, 11, 12, 13};
  // Five distinct ranks with a span of 4 must be consecutive. Without the distinct check, 2, 2, 3,
  // 5, 6 would pass too.
  const bool run = !joker && distinct && ranks.back() - ranks.front() == 4;
  // The order of these returns sets the precedence: a flush leaves before ranks are counted, so
  // four sevens and a nine of one suit give 5, not 7.
  if (flush && ace_high) return 9;
  if (flush && run) return 8;
  if (flush) return 5;
  if (ace_high || run) return 4;
  std::map<int, int> counts;
  for (int r : ranks) ++counts[r];
  std::vector<int> groups;
  for (auto [rank, count] : counts) groups.push_back(count);
  // Reverse iterators sort the group sizes largest first: a full house gives 3, 2 and two pair 2,
  // 2, 1. Jokers are not in the groups, so three sevens and two jokers give a single 3, and the
  // size checks keep groups[1] from being read.
  std::sort(groups.rbegin(), groups.rend());
  // Hands may hold identical cards, so a group can reach five; it ranks as four of a kind.
  if (groups[0] >= 4) return 7;
  if (groups[0] == 3 && groups.size() > 1 && groups[1] == 2) return 6;
  if (groups[0] == 3) return 3;
  if (groups[0] == 2 && groups.size() > 1 && groups[1] == 2) return 2;
  return 0;
}

struct HandCase {
  const char* name;
  game::Hand hand;
  int expected;
};

// Rows are fine rows: the cards of a full line lie four apart, at rows 8, 12, 16, 20 and 24, in
// columns 3 to 7.
class HandsTest : public GameTest {
 protected:
  static void Put(int column, int row, std::uint16_t card) { Cell(column, row) = card; }
  static void PutRow(int row, const std::array<std::uint16_t, 5>& cards) {
    for (int i = 0; i < 5; ++i) Put(3 + i, row, cards[i]);
  }
  static void PutColumn(int column, const std::array<std::uint16_t, 5>& cards) {
    for (int i = 0; i < 5; ++i) Put(column, 8 + 4 * i, cards[i]);
  }
  // The card is read from its cell at the time of the call, so it must be put there first. The
  // tests expect 1 when something scored, even two lines at once, and 0 otherwise.
  static int Find(int column, int row) {
    return game::FindHands(
        {static_cast<std::int8_t>(column), static_cast<std::int8_t>(row), Cell(column, row)});
  }
  static int CardsLeft() {
    int n = 0;
    for (int c = 0; c < game::kColumns; ++c) {
      for (int r = 0; r < game::kFineRows; ++r) n += Cell(c, r) != kNoCard;
    }
    return n;
  }
};

TEST_F(HandsTest, ClassifiesTheEdgeCases) {
  const HandCase cases[] = {
      {"ace to five, mixed suits", {C(1, kS0), C(2, kS1), C(3, kS2), C(4, kS3), C(5, kS0)}, 4},
      {"ten to ace, one suit", {C(12, kS2), C(10, kS2), C(1, kS2), C(13, kS2), C(11, kS2)}, 9},
      {"ten to ace, mixed suits", {C(10, kS0), C(11, kS1), C(12, kS2), C(13, kS3), C(1, kS0)}, 4},
      {"queen to three wraps", {C(12, kS0), C(13, kS1), C(1, kS2), C(2, kS3), C(3, kS0)}, 0},
      {"flush of four sevens", {C(7, kS1), C(7, kS1), C(7, kS1), C(7, kS1), C(9, kS1)}, 5},
      {"flush holding a full house", {C(4, kS3), C(4, kS3), C(9, kS3), C(9, kS3), C(9, kS3)}, 5},
      {"two pair and a joker", {C(5, kS0), C(5, kS1), C(7, kS2), C(7, kS3), kJ}, 2},
      {"two jokers and three sevens", {kJ, C(7, kS0), kJ, C(7, kS1), C(7, kS2)}, 3},
      {"jokers never pair", {kJ, kJ, kJ, kJ, C(2, kS0)}, 0},
      {"five jokers", {kJ, kJ, kJ, kJ, kJ}, 0},
      {"joker first breaks the flush", {kJ, C(2, kS1), C(6, kS1), C(9, kS1), C(12, kS1)}, 0},
      {"joker breaks the straight", {C(2, kS0), C(3, kS1), C(4, kS2), C(5, kS3), kJ}, 0},
      {"straight flush", {C(9, kS0), C(5, kS0), C(7, kS0), C(6, kS0), C(8, kS0)}, 8},
      {"ace to five, one suit", {C(1, kS3), C(2, kS3), C(3, kS3), C(4, kS3), C(5, kS3)}, 8},
      {"nine to king", {C(9, kS0), C(10, kS1), C(11, kS2), C(12, kS3), C(13, kS0)}, 4},
      {"full house", {C(3, kS0), C(3, kS1), C(3, kS2), C(8, kS3), C(8, kS0)}, 6},
      {"four of a kind and a joker", {C(6, kS0), C(6, kS1), kJ, C(6, kS2), C(6, kS3)}, 7},
      {"five of a kind", {C(6, kS0), C(6, kS1), C(6, kS1), C(6, kS2), C(6, kS3)}, 7},
      {"identical cards pair", {C(7, kS1), C(7, kS1), C(9, kS0), C(9, kS2), C(2, kS3)}, 2},
      {"one pair", {C(7, kS1), C(7, kS2), C(9, kS0), C(10, kS2), C(2, kS3)}, 0},
  };
  for (const HandCase& c : cases) EXPECT_EQ(Classify(c.hand), c.expected) << c.name;
}

TEST_F(HandsTest, AgreesWithASimpleClassifierOnGeneratedHands) {
  // A fixed seed makes a failing hand come up again on the next run.
  std::mt19937 rng(2024);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int i = 0; i < 50000; ++i) {
    game::Hand hand{};
    switch (i % 4) {
      case 0:  // anything, jokers included
        for (auto& v : hand) v = static_cast<std::uint16_t>(pick(1, 53));
        break;
      case 1:  // one suit
        // The suit changes every fourth hand: i = 5 gives suit 1, cards 14 to 26.
        for (auto& v : hand) v = static_cast<std::uint16_t>(pick(1, 13) + 13 * (i / 4 % 4));
        break;
      case 2: {  // runs, sometimes with the ace high, suits mostly mixed
        const int low = pick(1, 10);
        for (int k = 0; k < 5; ++k) {
          // Ranks wrap after the king, so low = 10 yields 10, 11, 12, 13, 1, the ace-high
          // straight.
          const int rank = (low + k - 1) % 13 + 1;
          // One card in six is forced to suit 0, which lifts that suit's share to 3/8. Five of a
          // suit then turn up often enough to test straight flushes, about 90 times in 12500 runs.
          hand[k] = static_cast<std::uint16_t>(rank + 13 * (pick(0, 5) == 0 ? 0 : pick(0, 3)));
        }
        std::shuffle(hand.begin(), hand.end(), rng);
        break;
      }
      default:  // few ranks, many pairs
        for (auto& v : hand)
          v = pick(0, 9) == 0 ? kJ : static_cast<std::uint16_t>(pick(2, 4) + 13 * pick(0, 3));
        break;
    }
    const game::Hand original = hand;
    // ASSERT stops at the first mismatch instead of reporting thousands of them.
    ASSERT_EQ(Classify(hand), SimpleClass(original))
        << original[0] << " " << original[1] << " " << original[2] << " " << original[3] << " "
        << original[4];
  }
}

TEST_F(HandsTest, ARowAndAColumnThroughOneCardBothScore) {
  PutRow(24, {C(5, kS0), C(5, kS1), C(9, kS2), C(9, kS3), C(13, kS0)});   // two pair
  // The column's last card falls on (5, 24) and repeats the row's middle card, so the row stays
  // intact.
  PutColumn(5, {C(9, kS1), C(9, kS0), C(2, kS2), C(2, kS3), C(9, kS2)});  // full house
  Put(4, 20, C(1, kS0));
  EXPECT_EQ(Find(5, 24), 1);
  EXPECT_EQ(Hands().Score, 50 + 150);
  EXPECT_EQ(Hands().LastHand, game::kFullHouse);
  // The nine cards of both lines are gone, the shared one included. The ace stays at row 20
  // although the cell below it is now empty: finding hands does not settle the board.
  EXPECT_EQ(CardsLeft(), 1);
  EXPECT_EQ(Cell(4, 20), C(1, kS0));
}

TEST_F(HandsTest, DiagonalsCountOnlyThroughTheirCells) {
  const std::array<std::uint16_t, 5> straight{C(2, kS0), C(3, kS1), C(4, kS2), C(5, kS3),
                                              C(6, kS0)};
  for (int i = 0; i < 5; ++i) Put(3 + i, 8 + 4 * i, straight[i]);  // top left to bottom right
  EXPECT_EQ(Find(4, 12), 1);
  EXPECT_EQ(Hands().Score, 100);
  EXPECT_EQ(CardsLeft(), 0);

  for (int i = 0; i < 5; ++i) Put(3 + i, 24 - 4 * i, straight[i]);  // bottom left to top right
  Put(4, 12, C(8, kS2));  // (4, 12) lies on neither line through (4, 20)...
  EXPECT_EQ(Find(4, 12), 0);
  // The other diagonal through the centre holds just two cards, so one line scores and the total
  // grows from 100 to 200.
  EXPECT_EQ(Find(5, 16), 1);  // ...but the centre lies on both
  EXPECT_EQ(Hands().Score, 200);
  EXPECT_EQ(Cell(4, 12), C(8, kS2));
}

TEST_F(HandsTest, AJokerLeavesThePitWithTwoPair) {
  PutRow(20, {C(5, kS0), kJ, C(5, kS1), C(7, kS2), C(7, kS3)});
  // The search starts from the joker's own cell, so a joker can complete a line that scores
  // without it.
  EXPECT_EQ(Find(4, 20), 1);
  EXPECT_EQ(Hands().Score, 50);
  EXPECT_EQ(CardsLeft(), 0);
}

TEST_F(HandsTest, FlagsAreDroppedBeforeClassifying) {
  // The ace carries a bit above its card value. Left in, it would spoil both rank and suit, and
  // ace to five would not be a straight flush.
  PutRow(8, {static_cast<std::uint16_t>(0x0100 | C(1, kS2)), C(2, kS2), C(3, kS2), C(4, kS2),
             C(5, kS2)});
  EXPECT_EQ(Find(7, 8), 1);
  EXPECT_EQ(Hands().LastHand, game::kStraightFlush);
}

TEST_F(HandsTest, NothingScoresOutsideThePitOrInAnIncompleteLine) {
  PutRow(16, {C(5, kS0), C(5, kS1), C(7, kS2), C(7, kS3), kNoCard});
  Put(1, 2, C(5, kS2));
  Put(5, 4, C(5, kS3));
  // Two pair are already present, but the fifth cell is empty, so the line does not count.
  EXPECT_EQ(Find(4, 16), 0);
  EXPECT_EQ(Find(1, 2), 0);
  EXPECT_EQ(Find(5, 4), 0);
  EXPECT_EQ(CardsLeft(), 6);
  EXPECT_TRUE(Log().pictures.empty());
}

TEST_F(HandsTest, TheScoreStopsAt99999) {
  Hands().Score = 99990;
  PutRow(24, {C(5, kS0), C(5, kS1), C(7, kS2), C(7, kS3), C(1, kS0)});
  // 99990 plus 50 for two pair would be 100040, which no longer fits the five digits.
  EXPECT_EQ(Find(3, 24), 1);
  EXPECT_EQ(Hands().Score, 99999);
  // The digits are drawn first, left to right and 12 pixels apart. Digit d is picture 58 + d, so a
  // nine is 67.
  const std::vector<DrawnPicture> digits(Log().pictures.begin(), Log().pictures.begin() + 5);
  EXPECT_EQ(digits,
            (std::vector<DrawnPicture>{
                {67, 493, 94}, {67, 505, 94}, {67, 517, 94}, {67, 529, 94}, {67, 541, 94}}));
}

TEST_F(HandsTest, TheHandNameIsDrawnOnlyWhenItChanges) {
  auto names = [] {
    return std::count_if(Log().pictures.begin(), Log().pictures.end(),
                         [](const DrawnPicture& p) { return p.x == 474 && p.y == 132; });
  };
  Hands().Score = 1234;
  Hands().LastHand = game::kTwoPair;
  game::ShowScore();
  EXPECT_EQ(Log().pictures.back(), (DrawnPicture{68, 474, 132}));
  // 1234 is shown as 01234, so the second picture is the digit 1: 58 + 1 = 59.
  EXPECT_EQ(Log().pictures[1], (DrawnPicture{59, 505, 94}));
  game::ShowScore();
  EXPECT_EQ(names(), 1);
  Hands().ShownHand = game::kNoHand;  // as a game over leaves it
  game::ShowScore();
  EXPECT_EQ(names(), 2);
}

TEST_F(HandsTest, SettlingDropsLooseCardsOntoWhatLiesBelow) {
  Put(4, 8, C(1, kS0));  // a top-row card over an empty column
  Put(6, 8, C(2, kS0));
  Put(6, 16, C(3, kS0));
  Put(6, 24, C(4, kS0));
  Put(3, 8, 0x0100 | C(1, kS2));  // game 3: fixed cards hold what they carry
  Put(3, 12, C(5, kS0));
  Put(3, 24, 0x0100 | C(4, kS2));
  Put(5, 8, 0x0100 | C(2, kS2));  // fixed above a gap stays
  Put(1, 2, C(6, kS0));           // shoulders are left alone
  // Column 6 closes its gaps from rows 8, 16, 24 to 16, 20, 24 and keeps its order. In column 3
  // the loose five falls from 12 to 20, where the fixed card at 24 stops it.
  game::SettleBoard();

  EXPECT_EQ(Cell(4, 24), C(1, kS0));
  EXPECT_EQ(Cell(6, 16), C(2, kS0));
  EXPECT_EQ(Cell(6, 20), C(3, kS0));
  EXPECT_EQ(Cell(6, 24), C(4, kS0));
  EXPECT_EQ(Cell(3, 8), 0x0100 | C(1, kS2));
  EXPECT_EQ(Cell(3, 20), C(5, kS0));
  EXPECT_EQ(Cell(5, 8), 0x0100 | C(2, kS2));
  EXPECT_EQ(Cell(1, 2), C(6, kS0));
  EXPECT_EQ(CardsLeft(), 9);
  EXPECT_NE(
      std::find(Log().pictures.begin(), Log().pictures.end(), DrawnPicture{1, CellX(4), CellY(24)}),
      Log().pictures.end());
}

}  // namespace
