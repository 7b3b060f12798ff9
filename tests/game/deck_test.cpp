/*
 * Checks the random generator and the deck shuffles against a second implementation written with
 * vectors. Both sides start from the same generator state, so the decks must agree card for card.
 * Where the final states are compared too, a draw too many or too few shows up even if the cards
 * agree. The model must therefore make its draws in the same order as the game, including those
 * whose result is not used.
 */
#include "game/deck.h"

#include <algorithm>
#include <vector>

#include "fixture.h"
#include "game/random.h"
#include "platform/dos.h"

namespace {

using game::Deck;
using game::RandomGenerator;

// The generator and the shuffles as described, written with vectors.
struct Model {
  std::uint32_t state;
  int Random(int n) {
    state = state * 22695477u + 1u;
    // Bits 16 to 30 of the state are scaled to 0 to n - 1: for n = 5 the largest value, 32767,
    // gives 163835 / 32768 = 4.
    return n * static_cast<int>((state >> 16) & 0x7FFFu) / 32768;
  }

  std::vector<std::uint16_t> Cut(std::vector<std::uint16_t> deck) {
    const int n = static_cast<int>(deck.size()) - 1;
    // Gives 3 or 5, and counting from 1 runs one pass fewer, 2 or 4.
    const int passes = Random(2) * 2 + 3;
    for (int pass = 1; pass < passes; ++pass) {
      std::vector<std::uint16_t> out;
      auto front = deck.begin();
      auto back = deck.end();
      bool from_back = true;
      const int limit = Random(3) + 6;
      while (static_cast<int>(out.size()) <= n) {
        // The length is drawn even for the last piece, which replaces it; leaving the draw out
        // would shift every later one.
        int length = Random(4) + 3;
        const int done = static_cast<int>(out.size());
        // The rest comes off the front in one piece. With 56 cards, 50 done and limit 6, 55 - 50 =
        // 5 is below the limit, so 6 cards follow. Since limit is at least 6 and a drawn length at
        // most 6, an ordinary piece cannot overrun what is left.
        if (n - done < limit) {
          length = n - done + 1;
          from_back = false;
        }
        if (from_back) {
          out.insert(out.end(), back - length, back);
          back -= length;
        } else {
          out.insert(out.end(), front, front + length);
          front += length;
        }
        from_back = !from_back;
      }
      deck = out;
    }
    return deck;
  }

