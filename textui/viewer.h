// The scrolling text viewer over the work area, which re-flows a text to
// its width and can print it, and the key-help pop-ups.
#pragma once

#include <string_view>

#include "textui/input.h"
#include "textui/scrollbar.h"
#include "textui/stringlist.h"

namespace textui {

struct ViewerState {
  ScrollBarRec ScrollBar;  // of the viewer open last
};

// Puts the one viewer state back as the program starts it.
void ResetViewer();

// Shows list re-flowed in a window over the work area from line topLine,
// and leaves topLine at the first line shown. Returns Esc when closed, F5
// when printing was asked for and printByCaller (the caller prints), and 0
// when a main-menu entry was chosen by key or click. With allowPrint and
// not printByCaller, F5 prints the list as given under title.
KeyCode ViewText(StringList list, int& topLine, std::string_view title, bool allowPrint,
                 bool printByCaller);

// A key-help page in a green window centred in the work area, until a key
// or a click.
void ShowKeyHelp(StringList page);

}  // namespace textui
