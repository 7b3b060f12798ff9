// The analysis part of the document: how the user stands, the quick ratio,
// the projected net worth and the fixed asset ratio.
#pragma once

#include "calc/real48.h"
#include "textui/textbuffer.h"

namespace calc {

// The quick ratio of cash without short-term debt: 999,999,999.99 as held in
// the format, exactly 999,999,999.990234375; shown as "<Infinity>".
inline constexpr Real48 InfinityRatio{{0x9E, 0xF6, 0xFF, 0x27, 0x6B, 0x6E}};

// `report` adds the page headers of pages 3 and 4 and leaves out the closing
// line; `narrow` sets the projection table for the screen. The separators
// follow the width of the work area.
void BuildAnalysis(textui::TextBuffer& buffer, bool report, bool narrow);

}  // namespace calc
