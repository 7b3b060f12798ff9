// The four suit symbols and a star, as regions of the unit square.
#pragma once

#include "tools/artgen/canvas.h"

namespace artgen {

// Suits in the order of the card values: (value - 1) div 13.
enum class Suit { kSpades, kDiamonds, kHearts, kClubs };

bool IsRed(Suit suit);
Region SuitRegion(Suit suit);
Region StarRegion();

}  // namespace artgen
