// The 54 card pictures: the faces of values 1-52, the joker (53) and the back (54).
#pragma once

#include <vector>

#include "tools/artgen/canvas.h"

namespace artgen {

inline constexpr int kCardWidth = 56;
inline constexpr int kCardHeight = 28;
inline constexpr int kJoker = 53;
inline constexpr int kCardBack = 54;

// What lies under the cards on the playing screen, which shows at their
// rounded corners.
std::uint8_t FeltColour(bool cga);

Canvas Card(int value, bool cga);
// Pictures 1-54 in order.
std::vector<Canvas> AllCards(bool cga);

}  // namespace artgen
