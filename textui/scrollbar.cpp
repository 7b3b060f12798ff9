/*
 * Keeps a scroll bar's geometry in a ScrollBarRec and turns a list position into a thumb row and
 * back. InitScrollBar has to fill the record first; DrawScrollBar then paints the arrows, track
 * and thumb, and SetScrollBar moves the thumb alone. ScrollBarClick reads the shared input state,
 * turns the clicked row into a key code and hands a press on the thumb to the drag loop. Cells are
 * drawn with KeepAttr, so the colours underneath stay.
 */
#include "textui/scrollbar.h"

#include <algorithm>

#include "platform/machine.h"
#include "textui/input.h"
#include "textui/screen.h"

namespace textui {
namespace {

constexpr std::uint8_t kUpArrow = 0x1E;
constexpr std::uint8_t kDownArrow = 0x1F;
constexpr std::uint8_t kTrackChar = 0xB0;
constexpr std::uint8_t kThumbChar = 0xB2;

void PutThumb(const ScrollBarRec& bar, std::uint8_t ch) {
  if (bar.thumb != -1) {
    PutCharAttr(bar.thumb, bar.col, KeepAttr, ch);
  }
}

// Follows the held left button with the thumb; sets pos when the button is
// let go on another row than it was pressed on.
void DragThumb(int& pos, int count, ScrollBarRec& bar) {
  InputState& in = Input();
  ShowMouse();
  const int start = in.MouseRow;
  int last = start;
  for (;;) {
    ReadMouse(in.MouseButtons, in.MouseCol, in.MouseRow);
    if ((in.MouseButtons & LeftButton) == 0) {
      break;
    }
    const int row = in.MouseRow;
    // Rows outside the track are ignored, so the thumb waits there until the mouse comes back. The
    // mouse is hidden while cells change.
    if (row != last && row >= bar.top && row <= bar.bottom) {
      HideMouse();
      PutThumb(bar, kTrackChar);
      bar.thumb = static_cast<std::int16_t>(
          std::clamp(bar.thumb + row - last, int{bar.top}, int{bar.bottom}));
      last = row;
      PutThumb(bar, kThumbChar);
      ShowMouse();
    }
    pc::Halt();
  }
  if (in.MouseRow != start) {
    // Reverses the scaling of SetScrollBar: top 6, track 8, count 9 and thumb 10 give 4 * 10 / 8 =
    // 5.
    pos = RoundDiv((bar.thumb - bar.top) * (count + 1), bar.track);
  }
  HideMouse();
}

}  // namespace

// The length includes both arrows: row 5 and length 10 put the arrows on rows 5 and 14 and a track
// of 8 on rows 6 to 13.
void InitScrollBar(int row, int col, int length, ScrollBarRec& bar) {
  bar = {};
  bar.top = static_cast<std::uint8_t>(row + 1);
  bar.col = static_cast<std::uint8_t>(col);
  bar.bottom = static_cast<std::uint8_t>(row + length - 2);
  bar.col2 = bar.col;
  bar.thumb = -1;
  bar.track = static_cast<std::int16_t>(length - 2);
  bar.bgAttr = GetCellAttr(row, col);
}

// Changes the record only; the screen shows it after the next DrawScrollBar.
void ResetScrollBar(ScrollBarRec& bar) { bar.thumb = bar.top; }

void DrawScrollBar(const ScrollBarRec& bar) {
  PutCharAttr(bar.top - 1, bar.col, KeepAttr, kUpArrow);
  FillCells(bar.top, bar.col, bar.track, 1, KeepAttr, kTrackChar);
  PutCharAttr(bar.bottom + 1, bar.col, KeepAttr, kDownArrow);
  PutThumb(bar, kThumbChar);
}

void EraseScrollBar(const ScrollBarRec& bar) {
  FillCells(bar.top - 1, bar.col, bar.bottom - bar.top + 3, 1, bar.bgAttr, ' ');
}

void SetScrollBar(int pos, int count, ScrollBarRec& bar) {
  // Without a track row the clamp below would get an upper bound under its lower one.
  if (bar.track <= 0) {
    return;
  }
  PutThumb(bar, kTrackChar);
  const int offset = std::clamp(
      int{RoundDiv(bar.track * pos, static_cast<std::int16_t>(count + 1))}, 0, bar.track - 1);
  bar.thumb = static_cast<std::int16_t>(bar.top + offset);
  PutThumb(bar, kThumbChar);
}

int ScrollBarClick(int& pos, int count, ScrollBarRec& bar) {
  const InputState& in = Input();
  int result = in.LastKey;
  if (in.MouseCol == bar.col) {
    if (in.MouseRow == bar.top - 1) {
      result = pc::kKeyUp;
    } else if (in.MouseRow >= bar.top && in.MouseRow <= bar.bottom) {
      result = kTrackClick;
    } else if (in.MouseRow == bar.bottom + 1) {
      result = pc::kKeyDown;
    }
  }
  if (result == kTrackClick) {
    if (in.MouseRow == bar.thumb) {
      DragThumb(pos, count, bar);
    } else {
      result = in.MouseRow < bar.thumb ? pc::kKeyPgUp : pc::kKeyPgDn;
    }
  }
  // A finished drag still holds kTrackClick, which is not 0, so it waits here as well.
  if (result != 0) {
    WaitRepeatDelay();
  }
  return result;
}

// Adding half the divisor rounds positive halves up: 15 by 10 gives 20 / 10 = 2.
std::int16_t RoundDiv(std::int32_t a, std::int16_t b) {
  if (b == 0) {
    return 0;
  }
  return static_cast<std::int16_t>((a + b / 2) / b);
}

}  // namespace textui
