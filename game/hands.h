// Poker hands in the pit's lines of five: classification, scoring, clearing,
// and the settling of the cards above the gaps.
#pragma once

#include <array>
#include <cstdint>

#include "game/board.h"

namespace game {

// Hand classes; class 1 is never produced.
inline constexpr int kNoHand = 0;
inline constexpr int kTwoPair = 2;
inline constexpr int kThreeOfAKind = 3;
inline constexpr int kStraight = 4;
inline constexpr int kFlush = 5;
inline constexpr int kFullHouse = 6;
inline constexpr int kFourOfAKind = 7;  // also five of a kind
inline constexpr int kStraightFlush = 8;
inline constexpr int kRoyalFlush = 9;

inline constexpr std::array<std::int32_t, 10> kHandPoints{0,   0,   50,  75,  100,
                                                          125, 150, 450, 525, 600};
inline constexpr std::int32_t kMaxScore = 99999;
inline constexpr int kClearSound = 3;

using Hand = std::array<std::uint16_t, 5>;

struct HandsState {
  Hand hand{};  // rewritten in place by ClassifyHand
  std::int32_t Score = 0;
  std::uint16_t LastHand = kNoHand;   // best class of the last clear
  std::uint16_t ShownHand = kNoHand;  // class whose name is on screen
};

HandsState& Hands();
void ResetHands();

// Scores and removes every line of two pair or better through the card; 1 when
// any was found.
int FindHands(const CardRecord& record);
// Classifies the hand buffer (values 1-52 cards, 53 the joker).
int ClassifyHand();
// Drops the pit's loose cards onto whatever lies below them.
void SettleBoard();
// Draws the score and, when it changed, the name of the last hand.
void ShowScore();

}  // namespace game
