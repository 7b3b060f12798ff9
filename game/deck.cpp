#include "game/deck.h"

#include "game/random.h"

namespace game {

namespace {

constexpr std::uint16_t kRedStart = 26;  // positions 26-51 are laid down in reverse
constexpr std::uint16_t kRiffleThreshold = 0x4000;

DeckState g_deck;

// Both shuffles build the new order apart and copy back the shuffled positions only.
using DeckCopy = std::array<std::uint16_t, kDeckPositions>;

void CopyBack(const DeckCopy& copy, int last) {
  for (int i = 0; i <= last; ++i) g_deck.Deck[i] = copy[i];
}

void CutPass(int n) {
  DeckCopy copy{};
  int front = 0;
  int back = n + 1;
  int out = 0;
  bool from_back = true;
  const int limit = Random(3) + 6;
  while (out <= n) {
    int length = Random(4) + 3;
    if (n - out < limit) {
      length = n - out + 1;
      from_back = false;
    }
    if (from_back) {
      for (int i = 0; i < length; ++i) copy[out + i] = g_deck.Deck[back - length + i];
      back -= length;
    } else {
      for (int i = 0; i < length; ++i) copy[out + i] = g_deck.Deck[front + i];
      front += length;
    }
    from_back = !from_back;
    out += length;
  }
  CopyBack(copy, n);
}

void RifflePass(int n) {
  DeckCopy copy{};
  const int cut = Random(3) + Random(3) + Random(3) + 22;
  int left = 0;
  int right = cut;
  bool take_right = false;
  std::uint16_t threshold = kRiffleThreshold;
  for (int out = 0; out <= n; ++out) {
    if (left == cut) {
      take_right = true;
    } else if (right > n) {
      take_right = false;
    } else {
      const bool before = take_right;
      if (static_cast<std::uint32_t>(Random(0x7FFF)) > threshold) take_right = !take_right;
      threshold =
          take_right == before ? static_cast<std::uint16_t>(threshold / 2) : kRiffleThreshold;
    }
    copy[out] = take_right ? g_deck.Deck[right++] : g_deck.Deck[left++];
  }
  CopyBack(copy, n);
}

int LastPosition() { return g_deck.DeckSize - 1; }

}  // namespace

DeckState& Deck() { return g_deck; }
void ResetDeck() { g_deck = {}; }

void BuildDeck() {
  SeedRandom();
  auto& deck = g_deck.Deck;
  for (std::uint16_t i = 0; i < kRedStart; ++i) deck[i] = i;
  for (std::uint16_t i = 0; i < kRedStart; ++i) {
    deck[kRedStart + i] = static_cast<std::uint16_t>(kJokerIndex - 1 - i);
  }
  for (std::uint16_t i = kJokerIndex; i < kDeckPositions; ++i) deck[i] = kJokerIndex;
  CutShuffle();
  RiffleShuffle();
  CutShuffle();
  RiffleShuffle();
}

void CutShuffle() {
  const int n = LastPosition();
  const int passes = Random(2) * 2 + 3;
  for (int pass = 1; pass < passes; ++pass) CutPass(n);
  g_deck.DealIndex = static_cast<std::uint16_t>(n);
}

void RiffleShuffle() {
  const int n = LastPosition();
  const int passes = Random(5) * 10 + 3;
  for (int pass = 1; pass < passes; ++pass) RifflePass(n);
  g_deck.DealIndex = static_cast<std::uint16_t>(n);
}

}  // namespace game
