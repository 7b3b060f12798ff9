/*
 * Decides which rows of the text screen a terminal can show and where, and wraps the notice text.
 * PlaceScreen compares the top and bottom rows through Holds, which relies on TitleOfRow and on
 * the row's most common cell, its filler. Nothing is kept between calls, and cells are read as
 * pairs of character and attribute bytes.
 */
#include "platform/terminal/viewport.h"

#include <algorithm>
#include <map>

namespace pc::terminal {
namespace {

constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr std::uint8_t kLastPrintable = 0x7E;
constexpr std::string_view kTitleSeparator = " - ";

using Cell = std::uint16_t;  // character and attribute

// The attribute is the high byte: 'A' (0x41) in attribute 0x07 is 0x0741.
Cell CellAt(std::span<const std::uint8_t> row_cells, std::size_t col) {
  return static_cast<Cell>(row_cells[col * 2] | row_cells[col * 2 + 1] << 8);
}

// On a tie the cell that reaches the count first wins: in A B B A that is B. An empty row gives 0.
Cell MostCommonCell(std::span<const std::uint8_t> row_cells) {
  std::map<Cell, int> counts;
  Cell best = 0;
  int best_count = 0;
  for (std::size_t col = 0; col < row_cells.size() / 2; ++col) {
    const Cell cell = CellAt(row_cells, col);
    if (const int n = ++counts[cell]; n > best_count) {
      best = cell;
      best_count = n;
    }
  }
  return best;
}

// What a row would hide if it were left out.
int Holds(std::span<const std::uint8_t> row_cells) {
  // A title row costs nothing to drop. A row of filler alone has an empty title and gets its 0
  // from the count below.
  if (!TitleOfRow(row_cells).empty()) {
    return 0;
  }
  const Cell filler = MostCommonCell(row_cells);
  int differ = 0;
  for (std::size_t col = 0; col < row_cells.size() / 2; ++col) {
    differ += CellAt(row_cells, col) != filler ? 1 : 0;
  }
  return differ;
}

// Breaks at blanks and folds runs of them into one. The result is empty both for blank text and
// for a word wider than `width`.
std::vector<std::string> Wrap(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) {
      break;
    }
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    if (word.size() > width) {
      return {};
    }
    // The 1 is the joining blank: at width 10, "hello" and "world" need 11 and go on two lines.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    line += line.empty() ? "" : " ";
    line += word;
    at = end;
  }
  if (!line.empty()) {
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

std::string TitleOfRow(std::span<const std::uint8_t> row_cells) {
  const std::size_t columns = row_cells.size() / 2;
  const Cell filler = MostCommonCell(row_cells);
  std::optional<std::uint8_t> text_attribute;
  std::string title;
  std::string run;
  // Trims the run and appends it to the title; a run of blanks alone adds nothing, not even a
  // separator.
  const auto end_run = [&] {
    const std::size_t first = run.find_first_not_of(' ');
    if (first != std::string::npos) {
      const std::size_t last = run.find_last_not_of(' ');
      title += title.empty() ? "" : kTitleSeparator;
      title += run.substr(first, last - first + 1);
    }
    run.clear();
  };
  for (std::size_t col = 0; col < columns; ++col) {
    if (CellAt(row_cells, col) == filler) {
      end_run();
      continue;
    }
    const std::uint8_t ch = row_cells[col * 2];
    const std::uint8_t attribute = row_cells[col * 2 + 1];
    // The first cell that is not filler fixes the attribute; a later one in another attribute, or
    // an unprintable one, means this is no title row.
    if (ch < kFirstPrintable || ch > kLastPrintable ||
        text_attribute.value_or(attribute) != attribute) {
      return {};
    }
    text_attribute = attribute;
    run += static_cast<char>(ch);
  }
  // Text that reaches the last column has no filler after it to end its run.
  end_run();
  return title;
}

std::optional<ScreenPlacement> PlaceScreen(std::span<const std::uint8_t> cells, int columns,
                                           int rows, int lines, int cols) {
  // Columns are never cut, and at most one row is.
  if (cols < columns || lines < rows - 1 || rows < 2) {
    return std::nullopt;
  }
  ScreenPlacement placement{.first_row = 0, .rows = rows};
  if (lines < rows) {
    const auto row_cells = [&](int row) {
      return cells.subspan(static_cast<std::size_t>(row * columns * 2),
                           static_cast<std::size_t>(columns * 2));
    };
    placement.rows = rows - 1;
    placement.first_row = Holds(row_cells(0)) <= Holds(row_cells(rows - 1)) ? 1 : 0;
  }
  // Uses the rows left after any cut: 80 x 25 on 100 x 40 gives top 7 and left 10.
  placement.top = (lines - placement.rows) / 2;
  placement.left = (cols - columns) / 2;
  return placement;
}

std::vector<std::string> FitNotice(std::span<const std::string> texts, int width, int height) {
  // Must precede the cast to size_t, which would turn a negative width into a huge one.
  if (width <= 0 || height <= 0) {
    return {};
  }
  for (const std::string& text : texts) {
    std::vector<std::string> lines = Wrap(text, static_cast<std::size_t>(width));
    if (!lines.empty() && lines.size() <= static_cast<std::size_t>(height)) {
      return lines;
    }
  }
  return {};
}

}  // namespace pc::terminal
