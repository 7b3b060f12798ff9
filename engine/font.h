// Text in the graphics modes with the adapter's 8 x 8 ROM character set.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace engine {

inline constexpr std::uint8_t kRomFontFlag = 0;
inline constexpr std::uint16_t kFixedWidthRomFont = 2;
inline constexpr std::uint16_t kRomFontSize8x8 = 0;

// A font record. The glyphs of first_code onward lie at glyph_data, each
// bytes_per_row x glyph_height bytes, top row first, most significant bit left.
struct FontInfo {
  std::uint8_t flag = kRomFontFlag;
  std::uint16_t character_count = 0;
  std::uint8_t first_code = 0;
  std::uint8_t last_code = 0;
  std::uint8_t column_width = 0;
  std::uint8_t bytes_per_row = 0;
  std::uint8_t glyph_height = 0;
  pc::FarPtr width_table;  // per-character advances; null for a fixed-width font
  pc::FarPtr glyph_data;
  std::uint16_t font_kind = 0;
  std::uint8_t advance = 0;
  std::int16_t foreground = 0;
  std::int16_t background = 0;  // kTransparent: no box behind the text
  std::uint16_t alignment = 0;  // 0: the text starts at the given x
  std::uint16_t direction = 0;  // 0: left to right
};

struct FontState {
  // The text pen, shared by all fonts.
  std::uint16_t pen_x = 0;
  std::uint16_t pen_y = 0;
  // Records MakeRomFont allocated; they live for the run.
  std::vector<std::unique_ptr<FontInfo>> records;
};

FontState& Fonts();
void ResetFont();

// Fills the record (a new one when font is null) from the ROM table of the
// adapter DetectVideoCard found; without an EGA or VGA the BIOS table at
// F000:FA6E is used. Only size 0 (8 x 8) exists: other sizes give null.
FontInfo* MakeRomFont(FontInfo* font, std::uint16_t size);
void SetTextColor(FontInfo& font, std::int16_t colour);
void SetTextBackground(FontInfo& font, std::int16_t colour);
// Ends at the first NUL, if any.
std::uint16_t TextWidth(const FontInfo& font, std::string_view text);
// Draws with the top-left corner at (x, y) and returns y. Codes outside
// first..last, and codes 128-255, which the 8 x 8 ROM table does not hold,
// are skipped without moving the pen. Text is not clipped, but pixels that
// would fall off the screen are not drawn.
std::uint16_t DrawText(const FontInfo& font, std::uint16_t x, std::uint16_t y,
                       std::string_view text);

}  // namespace engine
