// Where the program's text screen goes on a terminal of any size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc::terminal {

struct ScreenPlacement {
  int first_row = 0;  // the first screen row shown
  int rows = 0;       // how many screen rows are shown
  int top = 0;        // the terminal row and column of the first shown cell
  int left = 0;
  friend bool operator==(const ScreenPlacement&, const ScreenPlacement&) = default;
};

// The screen (cells as character and attribute bytes) centred on a terminal
// of `lines` x `cols`. A terminal one row short leaves out the top or the
// bottom row, whichever holds less: a row of one cell repeated holds nothing,
// nor does a title row (its text goes to the terminal's title); any other row
// holds the cells that differ from its most common one, and on a tie the top
// row goes. Nullopt when the terminal is smaller still.
std::optional<ScreenPlacement> PlaceScreen(std::span<const std::uint8_t> cells, int columns,
                                           int rows, int lines, int cols);

// The text of a title row: runs of printable characters in one attribute on a
// background of one repeated cell, joined by " - " (code page 437 bytes).
// Empty when the row is not such a row.
std::string TitleOfRow(std::span<const std::uint8_t> row_cells);

// The first of `texts` that fits in `width` x `height` when wrapped at blanks
// (a word is never cut), as its lines; empty when none fits.
std::vector<std::string> FitNotice(std::span<const std::string> texts, int width, int height);

}  // namespace pc::terminal
