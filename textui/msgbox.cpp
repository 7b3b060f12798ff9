/*
 * Shows message boxes whose first entry is a code string for buttons and flags and whose other
 * entries are text. LayOut measures the box and also fills the shared button slots and BoxRect.
 * SaveBoxArea needs that BoxRect and must run before Draw; WaitForAnswer then turns a key or click
 * into the answer, and the screen is restored. Because the slots and the box state are shared,
 * ShowMessage keeps copies around a box that may open over another.
 */
#include "textui/msgbox.h"

#include <algorithm>
#include <string>

#include "textui/buttons.h"
#include "textui/filedialog_names.h"
#include "textui/frame.h"
#include "textui/markup.h"
#include "textui/screen.h"

namespace textui {
namespace {

constexpr std::size_t kMaxCodeLength = 39;
constexpr int kMaxSlotted = kSlotCount - 1;  // slots 1 .. 14
constexpr std::uint8_t kBoxFillAttr = 0x70;
constexpr std::uint8_t kBoxFrameAttr = 0x78;
constexpr std::uint8_t kLineHotAttr = 0x7E;
constexpr std::uint8_t kLineEmphAttr = 0x7D;
constexpr std::uint8_t kProgressAttr = 0x40;
constexpr int kCloseOnAnything = 16;
// A box is its longest line plus 7 columns, and its shadow one more.
constexpr int kBoxMargins = 8;

MessageBoxState g_message_boxes;

// What the layout pass found out about a box.
struct Layout {
  std::string code;                 // upper-cased, flags removed
  bool progress = false;            // "@": a progress bar above the buttons
  bool centredRows = false;         // ".": each button row centred on its own
  bool closeOnAnything = false;     // "!": any key or click closes the box
  std::vector<std::uint8_t> lines;  // the text lines with placeholders expanded
  std::string hotChars;             // the hot-key character of each slot, from slot 1
  int lineCount = 0;
  // Places in the longest button row, counting "-", which leaves a gap.
  int perRow = 0;
  int buttonsWidth = 0;
  int row = 0, col = 0, width = 0, height = 0;
};

// The button index of a digit of the code string; the table ends at "E", so
// "F" names no button.
int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'E') {
    return c - 'A' + 10;
  }
  return kNoButton;
}

// The widest text line a box may have to stay inside the work area (the
// screen before there is one), shadow included.
int LineRoom() {
  const Rect& area = Frame().WorkArea;
  const int width = area.right > area.left ? area.right - area.left + 1 : Screen().ScreenCols;
  // An 80-column area leaves 72 columns for text. The lower bound keeps the room positive in a
  // very narrow one.
  return std::max(width - kBoxMargins, 1);
}

ShortStr ExpandLine(std::string_view line) {
  std::string text(line);
  const std::pair<std::string_view, const ShortStr*> marks[] = {
      {"^M", &g_message_boxes.PlaceholderM},
      {"^P", &g_message_boxes.PlaceholderP},
      {"^E", &g_message_boxes.PlaceholderError},
  };
  for (const auto& [mark, value] : marks) {
    // Replaces the first of each mark only. The text is searched anew for every mark, so a "^P"
    // that came in with the "^M" text is filled in too.
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) {
      text.replace(at, mark.size(), value->view());
    }
  }
  // A file name takes what room the rest of its line leaves it.
  constexpr std::string_view kFileMark = "^F";
  const std::size_t at = text.find(kFileMark);
  if (at != std::string::npos) {
    // The mark goes first so that it isn't measured: with 72 columns of room and 30 visible
    // characters in the rest of the line, the name gets 42.
    text.erase(at, kFileMark.size());
    const int room = std::max(LineRoom() - VisibleLength(text), 0);
    text.insert(
        at, ShortenName(g_message_boxes.PlaceholderFile.view(), static_cast<std::size_t>(room)));
  }
  return ShortStr(text);
}

std::vector<std::uint8_t> ExpandLines(StringList message) {
  std::vector<std::uint8_t> lines;
  // Starts at 1 because entry 0 is the code string. The result has the string-list form, a length
  // byte before each text and an end mark, so that ListCount and ListItemView can read it.
  for (int i = 1, n = ListCount(message); i < n; ++i) {
    const ShortStr line = ExpandLine(ListItemView(message, i));
    lines.push_back(static_cast<std::uint8_t>(line.size()));
    lines.insert(lines.end(), line.view().begin(), line.view().end());
  }
  lines.push_back(kListEnd);
  return lines;
}

