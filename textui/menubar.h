// The vertical main menu bar: nine raised entries on the left of the screen
// with their help lines, moved by the arrow keys and chosen by hot key,
// Enter or click.
#pragma once

#include <array>
#include <cstdint>

#include "textui/input.h"
#include "textui/items.h"

namespace textui {

inline constexpr int kMenuEntries = 9;

struct MenuState {
  std::array<ItemRec, kMenuEntries> items{};
  int count = 0;
  int width = 0;
  int MenuCurrent = 0;   // the highlighted entry
  int MenuPrevious = 0;  // the entry drawn highlighted last
};

// The one menu state.
MenuState& Menu();
void ResetMenu();

// Results of MenuHandleInput besides the chosen entry + kMenuChosen.
inline constexpr int kMenuChosen = 100;
inline constexpr int kMenuNothing = -2;

void InitMenuBar();
// A code of 0 to 3 (mouse buttons) finds the last entry whose rectangle,
// shadow included, holds (col, row); any other code is a key and finds the
// last entry with that hot key (the caller upper-cases the key's
// character). -1 when none.
int MenuItemAt(KeyCode code, int col, int row);
void MenuSetCurrent(int index);
void ShowMenuHelp();
// One key or click: kMenuChosen + entry when an entry is chosen, else
// kMenuNothing (the highlight may have moved).
int MenuHandleInput(KeyCode code, int col, int row);

}  // namespace textui
