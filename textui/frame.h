// The screen frame: the desktop, the raised work panel with the title line,
// the framed window look, the help area on the two bottom rows, and the work
// area in which pop-ups centre themselves.
#pragma once

#include <cstdint>
#include <string_view>

#include "textui/stringlist.h"
#include "textui/strings.h"

namespace textui {

struct FrameState {
  Rect WorkArea{2, 17, 24, 79};  // set by the program for its screen
};

// The one frame state.
FrameState& Frame();
void ResetFrame();

void DrawDesktop();
void DrawWorkPanel(const Rect& workArea, std::uint8_t colour);
void DrawScreen(const Rect& workArea);
// A window with a bright top-left and a dark bottom-right edge; the rows
// above and below get half blocks on black.
void DrawWindow(int row, int col, int height, int width, std::uint8_t colour);
bool RectContains(int col, int row, const Rect& rect);
// Writes text on the two bottom rows, split at a blank when it is too long.
void ShowHelpLine(std::string_view text);

// The line just before the first one holding "ersion", without markup and
// without its first (centring) byte.
ShortStr AboutTitleOf(StringList aboutText);
// The title of the program's about text.
ShortStr AboutTitle();

}  // namespace textui
