/*
 * Keeps the main menu's entries, the current entry and the one last drawn highlighted. InitMenuBar
 * comes first, as it builds, places and draws the entries. Later calls change MenuCurrent, redraw
 * the old and new entries from the two indexes, and then set them equal again.
 */
#include "textui/menubar.h"

#include "textui/frame.h"
#include "textui/strings.h"
#include "textui/ui_text.h"

namespace textui {
namespace {

constexpr int kFirstRow = 4;
constexpr int kRowStep = 2;
constexpr int kColumn = 2;
constexpr int kLastEntry = kMenuEntries - 1;
// The order matters: the case numbers in MenuHandleInput are positions in this array, counted from
// 1.
constexpr std::array<KeyCode, 4> MenuKeys{pc::kKeyUp, pc::kKeyDown, pc::kKeyHome, pc::kKeyEnd};

MenuState g_menu;

const ItemRec& Entry(int index) { return g_menu.items[static_cast<std::size_t>(index)]; }

}  // namespace

MenuState& Menu() { return g_menu; }
void ResetMenu() { g_menu = {}; }

void InitMenuBar() {
  g_menu.MenuCurrent = 0;
  BuildItems(MenuCaptions, g_menu.items, g_menu.count, g_menu.width);
  for (int i = 0; i < g_menu.count; ++i) {
    PlaceItem(g_menu.items[static_cast<std::size_t>(i)], kFirstRow + kRowStep * i, kColumn);
    DrawItem(Entry(i));
  }
  DrawItemFocused(Entry(g_menu.MenuCurrent));
  ShowMenuHelp();
  g_menu.MenuPrevious = g_menu.MenuCurrent;
}

int MenuItemAt(KeyCode code, int col, int row) {
  // Only the button states 0 to 3 are clicks: a key read with Ctrl and Alt
  // held has bit 15 set and must not choose the entry under the pointer.
  const bool mouse = code < 4;
  int found = -1;
  for (int i = 0; i < g_menu.count; ++i) {
    const ItemRec& item = Entry(i);
    const Rect rect{item.top, item.left, item.bottom, item.right};
    if (mouse ? RectContains(col, row, rect) : item.key == code) {
      found = i;
    }
  }
  return found;
}

// Ignores an index without an entry. The help line is left alone, so a caller that wants it
// changed calls ShowMenuHelp afterwards.
void MenuSetCurrent(int index) {
  if (index < 0 || index >= g_menu.count) {
    return;
  }
  if (index != g_menu.MenuPrevious) {
    DrawItem(Entry(g_menu.MenuPrevious));
  }
  g_menu.MenuCurrent = index;
  DrawItemFocused(Entry(index));
  g_menu.MenuPrevious = index;
}

void ShowMenuHelp() { ShowHelpLine(ListItemView(MenuHelpLines, g_menu.MenuCurrent)); }

int MenuHandleInput(KeyCode code, int col, int row) {
  const int index = MenuItemAt(code, col, row);
  int result = index;
  if (index == -1) {
    switch (KeyIndex(code, MenuKeys)) {
      case 1:
        // May leave the index at -1, as the next case may leave it at 9; WrapRange below deals
        // with both.
        --g_menu.MenuCurrent;
        break;
      case 2:
        ++g_menu.MenuCurrent;
        break;
      case 3:
        g_menu.MenuCurrent = 0;
        break;
      case 4:
        g_menu.MenuCurrent = kLastEntry;
        break;
      default:
        break;
    }
    g_menu.MenuCurrent = WrapRange(0, static_cast<std::int16_t>(g_menu.MenuCurrent), kLastEntry);
    result = kMenuNothing;
  } else {
    g_menu.MenuCurrent = index;
  }
  // The highlight moves before the press below, so an entry chosen by hot key or click is shown as
  // current first.
  if (g_menu.MenuCurrent != g_menu.MenuPrevious) {
    DrawItem(Entry(g_menu.MenuPrevious));
    DrawItemFocused(Entry(g_menu.MenuCurrent));
    ShowMenuHelp();
  }
  // A hot key or click chooses at once, while Enter takes the highlighted entry. Entry 3 gives
  // 103.
  if (result >= 0 || code == pc::kKeyEnter) {
    result = g_menu.MenuCurrent + kMenuChosen;
    PressItem(Entry(g_menu.MenuCurrent));
  }
  g_menu.MenuPrevious = g_menu.MenuCurrent;
  return result;
}

}  // namespace textui
