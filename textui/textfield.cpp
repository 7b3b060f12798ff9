/*
 * Edits a private copy of the caller's text in a field that scrolls sideways. EditTextField draws
 * the field, then loops: ReadUserAction delivers an action, which ends the edit, places the
 * cursor, shows help or goes to React. The helpers change the Edit record, and Redraw paints the
 * visible part from it. The insert mode is not part of that record but shared through
 * FieldEditors(), so it outlasts the call.
 */
#include "textui/textfield.h"

#include <algorithm>

#include "platform/keys.h"
#include "textui/field_keys.h"
#include "textui/frame.h"
#include "textui/screen.h"
#include "textui/strings.h"
#include "textui/texts.h"
#include "textui/user_action.h"
#include "textui/viewer.h"

namespace textui {
namespace {

constexpr std::uint8_t kFirstChar = 0x20;
constexpr std::uint8_t kLastChar = 0xFE;

// The edit of one call. pos is the 1-based text position under the cursor,
// off its 1-based column in the field, first the position shown in the
// field's first column: pos = first + off - 1.
struct Edit {
  std::string buffer;
  int pos = 1;
  int off = 1;
  int first = 1;
  int maxLen = 0;
  int width = 0;
  int row = 0;
  int fieldCol = 0;
  std::uint8_t attribute = 0;

