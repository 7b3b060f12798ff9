// The deck: 52 cards and four jokers in 56 positions, built afresh from a new
// seed and shuffled by two kinds of passes.
#pragma once

#include <array>
#include <cstdint>

namespace game {

inline constexpr std::uint16_t kDeckPositions = 56;
inline constexpr std::uint16_t kFullDeck = 56;     // game types 1 and 3
inline constexpr std::uint16_t kNoJokerDeck = 52;  // game type 2: the jokers stay out
inline constexpr std::uint16_t kJokerIndex = 52;   // deck values are card values - 1

struct DeckState {
  std::array<std::uint16_t, kDeckPositions> Deck{};
  std::uint16_t DeckSize = kFullDeck;
  // Position of the next card to deal, counting down; 0 asks for a new deck.
  std::uint16_t DealIndex = 0;
};

DeckState& Deck();
void ResetDeck();

void BuildDeck();
void CutShuffle();
void RiffleShuffle();

}  // namespace game
