// The key legend on the bottom row: the keys a screen offers, with the
// function keys and ESC clickable through a hit table.
#pragma once

#include <array>
#include <cstdint>

#include "textui/input.h"
#include "textui/stringlist.h"

namespace textui {

struct LegendRec {
  StringList entries;
  std::uint8_t totalLength = 0;  // of all entries together
  std::uint8_t lastIndex = 0;
};

struct LegendHit {
  std::uint8_t firstCol = 0;  // 0 ends the table
  std::uint8_t lastCol = 0;
  KeyCode key = 0;
};

inline constexpr int kMaxLegendHits = 11;

struct LegendState {
  LegendRec LegendViewPrint;                     // the viewer with printing
  LegendRec LegendView;                          // the viewer without printing
  LegendRec LegendFiles;                         // the file dialog
  std::array<LegendHit, kMaxLegendHits> hits{};  // of the legend drawn last
  bool IntroMode = false;                        // the start-up pages are being shown
};

// The one legend state.
LegendState& Legends();
void ResetLegends();

void InitLegends();
void DrawKeyLegend(const LegendRec& legend);
// The key of the legend entry under the mouse on the legend row; 0 if none.
KeyCode LegendKeyAt();

}  // namespace textui
