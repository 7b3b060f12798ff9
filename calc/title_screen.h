// The picture behind the main menu: the work panel with the product name in
// large letters and the tagline, and the status box in which the file and
// report actions tell how they ended.
#pragma once

#include <cstdint>
#include <string_view>

namespace calc {

// A letter of the ROM's 8 x 8 font, 8 columns by 4 rows of half blocks.
void DrawBigLetter(int row, int col, std::uint8_t attr, std::uint8_t ch);
// Letters 8 columns apart; past column 73 the word goes on at column 1 four
// rows lower, and past row 20 at row 1.
void DrawBigWord(int row, int col, std::uint8_t attr, std::string_view text);
// Redraws the whole work area; every menu action starts from it.
void DrawTitleScreen();
// A one-line framed note in the work area that stays until the next redraw;
// a text too long for the box loses its end.
void ShowStatus(std::string_view text);
// The note of a file action: the file's name, shortened in the middle as far
// as the box needs, followed by what happened to it.
void ShowStatus(std::string_view name, std::string_view outcome);

}  // namespace calc
