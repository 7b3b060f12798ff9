// Helpers of the tests of the text pages, the viewer, re-flowing and
// printing: string lists from lines, and the whole screen as one string.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "textui/screen.h"
#include "textui/stringlist.h"
#include "ui_fixture.h"

namespace texts_test {

using ui_test::ListOf;

// Lines made of `prefix` and their number, counted from `from`, in `digits` digits.
inline std::vector<std::string> Numbered(int count, int from, int digits,
                                         const std::string& prefix) {
  std::vector<std::string> lines;
  for (int i = from; i < from + count; ++i) {
    std::string number = std::to_string(i);
    number.insert(
        0, static_cast<std::size_t>(std::max(0, digits - static_cast<int>(number.size()))), '0');
    lines.push_back(prefix + number);
  }
  return lines;
}

// Characters, then attributes, of every cell.
inline std::string Screenful() {
  const auto& s = textui::Screen();
  std::string all;
  for (int row = 1; row <= s.ScreenRows; ++row) all += ui_test::Chars(row, 1, s.ScreenCols);
  for (int row = 1; row <= s.ScreenRows; ++row) {
    for (int col = 1; col <= s.ScreenCols; ++col) {
      all.push_back(static_cast<char>(textui::GetCellAttr(row, col)));
    }
  }
  return all;
}

}  // namespace texts_test
