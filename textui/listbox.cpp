/*
 * Runs a ten-row list as a loop of its own: each turn highlights the selected row, waits for an
 * action, takes the highlight off, turns the action into a key and then ends or moves. The
 * position belongs to the caller and is clamped after each action, so the movement code may
 * overshoot the ends. ListBox redraws the rows only when top has changed, so they must be on the
 * screen before it starts.
 */
#include "textui/listbox.h"

#include <algorithm>

#include "platform/keys.h"
#include "textui/buttons.h"
#include "textui/filedialog_names.h"
#include "textui/screen.h"
#include "textui/scrollbar.h"
#include "textui/strings.h"
#include "textui/texts.h"
#include "textui/user_action.h"
#include "textui/viewer.h"

namespace textui {
namespace {

bool IsSlottedButtonKey(KeyCode key) {
  const ButtonState& buttons = Buttons();
  for (int s = 0; s < buttons.SlotCount && s < kSlotCount; ++s) {
    const int index = buttons.ButtonSlots[static_cast<std::size_t>(s)];
    if (index >= 0 && index < kButtonCount &&
        buttons.ButtonTable[static_cast<std::size_t>(index)].key == key) {
      return true;
    }
  }
  return false;
}

// Serves twice: ReadUserAction gets it as the exit test, and ListBox asks again, because a key
// that came from a click in the list (Enter on the selected row) has not passed the first test.
bool EndsList(KeyCode key) {
  switch (key) {
    case pc::kKeyEsc:
    case pc::kKeyEnter:
    case pc::kKeyTab:
    case pc::kKeyShiftTab:
    case pc::kKeyRight:
    case pc::kKeyLeft:
      return true;
    default:
      return IsSlottedButtonKey(key);
  }
}

// A left click in the list: on the scroll bar, the key it stands for (the
// key read with the click when it missed the bar); on a row, 0 after
// selecting the row, or Enter when the row was selected already.
KeyCode ClickInList(const ListBoxView& view, ListPosition& pos, int count, ScrollBarRec& bar) {
  int dragged = pos.selected;
  const int barKey = ScrollBarClick(dragged, count, bar);
  if (barKey == kTrackClick) {
    pos.selected = dragged;
    return 0;
  }
  if (barKey != 0) {
    return static_cast<KeyCode>(barKey);
  }
  // With top 20, the list at row 5 and the mouse on row 8, this is entry 23. In a short list it
  // may lie past the last entry; the Clamp after the action then selects the last one.
  const int line = pos.top + Input().MouseRow - view.row;
  WaitMouseRelease();
  if (line == pos.selected) {
    return pc::kKeyEnter;
  }
  pos.selected = line;
  return 0;
}

// Moves the selection for a key; other keys leave it.
void Move(KeyCode key, ListPosition& pos, int count) {
  switch (key) {
    case pc::kKeyUp:
      if (--pos.selected < pos.top) {
        --pos.top;
      }
      break;
    case pc::kKeyDown:
      if (++pos.selected >= pos.top + kListRows) {
        ++pos.top;
      }
      break;
    case pc::kKeyHome:
      pos = {};
      break;
    case pc::kKeyEnd:
      // Both values lie one too far and Clamp pulls them in: with 25 entries, top 16 and selected
      // 25 become 15 and 24.
      pos.top = std::max(0, count - (kListRows - 1));
      pos.selected = count;
      break;
    case pc::kKeyPgUp:
      // Selection and top move together, so the highlight keeps its row. Past the start Clamp goes
      // to the first entry: selected 12 with top 5 becomes 2 and -5, then 0 and 0.
      pos.selected -= kListRows;
      pos.top -= kListRows;
      break;
    case pc::kKeyPgDn:
      pos.selected += kListRows;
      pos.top += kListRows;
      break;
    default:
      break;
  }
}

// Brings the position back into the list, with the selection on show.
void Clamp(ListPosition& pos, int count) {
  // Needs a count of at least 1, which ListBox makes sure of by returning early for an empty list.
  if (pos.selected < 0 || pos.top < 0) {
    pos = {};
  }
  if (pos.selected >= count || pos.top + kListRows > count) {
    pos.selected = std::min(pos.selected, count - 1);
    pos.top = std::max(0, std::min(pos.top, count - kListRows));
  }
  // Scrolls by the least that shows the selection: selected 14 with top 3 gives top 5. The result
  // stays at 0 or above, since selected is not negative here.
  pos.top = std::clamp(pos.top, pos.selected - (kListRows - 1), pos.selected);
}

}  // namespace

std::string ListEntryText(std::string_view entry) {
  return PadRight(ShortenName(entry, kListEntryWidth), kListEntryWidth).str();
}

void DrawListEntries(int row, int col, std::span<const std::string> entries, int top) {
  for (int i = 0; i < kListRows; ++i) {
    // Rows past the last entry are written as blanks of full width, so nothing of an earlier view
    // stays behind.
    const auto at = static_cast<std::size_t>(top + i);
    WriteStr(row + i, col + 1,
             at < entries.size() ? ListEntryText(entries[at]) : std::string(kListEntryWidth, ' '));
  }
}

KeyCode ListBox(const ListBoxView& view, ListPosition& pos) {
  const int count = static_cast<int>(view.entries.size());
  if (count == 0) {
    return 0;
  }
  Clamp(pos, count);
  ScrollBarRec bar;
  InitScrollBar(view.row, view.col + kListBarOffset, kListRows, bar);
  DrawScrollBar(bar);
  SetScrollBar(pos.selected, count, bar);
  const ActionContext context{.isExitKey = EndsList, .buttonsLive = true, .ownRegion = view.region};

  KeyCode result = 0;
  for (bool done = false; !done;) {
    const ListPosition before = pos;
    const int highlightRow = view.row + pos.selected - pos.top;
    // XORing the same mask twice restores the attributes, so the highlight stands only during the
    // wait and the rows can be redrawn without it.
    XorRect(highlightRow, view.col, 1, kListHighlightWidth, view.highlightMask);
    const UserAction action = ReadUserAction(context);
    XorRect(highlightRow, view.col, 1, kListHighlightWidth, view.highlightMask);

    // A key for the list: typed, or given by a click on the scroll bar.
    KeyCode key = 0;
    switch (action.kind) {
      case ActionKind::FieldClick:
        key = ClickInList(view, pos, count, bar);
        break;
      case ActionKind::Click:
        if (action.LeftClick()) {
          result = kNoMenuEntry;
          done = true;
        } else {
          WaitMouseRelease();  // another button: nothing to do
        }
        break;
      case ActionKind::Key:
      case ActionKind::Help:
        key = action.code;
        break;
      default:
        // Any other kind of action takes the focus elsewhere, and its code is passed on unchanged.
        result = action.code;
        done = true;
        break;
    }

    if (key != 0) {
      if (EndsList(key)) {
        result = key;
        done = true;
      } else if (key == pc::kKeyF1) {
        ShowKeyHelp(KeyHelpLoadSave);
      } else {
        Move(key, pos, count);
      }
    }
    Clamp(pos, count);
    // Compared after clamping, so a key that runs against an end of the list causes no call.
    if (pos.selected != before.selected && view.onSelect) {
      view.onSelect(pos.selected);
    }
    if (pos.top != before.top) {
      DrawListEntries(view.row, view.col, view.entries, pos.top);
    }
    SetScrollBar(pos.selected, count, bar);
  }
  EraseScrollBar(bar);
  return result;
}

}  // namespace textui
