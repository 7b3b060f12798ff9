// The analysis part of the document: how the user stands, the quick ratio,
// the projected net worth and the fixed asset ratio.
#pragma once

#include "textui/textbuffer.h"

namespace calc {

// `report` adds the page headers of pages 3 and 4 and leaves out the closing
// line; `narrow` sets the projection table for the screen. The separators
// follow the width of the work area.
void BuildAnalysis(textui::TextBuffer& buffer, bool report, bool narrow);

}  // namespace calc