  std::vector<std::uint16_t> Riffle(std::vector<std::uint16_t> deck) {
    const std::size_t size = deck.size();
    const int passes = Random(5) * 10 + 3;
    for (int pass = 1; pass < passes; ++pass) {
      // The cut falls at 22 to 28, most often near 25, which lies inside both the 52 and the 56
      // card deck.
      const std::size_t cut = static_cast<std::size_t>(Random(3) + Random(3) + Random(3) + 22);
      std::vector<std::uint16_t> out;
      std::size_t left = 0, right = cut;
      bool take_right = false;
      unsigned threshold = 0x4000;
      while (out.size() < size) {
        // Once one half is used up the other follows without a draw, so the generator does not
        // move here.
        if (left == cut) {
          take_right = true;
        } else if (right == size) {
          take_right = false;
        } else {
          const bool flip = static_cast<unsigned>(Random(0x7FFF)) > threshold;
          take_right = take_right != flip;
          // Staying on one side halves the threshold, from 0x4000 to 0x2000 and so on, which makes
          // a change of side ever more likely; a change sets it back.
          threshold = flip ? 0x4000 : threshold / 2;
        }
        out.push_back(take_right ? deck[right++] : deck[left++]);
      }
      deck = out;
    }
    return deck;
  }
};

std::vector<std::uint16_t> NewOrder(std::size_t size) {
  std::vector<std::uint16_t> deck;
  for (std::uint16_t i = 0; i < 26; ++i) deck.push_back(i);
  // The second half runs downwards, 51 to 26, and the four jokers come last, so that resizing to
  // 52 drops just them.
  for (std::uint16_t i = 51; i >= 26; --i) deck.push_back(i);
  for (int i = 0; i < 4; ++i) deck.push_back(52);
  deck.resize(size);
  return deck;
}

std::vector<std::uint16_t> DealtPart() {
  const auto& deck = Deck().Deck;
  return {deck.begin(), deck.begin() + Deck().DeckSize};
}

// A generator state whose next Random(n) gives `draw`.
std::uint32_t StateGiving(int n, int draw) {
  // The state returned is the one before the draw, as the probe works on a copy. For n = 2 and
  // draw 1 that is 48: its next value is 16622, and 33244 / 32768 = 1. A draw outside 0 to n - 1
  // would never be found.
  for (std::uint32_t state = 0;; ++state) {
    Model probe{state};
    if (probe.Random(n) == draw) return state;
  }
}

class DeckTest : public GameTest {};

TEST_F(DeckTest, RandomFollowsTheGeneratorAndStaysInRange) {
  Model model{12345};
  RandomGenerator().state = 12345;
  for (int n : {1, 2, 3, 5, 7, 0x7FFF, 0x7FFF, 4, 4, 4}) {
    const int expected = model.Random(n);
    EXPECT_EQ(game::Random(n), expected) << "n = " << n;
    EXPECT_GE(expected, 0);
    EXPECT_LT(expected, n);
  }
  EXPECT_EQ(RandomGenerator().state, model.state);
}

TEST_F(DeckTest, SeedIsTheLowSixteenBitsOfTheSecondsOfTheDay) {
  SetTimeOfDay(70000);  // 19:26:40
  const pc::dos::Time now = pc::dos::GetTime();
  ASSERT_EQ(now.hour * 3600 + now.minute * 60 + now.second, 70000);
  // Set bits in the upper half show that seeding replaces the whole state; 70000 must leave 4464.
  RandomGenerator().state = 0xDEADBEEF;
  game::SeedRandom();
  EXPECT_EQ(RandomGenerator().state, 70000u & 0xFFFFu);
}

struct DeckCase {
  std::uint32_t seconds;
  std::uint16_t size;
};

class BuiltDeck : public DeckTest, public ::testing::WithParamInterface<DeckCase> {};

TEST_P(BuiltDeck, MatchesTheDescribedShufflesAndKeepsTheCards) {
  const DeckCase c = GetParam();
  SetTimeOfDay(c.seconds);
  Deck().DeckSize = c.size;
  game::BuildDeck();

  const pc::dos::Time now = pc::dos::GetTime();
  Model model{(now.hour * 3600u + now.minute * 60u + now.second) & 0xFFFFu};
  auto expected = NewOrder(c.size);
  expected = model.Riffle(model.Cut(expected));
  expected = model.Riffle(model.Cut(expected));
  EXPECT_EQ(DealtPart(), expected);
  // Dealing starts from the last card, so the index is 55 or 51.
  EXPECT_EQ(Deck().DealIndex, c.size - 1);

  auto sorted = DealtPart();
  std::sort(sorted.begin(), sorted.end());
  auto cards = NewOrder(c.size);
  std::sort(cards.begin(), cards.end());
  EXPECT_EQ(sorted, cards);
  if (c.size == game::kNoJokerDeck) {
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), game::kJokerIndex), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BuiltDeck,
                         ::testing::Values(DeckCase{0, 56}, DeckCase{0, 52}, DeckCase{3661, 56},
                                           DeckCase{3661, 52}, DeckCase{70000, 56},
                                           DeckCase{86399, 52}));

// Every pass count the first draw can choose: 2 or 4 cut passes, 2 to 42
// riffle passes.
TEST_F(DeckTest, ShufflesRunOnePassFewerThanDrawn) {
  struct Shuffle {
    void (*run)();
    int n;
    bool riffle;
  };
  for (const Shuffle& s :
       {Shuffle{game::CutShuffle, 2, false}, Shuffle{game::RiffleShuffle, 5, true}}) {
    for (int draw = 0; draw < s.n; ++draw) {
      // The first draw sets the number of passes, so a state is looked up for each value it can
      // take.
      const std::uint32_t state = StateGiving(s.n, draw);
      const auto start = NewOrder(56);
      std::copy(start.begin(), start.end(), Deck().Deck.begin());
      Deck().DeckSize = 56;
      RandomGenerator().state = state;
      s.run();
      Model model{state};
      EXPECT_EQ(DealtPart(), s.riffle ? model.Riffle(start) : model.Cut(start))
          << (s.riffle ? "riffle" : "cut") << " draw " << draw;
      EXPECT_EQ(RandomGenerator().state, model.state);
    }
  }
}

TEST_F(DeckTest, ShufflesForTheSmallDeckLeaveTheJokerPositionsAlone) {
  Deck().DeckSize = game::kNoJokerDeck;
  game::BuildDeck();
  for (std::size_t i = 52; i < 56; ++i) EXPECT_EQ(Deck().Deck[i], game::kJokerIndex);
}

}  // namespace
