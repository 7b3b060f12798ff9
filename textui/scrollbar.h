// The one-column vertical scroll bar beside a list or a text: an up arrow, a
// shaded track with a thumb and a down arrow. Clicks on it become the keys
// the keyboard would give; the thumb can be dragged to a position.
#pragma once

#include <cstdint>

namespace textui {

struct ScrollBarRec {
  std::uint8_t top = 0;  // first track row; the up arrow sits one row above
  std::uint8_t col = 0;
  std::uint8_t bottom = 0;  // last track row; the down arrow sits one row below
  std::uint8_t col2 = 0;
  std::int16_t thumb = -1;  // row of the thumb, -1 when none is drawn
  std::int16_t track = 0;   // number of track rows
  std::uint8_t height = 1;
  std::uint8_t width = 1;
  std::uint8_t bgAttr = 0;
};

// The result of a click on the track that moved no page (a drag or a click
// that left the position to the caller).
inline constexpr int kTrackClick = -1;

void InitScrollBar(int row, int col, int length, ScrollBarRec& bar);
void ResetScrollBar(ScrollBarRec& bar);
void DrawScrollBar(const ScrollBarRec& bar);
void EraseScrollBar(const ScrollBarRec& bar);
void SetScrollBar(int pos, int count, ScrollBarRec& bar);
// Interprets the left click at the mouse cell: Up, Down, PgUp, PgDn,
// kTrackClick, or LastKey when the click missed the bar.
int ScrollBarClick(int& pos, int count, ScrollBarRec& bar);
// (a + b div 2) div b; 0 when b is 0.
std::int16_t RoundDiv(std::int32_t a, std::int16_t b);

}  // namespace textui