std::vector<std::string_view> ButtonRows(std::string_view code) {
  std::vector<std::string_view> rows;
  // Without this test an empty code would count as one empty row and make the box taller.
  if (code.empty()) {
    return rows;
  }
  for (std::size_t start = 0;;) {
    const std::size_t blank = code.find(' ', start);
    // "12 3" gives the rows "12" and "3". The rows are views into the code, which must outlive
    // them.
    rows.push_back(code.substr(start, blank == std::string_view::npos ? blank : blank - start));
    if (blank == std::string_view::npos) {
      return rows;
    }
    start = blank + 1;
  }
}

// Fills the slots from the code string; returns the slots' hot-key characters.
std::string FillSlots(std::string_view code) {
  ButtonState& buttons = Buttons();
  buttons.ButtonSlots.fill(kNoButton);
  std::string hotChars;
  for (const char c : code) {
    // A blank starts a new row and "-" leaves a gap, so neither takes a slot. Buttons beyond the
    // last slot are dropped.
    if (c == ' ' || c == '-' || static_cast<int>(hotChars.size()) == kMaxSlotted) {
      continue;
    }
    const int index = HexValue(c);
    // A digit without a button still adds a character, so that hotChars[s - 1] goes with slot s.
    hotChars.push_back(
        index == kNoButton ? '\0' : static_cast<char>(pc::KeyChar(buttons.ButtonTable[index].key)));
    // The size has already grown, so the first button lands in slot 1 and slot 0 stays empty.
    buttons.ButtonSlots[hotChars.size()] = static_cast<std::int16_t>(index);
  }
  buttons.SlotCount = static_cast<int>(hotChars.size());
  buttons.HitRegionCount = 0;
  return hotChars;
}

Layout LayOut(int row, int col, StringList message) {
  Layout box;
  std::string code = UpperStr(ListItemView(message, 0).substr(0, kMaxCodeLength)).str();
  box.progress = code.find('@') != std::string::npos;
  box.centredRows = code.find('.') != std::string::npos;
  box.closeOnAnything = code.find('!') != std::string::npos;
  // The flags must go before the slots and rows are worked out, or they would count as buttons.
  std::erase_if(code, [](char c) { return c == '@' || c == '.' || c == '!'; });
  box.code = code;
  box.lines = ExpandLines(message);
  box.lineCount = ListCount(box.lines);
  box.hotChars = FillSlots(box.code);

  const std::vector<std::string_view> rows = ButtonRows(box.code);
  for (const std::string_view r : rows) {
    box.perRow = std::max(box.perRow, static_cast<int>(r.size()));
  }
  box.buttonsWidth = (Buttons().ButtonWidth + 1) * box.perRow;
  const int buttonArea = static_cast<int>(rows.size()) * 2 + 1;
  const int progressRows = box.progress ? 2 : 0;
  // The wider of buttons and text decides: buttons of 22 columns and a longest line of 30 give 31
  // + 6 = 37.
  box.width = std::max(box.buttonsWidth, MaxVisibleLength(box.lines) + 1) + 6;
  // Three text lines and one button row without a progress bar give 3 + 0 + 3 + 2 = 8.
  box.height = box.lineCount + progressRows + buttonArea + 2;

  const Rect& area = Frame().WorkArea;
  // A column or row of 0 asks for centring. In an area from column 1 to 80, a box of width 37
  // starts at (81 - 37) / 2 = 22.
  box.col = col != 0 ? col : (area.left + area.right - box.width) / 2;
  box.row = row != 0 ? row : (area.top + area.bottom - box.height) / 2 - 1;
  g_message_boxes.BoxRect =
      Rect{static_cast<std::uint8_t>(box.row), static_cast<std::uint8_t>(box.col),
           static_cast<std::uint8_t>(box.row + box.height),
           static_cast<std::uint8_t>(box.col + box.width - 2)};
  return box;
}

