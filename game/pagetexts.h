// The texts of the title and about boxes, the help pages and the notice
// pages, in the box conventions of the pop-ups.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace game {

inline constexpr std::size_t kHelpPageCount = 7;
inline constexpr std::size_t kNoticePageCount = 4;

extern const std::array<std::string_view, kHelpPageCount> kHelpPages;
extern const std::array<std::string_view, kNoticePageCount> kNoticePages;
extern const std::string_view kTitleText;
extern const std::string_view kAboutText;

}  // namespace game
