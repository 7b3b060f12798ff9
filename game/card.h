// The card word: a value in the low byte, two flags in the high byte.
#pragma once

#include <cstdint>

namespace game {

using CardWord = std::uint16_t;

inline constexpr CardWord kNoCard = 0;
inline constexpr std::uint8_t kAce = 1;
inline constexpr std::uint8_t kLastCard = 52;  // values 1-52 are the cards
inline constexpr std::uint8_t kJoker = 53;
inline constexpr std::uint8_t kRanksPerSuit = 13;

// The high byte is compared as a whole: 01h marks a fixed card, 02h a face-down one.
inline constexpr std::uint8_t kFixedByte = 0x01;
inline constexpr std::uint8_t kFaceDownByte = 0x02;
inline constexpr CardWord kFixedFlag = CardWord{kFixedByte} << 8;
inline constexpr CardWord kFaceDownFlag = CardWord{kFaceDownByte} << 8;

constexpr std::uint8_t CardValue(CardWord card) { return static_cast<std::uint8_t>(card); }
constexpr bool IsFixed(CardWord card) { return card >> 8 == kFixedByte; }
constexpr bool IsFaceDown(CardWord card) { return card >> 8 == kFaceDownByte; }

}  // namespace game
