// The page viewer of the help and notice pages, and the title and about box.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

inline constexpr int kPageBoxWidth = 540;
inline constexpr int kPageBoxHeight = 186;

struct PagesState {
  bool about_shown = false;  // the first about box is the title
};

PagesState& Pages();
void ResetPages();

// Shows the pages in a box in the middle of the screen, from the first; the
// keys and the buttons turn them until Esc, Space or a right click.
void ShowPages(std::span<const std::string_view> pages, std::uint8_t colors);
void ShowHelp();
void ShowNotices();
// The title at start-up, the about box afterwards.
void ShowAbout();

}  // namespace game
