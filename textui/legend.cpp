/*
 * Lays out a row of key hints and remembers where they were drawn, so that a mouse position can be
 * turned back into a key. InitLegends must build the records from their text lists before one of
 * them is drawn. Drawing replaces the single shared hit table, so LegendKeyAt answers for the
 * legend drawn last, from the mouse position held in Input().
 */
#include "textui/legend.h"

#include <string>

#include "textui/markup.h"
#include "textui/screen.h"
#include "textui/ui_text.h"

namespace textui {
namespace {

constexpr int kLegendRow = 25;
constexpr std::uint8_t kRowAttr = 0x07;
constexpr std::uint8_t kTextAttr = 0x0C;
constexpr std::uint8_t kKeyNameAttr = 0x0E;
constexpr int kEntryGap = 2;

LegendState g_legends;

LegendRec MakeLegend(StringList entries) {
  LegendRec legend;
  legend.entries = entries;
  const int count = ListCount(entries);
  int total = 0;
  for (int i = 0; i < count; ++i) {
    total += static_cast<int>(ListItemView(entries, i).size());
  }
  legend.totalLength = static_cast<std::uint8_t>(total);
  legend.lastIndex = static_cast<std::uint8_t>(count - 1);
  return legend;
}

}  // namespace

LegendState& Legends() { return g_legends; }
void ResetLegends() { g_legends = {}; }

void InitLegends() {
  g_legends.LegendViewPrint = MakeLegend(LegendViewPrintText);
  g_legends.LegendView = MakeLegend(LegendViewText);
  g_legends.LegendFiles = MakeLegend(LegendFilesText);
  g_legends.IntroMode = true;
}

void DrawKeyLegend(const LegendRec& legend) {
  g_legends.hits = {};
  const int cols = Screen().ScreenCols;
  FillCells(kLegendRow, 1, 1, cols, kRowAttr, ' ');
  // Centres the text with its gaps: on 80 columns, three entries of 40 characters together start
  // at 40 / 2 - 2 + 1 = 19 and end at 62, with 18 columns free on both sides.
  int x = (cols - legend.totalLength) / 2 - legend.lastIndex + 1;
  const int count = ListCount(legend.entries);
  for (int i = 0; i < count; ++i) {
    const std::string_view entry = ListItemView(legend.entries, i);
    const int length = static_cast<int>(entry.size());
    const std::size_t blank = entry.find(' ');
    const int b = blank == std::string_view::npos ? 0 : static_cast<int>(blank) + 1;
    const std::string keyName = "~" + std::string(entry.substr(0, b > 0 ? blank : 0)) + "~";
    if (i < kMaxLegendHits) {
      // A hit reaches one column past the text on both sides, which shares out the gap: 5
      // characters at column 19 take 18 to 24, and the next hit begins at 25. Entries beyond
      // kMaxLegendHits are drawn but get no hit.
      g_legends.hits[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(x - 1),
                                                     static_cast<std::uint8_t>(x + length),
                                                     HotKeyOf(keyName, false)};
    }
    PaintRect(kLegendRow, x, 1, length, kTextAttr);
    // Must follow the painting of the whole entry, which would otherwise cover the key name's
    // colour.
    PaintRect(kLegendRow, x, 1, b, kKeyNameAttr);
    WriteStr(kLegendRow, x, entry);
    x += length + kEntryGap;
  }
}

KeyCode LegendKeyAt() {
  const InputState& in = Input();
  KeyCode key = 0;
  if (in.MouseRow != kLegendRow) {
    return key;
  }
  for (const LegendHit& hit : g_legends.hits) {
    if (hit.firstCol == 0) {
      break;
    }
    if (hit.firstCol <= in.MouseCol && in.MouseCol <= hit.lastCol) {
      key = hit.key;
    }
  }
  return key;
}

}  // namespace textui
