#include "textui/viewer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "textui/frame.h"
#include "textui/legend.h"
#include "textui/markup.h"
#include "textui/menubar.h"
#include "textui/pages.h"
#include "textui/print.h"
#include "textui/screen.h"
#include "textui/texts.h"
#include "textui/user_action.h"
#include "textui/wrap.h"

namespace textui {
namespace {

constexpr std::uint8_t kWindowColour = 7;
constexpr std::uint8_t kTextAttr = 0x70;
constexpr std::uint8_t kHotAttr = 0x7E;
constexpr std::uint8_t kEmphAttr = 0x7B;
constexpr std::uint8_t kBottomRowsAttr = 0x07;
constexpr std::uint8_t kUpArrowChar = 0x18;
constexpr std::uint8_t kDownArrowChar = 0x19;
constexpr std::uint8_t kHelpColour = 2;
constexpr std::uint8_t kUpperHalf = 0xDF;
constexpr int kHelpMargin = 5;  // columns of the help window on either side of the text

ViewerState g_viewer;

// The longest start of line that shows at most room characters.
std::string_view ClipVisible(std::string_view line, int room) {
  int shown = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool mark = c == kHotMark || c == kEmphMark || (c == kCentreMark && i == 0);
    if (!mark && ++shown > room) {
      return line.substr(0, i);
    }
  }
  return line;
}

// The window of the viewer over the work area.
struct Window {
  int row, col, height, width;
  int TextTop() const { return row + 1; }
  int TextLeft() const { return col + 2; }
  int TextRows() const { return height - 2; }
  int TextCols() const { return width - 5; }  // columns cleared for the text
  int CentreWidth() const { return width - 6; }
};

Window ViewerWindow() {
  const Rect& area = Frame().WorkArea;
  return Window{area.top + 1, area.left + 1, area.bottom - area.top - 2,
                area.right - area.left - 1};
}

// Writes the lines from first; a line wider than the text area is cut there
// on the screen so that it never draws over the window's frame.
void DrawLines(const Window& win, StringList lines, int first) {
  FillCells(win.TextTop(), win.TextLeft(), win.TextRows(), win.TextCols(), kTextAttr, ' ');
  const int count = ListCount(lines);
  for (int i = 0; i < win.TextRows() && first + i < count; ++i) {
    const std::string_view line = ListItemView(lines, first + i);
    int indent = 0;
    if (!line.empty() && line.front() == kCentreMark) {
      indent = std::max(0, (win.CentreWidth() - VisibleLength(line)) / 2);
    }
    WriteMarkup(win.TextTop() + i, win.TextLeft() + indent, kHotAttr, kEmphAttr,
                ClipVisible(line, win.TextCols() - indent));
  }
}

// The key a left click stands for: the scroll bar, an arrow of the legend,
// a legend entry. Sets leaveForMenu when the click chose a main-menu entry.
int ClickedKey(int& first, int last, bool& leaveForMenu) {
  const InputState& in = Input();
  int key = ScrollBarClick(first, last, g_viewer.ScrollBar);
  const ScreenState& screen = Screen();
  const bool onScreen = in.MouseRow >= 1 && in.MouseRow <= screen.ScreenRows && in.MouseCol >= 1 &&
                        in.MouseCol <= screen.ScreenCols;
  if (key == 0 && onScreen) {
    const std::uint8_t ch = GetCellChar(in.MouseRow, in.MouseCol);
    key = ch == kUpArrowChar ? pc::kKeyUp : ch == kDownArrowChar ? pc::kKeyDown : 0;
  }
  if (key == 0) {
    key = LegendKeyAt();
  }
  if (key == 0 && MenuItemAt(in.MouseButtons, in.MouseCol, in.MouseRow) >= 0) {
    leaveForMenu = true;
  }
  WaitMouseRelease();
  return key;
}

}  // namespace

void ResetViewer() { g_viewer = {}; }