void Draw(const Layout& box) {
  const int row = box.row;
  const int col = box.col;
  DrawShadowedFrame(row, col, box.height + 1, box.width - 1, kBoxFillAttr, kBoxFrameAttr,
                    FrameSingle, 1);
  for (int i = 0; i < box.lineCount; ++i) {
    const std::string_view line = ListItemView(box.lines, i);
    WriteMarkup(row + 2 + i, col + (box.width - VisibleLength(line)) / 2, kLineHotAttr,
                kLineEmphAttr, line);
  }
  int y = row + 3 + box.lineCount;
  if (box.progress) {
    // Remembered for DrawProgress, which is called after the box is drawn. A box without "@"
    // leaves the rectangle as it was.
    g_message_boxes.ProgressRect =
        Rect{static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(col + 3),
             static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(col + box.width - 5)};
    FillCells(y, col + 3, 1, box.width - 7, kProgressAttr, ' ');
    y += 2;
  }

  const int buttonWidth = Buttons().ButtonWidth;
  // Shares the free columns among the gaps beside and between the buttons: width 37 with two
  // buttons of 10 gives (37 - 22 - 3) / 3 = 4.
  int spacing = (box.width - box.buttonsWidth - 3) / (box.perRow + 1);
  int shift = 0;
  // Happens when three or more buttons set the width themselves, as just 3 columns are then left
  // over. One column goes between them and the first button moves one to the left.
  if (spacing == 0) {
    spacing = 1;
    shift = 1;
  }
  const auto rowStart = [&](std::string_view buttonRow) {
    int x = col + 3 + spacing - shift;
    if (box.centredRows) {
      // Moves a short row by half of its missing places: with spacing 4, button width 10 and two
      // places missing, 14 columns.
      x += ((spacing + buttonWidth) * (box.perRow - static_cast<int>(buttonRow.size()))) / 2;
    }
    return x;
  };
  int slot = 1;
  bool firstRow = true;
  for (const std::string_view buttonRow : ButtonRows(box.code)) {
    if (!firstRow) {
      y += 2;
    }
    firstRow = false;
    int x = rowStart(buttonRow);
    for (const char c : buttonRow) {
      // Slots are used up in the order FillSlots filled them, across all rows. A "-" uses none,
      // but x still moves on below.
      if (c != '-' && slot <= Buttons().SlotCount) {
        const int index = Buttons().ButtonSlots[static_cast<std::size_t>(slot++)];
        PlaceButton(index, y, x);
        DrawButton(index);
      }
      x += spacing + buttonWidth;
    }
  }
}

// The slot (1-based) whose hot-key character is the answer's; for answers
// without a character (function keys), the slot whose button has that key.
int SlotForAnswer(const Layout& box, KeyCode answer) {
  const ButtonState& buttons = Buttons();
  // Comparing by character leaves the scan code out of it. The '\0' of a slot without a button
  // cannot match, since that comparison is made for nonzero characters.
  const char ch = static_cast<char>(pc::KeyChar(answer));
  for (int s = 1; s <= buttons.SlotCount; ++s) {
    const int index = buttons.ButtonSlots[static_cast<std::size_t>(s)];
    const bool match =
        ch != '\0'
            ? box.hotChars[static_cast<std::size_t>(s - 1)] == ch
            : index >= 0 && buttons.ButtonTable[static_cast<std::size_t>(index)].key == answer;
    if (match) {
      return s;
    }
  }
  return 0;
}

KeyCode WaitForAnswer(const Layout& box) {
  const ButtonState& buttons = Buttons();
  for (;;) {
    WaitInput(true, false);
    const InputState& in = Input();
    KeyCode result = in.LastKey;
    int clicked = -1;
    if ((in.MouseButtons & LeftButton) != 0) {
      // Holds unless the pointer is on one of the box's own buttons, whose key then replaces it.
      result = ButtonAtMouse();
      for (int s = 1; s <= buttons.SlotCount; ++s) {
        const int index = buttons.ButtonSlots[static_cast<std::size_t>(s)];
        if (index < 0) {
          continue;
        }
        const ItemRec& item = buttons.ButtonTable[static_cast<std::size_t>(index)];
        if (RectContains(in.MouseCol, in.MouseRow,
                         Rect{item.top, item.left, item.bottom, item.right})) {
          result = item.key;
          clicked = s;
        }
      }
    }
    // Lets a lower-case letter match, as the hot-key characters are compared exactly.
    result = WithUpperChar(result);
    int p = SlotForAnswer(box, result);
    // The slot under the pointer counts when the answer itself leads to none.
    if (p == 0) {
      p = clicked;
    }
    if (p > 0) {
      PressButton(buttons.ButtonSlots[static_cast<std::size_t>(p)]);
    }
    // Must follow the press above: the value means just "close" and is not a slot number.
    if (box.closeOnAnything) {
      p = kCloseOnAnything;
    }
    // An answer that fits no button is dropped and the wait goes on. The mouse button must be up
    // before returning, or the same click could reach whatever runs next.
    if (p > 0) {
      WaitMouseRelease();
      return result;
    }
  }
}

