/*
 * Paints the fixed parts of a screen in 1-based rows and columns. DrawScreen works from back to
 * front: desktop, solid fill, then the raised panel together with the title line on row 1. Panels
 * and windows get their relief from half-block edges, bright ones derived from the colour number
 * and a right edge in ShadowAttr. The drawing functions take their rectangle as an argument and do
 * not consult Frame().
 */
#include "textui/frame.h"

#include <array>

#include "textui/about_text.h"
#include "textui/markup.h"
#include "textui/screen.h"

namespace textui {
namespace {

constexpr int kDesktopRows = 25;
constexpr int kDesktopCols = 80;
constexpr std::uint8_t kDesktopBlockAttr = 0x44;
constexpr std::uint8_t kDesktopLineAttr = 0x0C;
constexpr std::uint8_t kScreenFillAttr = 0x4C;
constexpr std::uint8_t kPanelColour = 3;
constexpr std::uint8_t kTitleAttr = 0x4B;
constexpr std::uint8_t kHelpAttr = 0x0C;
constexpr std::string_view kMagazineName = "Vistrel";
constexpr std::string_view kVersionMark = "ersion";

// One character a desktop row: solid red with a few thin lines.
constexpr std::array<std::uint8_t, kDesktopRows> kDesktopPattern = [] {
  std::array<std::uint8_t, kDesktopRows> rows{};
  rows.fill(FullBlock);
  for (const int row : {11, 15, 18, 20}) {
    rows[row - 1] = LowerHalfBlock;
  }
  return rows;
}();

FrameState g_frame;

}  // namespace

FrameState& Frame() { return g_frame; }
void ResetFrame() { g_frame = {}; }

void DrawDesktop() {
  for (int row = 1; row <= kDesktopRows; ++row) {
    const std::uint8_t ch = kDesktopPattern[row - 1];
    FillCells(row, 1, 1, kDesktopCols, ch == FullBlock ? kDesktopBlockAttr : kDesktopLineAttr, ch);
  }
}

void DrawWorkPanel(const Rect& workArea, std::uint8_t colour) {
  const int top = workArea.top;
  const int left = workArea.left;
  const int bottom = workArea.bottom;
  const int right = workArea.right;
  const int height = bottom - top + 1;
  const int width = right - left + 1;
  // An attribute has the background in its high four bits and the foreground in the low four.
  // Colour 3 gives tone(16) = 0x30, that colour as background, and tone(17) + 8 = 0x3B, its bright
  // form on the same background. A colour above 7 would reach the top bit.
  const auto tone = [colour](int n) { return static_cast<std::uint8_t>(colour * n); };
  FillCells(top, left, 1, width, tone(17) + 8, UpperHalfBlock);
  // The panel stops at row bottom - 1: top 2 and bottom 24 make height 23, so the interior takes
  // 20 rows, 3 to 22, and the lower edge is row 23.
  FillCells(top + 1, left + 1, height - 3, width - 2, tone(16), ' ');
  FillCells(bottom - 1, left, 1, width, tone(16) + 8, LowerHalfBlock);
  FillCells(top, left, height - 1, 1, static_cast<std::uint8_t>(colour + 8), RightHalfBlock);
  FillCells(top, right, height - 1, 1, ShadowAttr, LeftHalfBlock);

  WriteStrAttr(1, 2, kTitleAttr, kMagazineName);
  const ShortStr title = AboutTitle();
  // A 20-character title on 80 columns runs from column 60 to 79, leaving one column free at the
  // right as at the left.
  WriteStrAttr(1, Screen().ScreenCols - static_cast<int>(title.size()), kTitleAttr, title);
}

void DrawScreen(const Rect& workArea) {
  DrawDesktop();
  FillCells(2, 1, 22, kDesktopCols, kScreenFillAttr, FullBlock);
  DrawWorkPanel(workArea, kPanelColour);
}

void DrawWindow(int row, int col, int height, int width, std::uint8_t colour) {
  const auto tone = [colour](int n) { return static_cast<std::uint8_t>(colour * n); };
  // The half blocks lie outside the window proper, so a window also uses the rows row - 1 and row
  // + height.
  BlendFillRect(row - 1, col, 1, width, 0x0F, 0x00, UpperHalfBlock);
  FillCells(row, col + 1, 1, width - 2, tone(17) + 8, UpperHalfBlock);
  FillCells(row, col, height, 1, static_cast<std::uint8_t>(colour + 8), RightHalfBlock);
  BlendPaintRect(row + 1, col + 1, height - 2, width - 2, 0xF0, 0x08);
  FillCells(row + 1, col + 1, height - 2, width - 2, tone(16), ' ');
  FillCells(row, col + width - 1, height, 1, ShadowAttr, LeftHalfBlock);
  FillCells(row + height - 1, col + 1, 1, width - 2, tone(16) + 8, LowerHalfBlock);
  BlendFillRect(row + height, col, 1, width, 0x0F, 0x00, LowerHalfBlock);
}

bool RectContains(int col, int row, const Rect& rect) {
  return rect.left <= col && col <= rect.right && rect.top <= row && row <= rect.bottom;
}

void ShowHelpLine(std::string_view text) {
  const int cols = Screen().ScreenCols;
  const int rows = Screen().ScreenRows;
  std::string_view first = text;
  std::string_view second;
  if (static_cast<int>(text.size()) > cols - 2) {
    // Split at the last blank at or before column `cols` of the text.
    const auto blankAt = [text](int s) {
      return s <= static_cast<int>(text.size()) && text[static_cast<std::size_t>(s - 1)] == ' ';
    };
    // s counts from 1: a blank at s = 75 leaves 74 characters in first and starts second at index
    // 75, so the blank itself is dropped.
    int s = cols;
    while (!blankAt(s) && s > 1) {
      --s;
    }
    first = text.substr(0, static_cast<std::size_t>(s - 1));
    second = text.substr(std::min(text.size(), static_cast<std::size_t>(s)));
  }
  FillCells(rows - 1, 1, 2, cols, kHelpAttr, ' ');
  WriteStr(rows - 1, 2, first);
  WriteStr(rows, 2, second);
}

ShortStr AboutTitleOf(StringList aboutText) {
  for (int i = 0, n = ListCount(aboutText); i < n; ++i) {
    if (ListItemView(aboutText, i).find(kVersionMark) != std::string_view::npos) {
      // No line comes before the first one, so the title is empty, as it is when the mark is not
      // found.
      if (i == 0) {
        break;
      }
      const ShortStr plain =
          RemoveChar(RemoveChar(ListItemView(aboutText, i - 1), kHotMark), kEmphMark);
      // The test for empty is needed because substr(1) on an empty view throws.
      return plain.view().substr(plain.empty() ? 0 : 1);
    }
  }
  return {};
}

ShortStr AboutTitle() { return AboutTitleOf(AboutText()); }

}  // namespace textui
