// The text screen as a person reads it: rows of characters in UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::headless {

// One string a row, every cell as the character it shows (trailing blanks
// kept); nullopt while a graphics mode is set. Video mode from 0040:0049,
// the cells at B800h (B000h in mode 7).
std::optional<std::vector<std::string>> TextScreenRows();

// Whether `text` stands within one row of the text screen.
bool TextScreenShows(std::string_view text);

}  // namespace pc::headless
