// Paged text in a framed window, as the start-up pages are shown.
#pragma once

#include <cstdint>
#include <optional>

#include "textui/input.h"
#include "textui/stringlist.h"
#include "textui/strings.h"

namespace textui {

// The first line shown after a scrolling key (Up, Down, Home, End, PgUp,
// PgDn) in pages of `page` lines whose last one starts at line `last`;
// nothing for any other key.
std::optional<int> ScrollFirst(KeyCode key, int first, int page, int last);

// Shows list on the desktop in a window filling rect (top, left, bottom,
// right) in colour, paged by the arrow keys, Home, End, PgUp and PgDn,
// until Esc. In IntroMode a left click pages down and Space or the right
// button leaves as well.
void ShowTextPages(StringList list, const Rect& rect, std::uint8_t colour);

}  // namespace textui