void SetCut(ShortStr& field, std::string_view text, std::size_t capacity) {
  field = text.substr(0, capacity);
}

}  // namespace

MessageBoxState& MessageBoxes() { return g_message_boxes; }
void ResetMessageBoxes() { g_message_boxes = {}; }

void SetPlaceholderFile(std::string_view text) {
  // A name is shortened by ShortenName rather than cut at the end like the other placeholders.
  g_message_boxes.PlaceholderFile = ShortStr(ShortenName(text, kPlaceholderFileCapacity));
}
void SetPlaceholderError(std::string_view text) {
  SetCut(g_message_boxes.PlaceholderError, text, kPlaceholderErrorCapacity);
}
void SetPlaceholderM(std::string_view text) {
  SetCut(g_message_boxes.PlaceholderM, text, kPlaceholderMCapacity);
}
void SetPlaceholderP(std::string_view text) {
  SetCut(g_message_boxes.PlaceholderP, text, kPlaceholderPCapacity);
}

KeyCode MessageBox(int row, int col, StringList message, bool wait, bool measureOnly) {
  const Layout box = LayOut(row, col, message);
  // Even when just measuring, LayOut has set BoxRect and the button slots by now.
  if (measureOnly) {
    return 0;
  }
  if (wait) {
    SaveBoxArea(g_message_boxes.boxSave);
  }
  Draw(box);
  // Without waiting, the box stays on the screen, and nothing has been saved to take it away
  // again.
  if (!wait) {
    return 0;
  }
  const KeyCode answer = WaitForAnswer(box);
  RestoreBoxArea(g_message_boxes.boxSave);
  return answer;
}

KeyCode ShowMessage(int row, int col, StringList message, std::string_view gate) {
  // An empty gate suppresses the message altogether.
  if (gate.empty()) {
    return 0;
  }
  const ButtonState buttons = Buttons();
  const Rect boxRect = g_message_boxes.BoxRect;
  // MessageBox saves into the same boxSave, so the cells kept for an outer box are moved aside
  // first and put back afterwards.
  BoxSave outer = std::move(g_message_boxes.boxSave);
  const KeyCode answer = MessageBox(row, col, message, true, false);
  g_message_boxes.boxSave = std::move(outer);
  g_message_boxes.BoxRect = boxRect;
  Buttons() = buttons;
  return answer;
}

void DrawProgress(int done, int total) {
  const Rect& bar = g_message_boxes.ProgressRect;
  const int width = bar.right - bar.left + 1;
  if (total + 1 <= 0 || width <= 0) {
    return;
  }
  // Counts in half cells for a finer step: width 30, done 24 and total 99 give 30 * 25 * 2 / 100 =
  // 15, seven full cells and one half. When done equals total the bar is full.
  const std::int32_t halves = std::clamp<std::int32_t>(
      std::int32_t{width} * (done + 1) * 2 / (total + 1), 0, std::int32_t{width} * 2);
  // Cells are filled but not cleared, so a smaller value later doesn't shorten the bar.
  FillCells(bar.top, bar.left, 1, halves / 2, KeepAttr, FullBlock);
  if (halves % 2 != 0) {
    PutCharAttr(bar.top, bar.left + halves / 2, KeepAttr, LeftHalfBlock);
  }
}

void SaveBoxArea(BoxSave& save) {
  const Rect& r = g_message_boxes.BoxRect;
  // Takes one row below BoxRect and two columns to its right as well, which covers the shadow.
  const int height = r.bottom - r.top + 2;
  const int width = r.right - r.left + 3;
  // The position is kept with the cells, so restoring doesn't depend on BoxRect, which another
  // layout may have changed.
  save.top = r.top;
  save.left = r.left;
  save.buffer.assign(SaveRectSize(height, width), 0);
  SaveRect(r.top, r.left, height, width, save.buffer);
}

void RestoreBoxArea(BoxSave& save) {
  // Nothing was saved or it has been restored already; the buffer is emptied below so that a
  // second call does nothing.
  if (save.buffer.empty()) {
    return;
  }
  RestoreRect(save.top, save.left, save.buffer);
  save.buffer.clear();
  save.buffer.shrink_to_fit();
}

}  // namespace textui