  int length() const { return static_cast<int>(buffer.size()); }
  // The character at a 1-based position; a blank beyond the text.
  char At(int p) const {
    return p >= 1 && p <= length() ? buffer[static_cast<std::size_t>(p - 1)] : ' ';
  }
};

// The cursor may move beyond the text, up to maxLen. Either off or first grows together with pos,
// which keeps pos = first + off - 1.
bool CursorRight(Edit& e) {
  if (e.pos >= e.maxLen) {
    return false;
  }
  ++e.pos;
  if (e.off < e.width) {
    ++e.off;
  } else {
    ++e.first;  // the text scrolls left
  }
  return true;
}

// Has no lower limit of its own: callers make sure that pos is above 1.
void CursorLeft(Edit& e) {
  --e.pos;
  if (e.off > 1) {
    --e.off;
  } else {
    --e.first;
  }
}

// Writes exactly width cells, so characters left over from a longer text are overwritten.
void Redraw(const Edit& e) {
  std::string shown;
  for (int i = 0; i < e.width; ++i) {
    const int p = e.first + i;
    shown.push_back(p <= e.length() ? e.At(p) : static_cast<char>(kEmptyFieldCell));
  }
  WriteStrAttr(e.row, e.fieldCol, e.attribute, shown);
}

void TypeChar(Edit& e, char ch) {
  const auto at = static_cast<std::size_t>(e.pos - 1);
  // Text that came in longer than maxLen is not cut to it, so End can put the cursor beyond the
  // limit.
  if (e.pos > e.maxLen) {
    EntryBeep();
    return;
  }
  if (e.length() < e.maxLen) {
    // Fills the gap when the cursor stands beyond the text: "ab" with pos 5 grows to 4 characters,
    // and the new one becomes the fifth.
    if (e.length() < e.pos - 1) {
      e.buffer.resize(at, ' ');
    }
    if (!FieldEditors().InsertMode && at < e.buffer.size()) {
      e.buffer.erase(at, 1);
    }
    e.buffer.insert(at, 1, ch);
  } else if (FieldEditors().InsertMode) {
    EntryBeep();
    return;
  } else {
    e.buffer[at] = ch;
  }
  // At maxLen the cursor stays where it is, so in overwrite mode the next character replaces this
  // one.
  CursorRight(e);
  Redraw(e);
}

// Skips the rest of the word, then the blanks: in "ab cd" position 1 leads to 4. From the last
// word it stops on the last character, not behind it.
void WordRight(Edit& e) {
  while (e.pos < e.length() && e.At(e.pos) != ' ' && CursorRight(e)) {
  }
  while (e.pos < e.length() && e.At(e.pos) == ' ' && CursorRight(e)) {
  }
}

// Looks at the character before the cursor, so it stops on the first letter of a word. Positions
// beyond the text read as blanks and are skipped too.
void WordLeft(Edit& e) {
  while (e.pos > 1 && e.At(e.pos - 1) == ' ') {
    CursorLeft(e);
  }
  while (e.pos > 1 && e.At(e.pos - 1) != ' ') {
    CursorLeft(e);
  }
}

void End(Edit& e) {
  // A text of full length has no free position behind it, so the cursor stands on its last
  // character.
  e.pos = e.length() < e.maxLen ? e.length() + 1 : e.length();
  if (e.pos > e.width) {
    e.off = e.width;
    // Puts the cursor in the last column: length 14, maxLen 20 and width 10 give pos 15, off 10
    // and first 6.
    e.first = e.pos - e.width + 1;
  } else {
    e.off = e.pos;
    e.first = 1;
  }
}

// Moves the cursor as Left and Right do until it stands on the column.
void PlaceCursor(Edit& e, int column) {
  const int target = column - e.fieldCol + 1;
  // A target inside the field never scrolls the text, as only off changes. The walk ends early
  // when pos reaches maxLen.
  while (e.off < target && CursorRight(e)) {
  }
  while (e.off > target) {
    CursorLeft(e);
  }
}

void React(Edit& e, KeyCode key, bool upperCase) {
  const std::uint8_t ch = pc::KeyChar(key);
  if (ch >= kFirstChar && ch <= kLastChar) {
    const bool lower = ch >= 'a' && ch <= 'z';
    TypeChar(e, static_cast<char>(upperCase && lower ? ch - ('a' - 'A') : ch));
    return;
  }
  switch (key) {
    case pc::kKeyBackspace:
      if (!e.buffer.empty() && e.pos > 1) {
        // Further beyond the text there is nothing to erase, and the cursor only moves left.
        if (e.pos - 1 <= e.length()) {
          e.buffer.erase(static_cast<std::size_t>(e.pos - 2), 1);
        }
        CursorLeft(e);
        Redraw(e);
      }
      break;
    case pc::kKeyRight:
      if (CursorRight(e)) {
        Redraw(e);
      }
      break;
    case pc::kKeyLeft:
      if (e.pos > 1) {
        CursorLeft(e);
        Redraw(e);
      }
      break;
    case pc::kKeyCtrlRight:
      WordRight(e);
      Redraw(e);
      break;
    case pc::kKeyCtrlLeft:
      WordLeft(e);
      Redraw(e);
      break;
    case pc::kKeyDel:
      if (e.pos <= e.length()) {
        e.buffer.erase(static_cast<std::size_t>(e.pos - 1), 1);
        Redraw(e);
      }
      break;
    case pc::kKeyHome:
      e.pos = e.off = e.first = 1;
      Redraw(e);
      break;
    case pc::kKeyEnd:
      End(e);
      Redraw(e);
      break;
    case pc::kKeyIns:
      FieldEditors().InsertMode = !FieldEditors().InsertMode;
      SetEditCursor(FieldEditors().InsertMode);
      break;
    default:
      EntryBeep();
      break;
  }
}

}  // namespace

KeyCode EditTextField(std::string_view label, std::string& text, int row, int column,
                      std::uint8_t attribute, bool upperCase, int maxLen, int width,
                      int fieldIndex) {
  WriteStrAttr(row, column, KeepAttr, label);
  SetTextPointer(PointerInverse);
  const std::uint16_t savedShape = GetCursorShape();
  SetEditCursor(FieldEditors().InsertMode);

  Edit e;
  // Working on a copy lets Esc leave the caller's text untouched.
  e.buffer = text.substr(0, kShortStrCapacity);
  e.maxLen = std::min(maxLen, static_cast<int>(kShortStrCapacity));
  e.width = width;
  e.row = row;
  e.fieldCol = column + static_cast<int>(label.size());
  e.attribute = attribute;
  Redraw(e);
  GotoRowCol(row, e.fieldCol);

  const ActionContext context{.isExitKey = IsFieldExitKey,
                              .typesCharacters = true,
                              .buttonsLive = true,
                              .ownRegion = fieldIndex,
                              .keyBeforeBareClick = true,
                              .menuClicks = MenuClicks::Any};
  KeyCode key = 0;
  for (bool done = false; !done;) {
    const UserAction action = ReadUserAction(context);
    // Tested before EndsEdit, so a left click out there cancels whatever else it would mean.
    if (action.LeftClick() && !RectContains(action.col, action.row, Frame().WorkArea)) {
      key = pc::kKeyEsc;  // a click outside the work area cancels the edit
      done = true;
    } else if (action.EndsEdit()) {
      key = action.code;
      done = true;
    } else {
      if (action.kind == ActionKind::FieldClick) {
        // A click in the field's region but outside its cells, such as on the label, leaves the
        // cursor alone.
        if (action.col >= e.fieldCol && action.col < e.fieldCol + e.width) {
          PlaceCursor(e, action.col);
          Redraw(e);
        }
      } else if (action.kind == ActionKind::Help) {
        ShowKeyHelp(KeyHelpTextEntry);
      } else {
        React(e, action.key, upperCase);  // a click on nothing beeps
      }
      // An action without a key waits for the button to be let go, so that one press is not
      // handled again on the next turn.
      if (action.key == 0) {
        WaitMouseRelease();
      }
    }
    GotoRowCol(row, e.fieldCol + e.off - 1);
  }

  if (key != pc::kKeyEsc) {
    text = e.buffer;
  }
  // The saved shape holds the start line in its high byte and the end line in its low byte.
  SetCursorShape(static_cast<std::uint8_t>(savedShape >> 8),
                 static_cast<std::uint8_t>(savedShape & 0xFF));
  return key;
}

}  // namespace textui
