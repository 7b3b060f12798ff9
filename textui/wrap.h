// Re-flowing marked-up text to a narrower width: the lines of a paragraph
// are joined and broken again at word boundaries (blanks and tabs).
#pragma once

#include <cstdint>
#include <vector>

#include "textui/stringlist.h"

namespace textui {

struct WrapState {
  std::uint16_t WrapWidth = 0;  // visible columns of a re-flowed line
};

// The one re-flow state.
WrapState& Wrap();
void ResetWrap();

// Re-flows source to WrapWidth into destination (replaced), a string list.
// A line that starts with a blank, a tab or 03h (centred) starts a new line;
// a blank line ends a paragraph and stays one blank line. A line ends in a
// blank unless it is blank or was broken before a tab. A word longer than
// the width is never split: it gets a line of its own.
void WrapText(StringList source, std::vector<std::uint8_t>& destination);

}  // namespace textui
