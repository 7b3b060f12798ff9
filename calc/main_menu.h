// The main menu loop: the menu bar on the left, the title picture in the
// work area, and every menu item's action.
#pragma once

namespace calc {

// Menu items in the order of the menu bar.
enum MenuItem : int {
  ItemAssets,
  ItemLiabilities,
  ItemAnalysis,
  ItemLoad,
  ItemSave,
  ItemClear,
  ItemHelp,
  ItemAbout,
  ItemQuit,
};

// Results of a menu action besides a menu item to highlight (0..8) and the
// key an action ended with.
inline constexpr int kResultQuit = -100;
inline constexpr int kResultBeep = -1;
inline constexpr int kResultNone = -2;

// The Quit action without redrawing: the quit question, or the save question
// when the figures changed; kResultQuit when the program is to end.
int Quit();
// Runs the action of one menu item and returns its result.
int RunMenuAction(int item);
// Builds the groups, draws the menu bar and the title picture and reacts to
// keys and clicks until the user quits.
void RunMainMenu();

}  // namespace calc