KeyCode ViewText(StringList list, int& topLine, std::string_view title, bool allowPrint,
                 bool printByCaller) {
  ParkCursor();
  const Window win = ViewerWindow();
  Wrap().WrapWidth = static_cast<std::uint16_t>(win.width - 5);
  std::vector<std::uint8_t> saved(SaveRectSize(win.height + 2, win.width));
  SaveRect(win.row - 1, win.col, win.height + 2, win.width, saved);

  std::vector<std::uint8_t> lines;
  WrapText(list, lines);
  const int page = win.height - 2;
  // A text shorter than the window has only its first page.
  const int last = std::max(0, ListCount(lines) - win.height + 2);
  int first = std::clamp(topLine, 0, last);

  DrawWindow(win.row, win.col, win.height, win.width, kWindowColour);
  const ScreenState& screen = Screen();
  FillCells(screen.ScreenRows - 1, 1, 2, screen.ScreenCols, kBottomRowsAttr, ' ');
  DrawKeyLegend(allowPrint ? Legends().LegendViewPrint : Legends().LegendView);
  ScrollBarRec& bar = g_viewer.ScrollBar;
  InitScrollBar(win.row + 1, win.col + win.width - 3, win.height - 2, bar);
  ResetScrollBar(bar);
  DrawScrollBar(bar);

  KeyCode result = 0;
  bool done = false;
  int shown = -1;
  while (!done) {
    if (first != shown) {
      DrawLines(win, lines, first);
      shown = first;
    }
    // The menu is looked at for a click only after the viewer's own targets.
    const UserAction action = ReadUserAction({.menuClicks = MenuClicks::None});
    int key = 0;
    if (action.kind == ActionKind::MenuEntry) {
      done = true;
    } else if (action.kind == ActionKind::Click) {
      key = action.LeftClick() ? ClickedKey(first, last, done) : 0;
    } else {
      key = action.code;
    }
    const std::optional<int> scrolled =
        done ? std::nullopt : ScrollFirst(static_cast<KeyCode>(key), first, page, last);
    if (scrolled) {
      first = *scrolled;
    } else if (!done) {
      switch (key) {
        case kTrackClick:  // the thumb was dragged
          first = std::clamp(first, 0, last);
          break;
        case pc::kKeyF1:
          ShowKeyHelp(KeyHelpView);
          break;
        case pc::kKeyF5:
          // Without printing F5 is simply ignored, not a wrong key.
          if (!allowPrint) {
            break;
          }
          if (printByCaller) {
            result = pc::kKeyF5;
            done = true;
          } else {
            PrintText(list, title, !title.empty());
          }
          break;
        case pc::kKeyEsc:
          result = pc::kKeyEsc;
          done = true;
          break;
        default:
          key = 0;
          break;
      }
    }
    WaitMouseRelease();
    SetScrollBar(first, last, bar);
    if (key == 0 && !done) {
      Beep();
    }
  }

  RestoreRect(win.row - 1, win.col, saved);
  topLine = first;
  return result;
}

void ShowKeyHelp(StringList page) {
  const Rect& area = Frame().WorkArea;
  const int height = ListCount(page) + 2;
  const int width = std::min(MaxVisibleLength(page) + 2 * kHelpMargin, int{Screen().ScreenCols});
  const int row = area.top + (area.bottom - area.top - height) / 2;
  const int col = area.left + (area.right - area.left - width) / 2;

  std::vector<std::uint8_t> saved(SaveRectSize(height + 2, width + 2));
  SaveRect(row, col, height + 2, width + 2, saved);
  // The half blocks above and below take the background colour found there.
  for (const int edge : {row, row + height + 1}) {
    FillCells(edge, col, 1, width, static_cast<std::uint8_t>(GetCellAttr(edge, col) >> 4),
              kUpperHalf);
  }
  DrawWindow(row + 1, col, height, width, kHelpColour);
  WriteListCentred(row + 2, col + kHelpMargin, page, width - 2 * kHelpMargin, kHelpColour);

  ParkCursor();
  WaitInput(true, true);
  Input().LastKey = 0;
  Input().MouseButtons = 0;
  RestoreRect(row, col, saved);
}

}  // namespace textui
