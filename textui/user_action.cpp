/*
 * Each call waits once, copies the input into a UserAction and sorts that copy by a fixed order of
 * tests, the first match winning. A left click tries buttons and regions, then the menu or a key
 * read with it; a key without one goes straight to KeyAction. The helpers change only kind and
 * code, so the key, buttons and pointer cell still reach the editor.
 */
#include "textui/user_action.h"

#include "platform/keys.h"
#include "textui/buttons.h"
#include "textui/menubar.h"

namespace textui {
namespace {

UserAction As(UserAction action, ActionKind kind, KeyCode code) {
  action.kind = kind;
  action.code = code;
  return action;
}

UserAction MenuClick(const UserAction& click) {
  const int entry = MenuItemAt(click.buttons, click.col, click.row);
  return entry >= 0 ? As(click, ActionKind::MenuEntry, static_cast<KeyCode>(entry)) : click;
}

UserAction KeyAction(const ActionContext& context, const UserAction& read) {
  const KeyCode key = read.key;
  const KeyCode hotKey =
      context.typesCharacters ? static_cast<KeyCode>(pc::ScanCode(key) << 8) : WithUpperChar(key);
  // MenuItemAt takes codes below 4 for mouse buttons; a word with bit 15 set
  // (a key read with Ctrl and Alt held) is no hot key either.
  const int entry = static_cast<std::int16_t>(hotKey) >= 4 ? MenuItemAt(hotKey, 0, 0) : -1;
  // F1 is held back even if the menu knows it, so that it stays the editor's help key.
  if (entry >= 0 && key != pc::kKeyF1) {
    return As(read, ActionKind::MenuEntry, static_cast<KeyCode>(entry));
  }
  if (context.isExitKey != nullptr && context.isExitKey(key)) {
    return As(read, ActionKind::Exit, key);
  }
  return As(read, key == pc::kKeyF1 ? ActionKind::Help : ActionKind::Key, key);
}

}  // namespace

UserAction ReadUserAction(const ActionContext& context) {
  WaitInput(true, false);
  const InputState& in = Input();
  const UserAction read{
      .key = in.LastKey, .buttons = in.MouseButtons, .col = in.MouseCol, .row = in.MouseRow};
  if (read.LeftClick()) {
    if (context.buttonsLive) {
      const KeyCode hit = ButtonAtMouse();
      // Tested before the general hit, which would report the editor's own region as a Button and
      // so end the edit.
      if (context.ownRegion >= 0 && hit == kHitRegionCode + context.ownRegion) {
        return As(read, ActionKind::FieldClick, 0);
      }
      if (hit != 0) {
        return As(read, ActionKind::Button, hit);
      }
    }
    if (read.key == 0 || !context.keyBeforeBareClick) {
      return context.menuClicks == MenuClicks::None ? read : MenuClick(read);
    }
  } else if (read.key == 0) {
    return context.menuClicks == MenuClicks::Any ? MenuClick(read) : read;
  }
  return KeyAction(context, read);
}

}  // namespace textui
