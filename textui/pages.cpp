/*
 * Shows a list of text lines a page at a time in a window on the desktop. ShowTextPages draws the
 * window once, then loops: it redraws the visible lines, waits for input and lets ScrollFirst turn
 * the key into the new first line.
 */
#include "textui/pages.h"

#include <algorithm>

#include "textui/frame.h"
#include "textui/input.h"
#include "textui/legend.h"
#include "textui/markup.h"
#include "textui/screen.h"

namespace textui {
namespace {

constexpr std::uint8_t kHotColour = 14;
constexpr std::uint8_t kEmphColour = 11;

}  // namespace

// The results are clamped to 0 and last, so last must not be negative: Down would return it as the
// first line.
std::optional<int> ScrollFirst(KeyCode key, int first, int page, int last) {
  switch (key) {
    case pc::kKeyUp:
      return std::max(first - 1, 0);
    case pc::kKeyDown:
      return std::min(first + 1, last);
    case pc::kKeyHome:
      return 0;
    case pc::kKeyEnd:
      return last;
    case pc::kKeyPgUp:
      return std::max(first - page, 0);
    case pc::kKeyPgDn:
      return std::min(first + page, last);
    default:
      return std::nullopt;
  }
}

void ShowTextPages(StringList list, const Rect& rect, std::uint8_t colour) {
  const int top = rect.top;
  const int left = rect.left;
  const int bottom = rect.bottom;
  const int right = rect.right;
  const auto background = static_cast<std::uint8_t>(colour * 16);

  ParkCursor();
  DrawDesktop();
  DrawWindow(top, left, bottom - top, right - left, colour);

  // With top 1 and bottom 25 a page is 22 lines, in rows 2 to 23; a list of 30 lines then gets
  // last = 8.
  const int page = bottom - top - 2;
  // A text shorter than a page has only the first page.
  const int last = std::max(0, ListCount(list) - page);
  int first = 0;
  for (;;) {
    FillCells(top + 1, left + 1, page, right - left - 2, background, ' ');
    WriteListWindow(top + 1, left + 2, list, first, page, right - left - 2,
                    static_cast<std::uint8_t>(background + kHotColour),
                    static_cast<std::uint8_t>(background + kEmphColour));
    WaitInput(true, true);

    const InputState& in = Input();
    const bool intro = Legends().IntroMode;
    KeyCode key = in.LastKey;
    if (intro && (in.MouseButtons & LeftButton) != 0) {
      // The click replaces whatever LastKey holds, even Esc.
      key = pc::kKeyPgDn;
    }
    if (key == pc::kKeyEsc ||
        (intro && (key == pc::kKeySpace || (in.MouseButtons & RightButton) != 0))) {
      return;
    }
    first = ScrollFirst(key, first, page, last).value_or(first);
  }
}

}  // namespace textui
