/*
 * Edits one amount in place, reading actions in a loop until an exit key, a button, a menu choice
 * or a click in another field ends it. Work happens on a copy of the caller's text, which is
 * written back on the way out. Clicks are matched against the rectangles in the shared
 * MoneyFieldState, so the screen must fill those and their count before editing.
 */
#include "calc/money_field.h"

#include <string_view>

#include "platform/keys.h"
#include "textui/buttons.h"
#include "textui/field_keys.h"
#include "textui/frame.h"
#include "textui/screen.h"
#include "textui/texts.h"
#include "textui/user_action.h"
#include "textui/viewer.h"

namespace calc {
namespace {

constexpr std::string_view kAllowed = "0123456789.,";
constexpr std::uint8_t kBackspace = pc::KeyChar(pc::kKeyBackspace);
constexpr std::uint8_t kEscape = pc::KeyChar(pc::kKeyEsc);
constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr std::uint8_t kLastPrintable = 0x7F;

MoneyFieldState g_fields;

// Right-aligned: blanks in front, or only the last `width` characters.
void ShowBuffer(int row, int col, std::uint8_t attr, const std::string& buffer, int width) {
  textui::WriteStrAttr(row, col, attr, textui::PadLeftWith(buffer, ' ', width));
}

// kFieldClick + i for the field under the mouse, else 0.
textui::KeyCode FieldAtMouse() {
  const textui::InputState& in = textui::Input();
  for (int i = 0; i < g_fields.FieldAreaCount; ++i) {
    const textui::Rect& area = g_fields.FieldAreas[static_cast<std::size_t>(i)];
    if (textui::RectContains(in.MouseCol, in.MouseRow, area)) {
      return static_cast<textui::KeyCode>(kFieldClick + i);
    }
  }
  return 0;
}

}  // namespace

MoneyFieldState& MoneyFields() { return g_fields; }
void ResetMoneyFields() { g_fields = {}; }

textui::KeyCode EditMoneyField(int row, int col, std::uint8_t attr, std::string& text, int width,
                               int field) {
  const std::uint16_t cursorShape = textui::GetCursorShape();
  textui::SetEditCursor(textui::FieldEditors().InsertMode);
  // While this is false, the next accepted character replaces the whole text: typing 5 over
  // "1,250.00" leaves "5". Backspace does not set it, so it shortens the old text, and a digit
  // typed after it still starts anew.
  bool typed = false;
  std::string buffer = text;
  ShowBuffer(row, col, attr, buffer, width);
  // The cursor stays on the last column, since the text grows to the left.
  const int cursorCol = col + width - 1;
  textui::GotoRowCol(row, cursorCol);

  const textui::ActionContext context{.isExitKey = textui::IsFieldExitKey,
                                      .buttonsLive = true,
                                      .keyBeforeBareClick = true,
                                      .menuClicks = textui::MenuClicks::Any};
  textui::KeyCode key = 0;
  for (bool done = false; !done;) {
    const textui::UserAction action = textui::ReadUserAction(context);
    textui::KeyCode fieldClick = 0;
    if (action.LeftClick()) {
      if (action.kind == textui::ActionKind::Button) {
        textui::FocusButtonForKey(action.code);
      } else {
        fieldClick = FieldAtMouse();
      }
      textui::WaitMouseRelease();
    }

    if (fieldClick != 0) {
      key = fieldClick;
      // A click in the field being edited sets key but does not end the loop. Only another field's
      // index does.
      done = fieldClick != kFieldClick + field;
    } else if (action.code == pc::kKeyF1) {
      // F1 typed or its button clicked, even where F1 is an exit key.
      textui::ShowKeyHelp(textui::KeyHelpDataEntry);
    } else if (action.EndsEdit()) {
      key = action.code;
      done = true;
    } else if (const std::uint8_t ch = pc::KeyChar(action.key);
               action.kind == textui::ActionKind::Key && ch != 0) {
      if (ch >= kFirstPrintable && ch <= kLastPrintable) {
        // No letter is allowed, so upper-casing cannot change the verdict.
        const char c = static_cast<char>(ch);
        if (kAllowed.find(c) == std::string_view::npos) {
          textui::EntryBeep();
        } else {
          if (!typed) {
            buffer.clear();
            typed = true;
          }
          // The limit counts all characters, points and commas included.
          if (static_cast<int>(buffer.size()) < width) {
            buffer.push_back(c);
            ShowBuffer(row, col, attr, buffer, width);
          } else {
            textui::EntryBeep();
          }
        }
      } else if (ch == kBackspace) {
        if (!buffer.empty()) {
          buffer.pop_back();
          ShowBuffer(row, col, attr, buffer, width);
        }
      } else if (ch == kEscape) {
        // Escape restores the starting text and stays in the field, and the next character
        // replaces that text again.
        buffer = text;
        typed = false;
        ShowBuffer(row, col, attr, buffer, width);
      }
    } else {
      textui::EntryBeep();
    }
    // Help and redrawing may have moved the cursor, so it is put back after each action.
    textui::GotoRowCol(row, cursorCol);
  }

  // Every way out stores the buffer. To leave without a change, the user presses Escape first,
  // which makes the buffer equal to text.
  text = buffer;
  textui::SetCursorShape(static_cast<std::uint8_t>(cursorShape >> 8),
                         static_cast<std::uint8_t>(cursorShape & 0xFF));
  return key;
}

}  // namespace calc
