// One step of the text UI's editors (the text and amount fields, the file
// list, the viewer): wait for a key or a click and say what it stands for.
// A click meets the dialog's buttons and the main menu, a key the main
// menu's hot keys, the editor's exit keys and F1 in the same order in every
// editor; an ActionContext says what differs from one editor to the next.
#pragma once

#include <cstdint>

#include "textui/input.h"

namespace textui {

enum class ActionKind : std::uint8_t {
  Key,         // a key for the editor itself
  Exit,        // one of the editor's exit keys
  Help,        // F1, the editor's key help
  MenuEntry,   // a main-menu entry chosen by its hot key or a click
  Button,      // a left click on a slotted button or on another hit region
  FieldClick,  // a left click in the editor's own hit region
  Click,       // a click that chose none of the above
};

struct UserAction {
  ActionKind kind = ActionKind::Click;
  // What the editor returns when the action ends the edit: the key (Key,
  // Exit, Help), the button's key or kHitRegionCode + region (Button), the
  // entry's index (MenuEntry); 0 for the clicks.
  KeyCode code = 0;
  KeyCode key = 0;            // the key read, also beside a click; 0 for none
  std::uint16_t buttons = 0;  // the mouse buttons held
  int col = 0;                // the pointer's cell
  int row = 0;

  bool LeftClick() const { return (buttons & LeftButton) != 0; }
  bool EndsEdit() const {
    return kind == ActionKind::Exit || kind == ActionKind::Button || kind == ActionKind::MenuEntry;
  }
};

// Which clicks may choose the main-menu entry under the pointer.
enum class MenuClicks : std::uint8_t {
  None,  // the editor looks at the menu itself, after its own click targets
  Left,
  Any,  // the left button, and any other one too
};

struct ActionContext {
  bool (*isExitKey)(KeyCode key) = nullptr;  // none when null
  // The editor types characters: a key chooses a menu entry by its scan
  // code alone, so that letters are typed and only function keys choose.
  bool typesCharacters = false;
  // A left click goes to the slotted buttons and the hit regions first.
  bool buttonsLive = false;
  int ownRegion = -1;  // the editor's hit region, -1 for none
  // A key read with a left click that hit no button is taken as the key;
  // else the click counts and the key is dropped.
  bool keyBeforeBareClick = false;
  MenuClicks menuClicks = MenuClicks::Left;
};

// Waits for a key or a click (WaitInput, the pointer shown, a held button
// not waited for) and tells it apart. A left click is taken first by a
// button or region, then by the menu; a key is a menu hot key unless it is
// F1, then an exit key, then Help for F1, else a key of the editor's.
UserAction ReadUserAction(const ActionContext& context);

}  // namespace textui
