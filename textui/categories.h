// The calculator's category table: seven consecutive lists, one per group in
// the order cash, fixed, property, equity, short-term, long-term, other. Each
// list holds triples (name, help line 1, help line 2); the first triple of
// every list is "Total" with two empty help lines.
#pragma once

#include "textui/stringlist.h"

namespace textui {

inline constexpr int kCategoryListCount = 7;

// The whole block; the lists follow one another (NextList).
StringList CategoryText();

}  // namespace textui
