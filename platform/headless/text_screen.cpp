/*
 * Reads the text screen out of the emulated video memory, row by row, and turns it into UTF-8
 * afresh on each call, so that a text can be looked for in it.
 */
#include "platform/headless/text_screen.h"

#include "platform/machine.h"
#include "platform/machine/cp437.h"

namespace pc::headless {

std::optional<std::vector<std::string>> TextScreenRows() {
  const TextScreenView screen = TextScreen();
  if (!screen.text) return std::nullopt;
  const int columns = screen.columns;
  const int rows = screen.rows;
  const std::uint16_t seg = screen.segment;
  std::vector<std::string> lines;
  for (int row = 0; row < rows; ++row) {
    std::string bytes;
    for (int col = 0; col < columns; ++col) {
      // A cell is two bytes, the character first: at 80 columns, row 1, column 2 lies at offset
      // 164.
      bytes.push_back(
          static_cast<char>(Peek(seg, static_cast<std::uint16_t>((row * columns + col) * 2))));
    }
    lines.push_back(Cp437ToUtf8(bytes));
  }
  return lines;
}

bool TextScreenShows(std::string_view text) {
  const auto rows = TextScreenRows();
  if (!rows) return false;
  for (const std::string& row : *rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace pc::headless
