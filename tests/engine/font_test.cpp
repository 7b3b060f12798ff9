// The ROM font record and text drawing, checked on video memory.
#include "engine/font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/modules.h"
#include "engine/video.h"
#include "platform/machine.h"

namespace {

// Draws text on a simulated adapter and reads the screen back pixel by pixel. Pixel decodes either
// the CGA's two row banks or the EGA's four planes, GlyphBit looks up the bit the ROM font has
// there, and ExpectGlyphs compares the two over whole cells. Machine and engine modules are shared
// state, so a test calls Start before it draws, and again for each adapter it loops over.
int Pixel(bool planar, int x, int y) {
  // The leftmost pixel is the top bit: x 3 is bit 4 of byte 0, x 8 is bit 7 of byte 1.
  const int bit = 7 - x % 8;
  const int column = x / 8;
  if (!planar) {
    // Even rows lie in the first bank, odd rows 2000h bytes later. Row 5 starts at 2 * 80 + 2000h.
    return pc::Peek(0xB800, static_cast<std::uint16_t>(y / 2 * 80 + y % 2 * 0x2000 + column)) >>
               bit &
           1;
  }
  int colour = 0;
  // Plane p gives bit p of the colour, so a pixel set in planes 1, 2 and 3 reads as 14.
  for (int p = 0; p < 4; ++p) {
    colour |= (pc::Machine().ega.plane[p][static_cast<std::size_t>(y * 80 + column)] >> bit & 1)
              << p;
  }
  return colour;
}

// A glyph is eight bytes, one per row: row 2 of 'A' (65) is at 65 * 8 + 2 = 522 from the font's
// start.
bool GlyphBit(unsigned char code, int row, int column) {
  const std::uint8_t bits =
      pc::Peek(pc::kRomFont.seg, static_cast<std::uint16_t>(pc::kRomFont.off + code * 8 + row));
  return (bits >> (7 - column) & 1) != 0;
}

// Expects the glyphs of `drawn` at (x, y), one cell each, on `ground` where
// their bits are 0.
void ExpectGlyphs(bool planar, int x, int y, std::string_view drawn, int ink, int ground) {
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const auto code = static_cast<unsigned char>(drawn[i]);
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const int px = x + static_cast<int>(i) * 8 + column;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(Pixel(planar, px, y + row), GlyphBit(code, row, column) ? ink : ground)
            << drawn << " at " << px << "," << y + row;
      }
    }
  }
}

// The machine is reset first, since a later reset would undo the mode that InitGraphics sets.
engine::FontInfo* Start(pc::Adapter adapter, std::uint16_t mode) {
  pc::Reset(pc::Config{.adapter = adapter});
  engine::ResetModules();
  engine::InitGraphics(mode);
  return engine::MakeRomFont(nullptr, 0);
}

TEST(Font, RomRecordByAdapter) {
  for (const auto& [adapter, count, last] :
       {std::tuple{pc::Adapter::Cga, 128, 127}, std::tuple{pc::Adapter::Ega, 255, 255},
        std::tuple{pc::Adapter::Vga, 255, 255}, std::tuple{pc::Adapter::None, 128, 127}}) {
    const engine::FontInfo* font = Start(adapter, adapter == pc::Adapter::Cga ? 6 : 14);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->flag, 0);
    EXPECT_EQ(font->character_count, count);
    EXPECT_EQ(font->first_code, 0);
    EXPECT_EQ(font->last_code, last);
    EXPECT_EQ(font->column_width, 8);
    EXPECT_EQ(font->bytes_per_row, 1);
    EXPECT_EQ(font->glyph_height, 8);
    EXPECT_TRUE(font->width_table.IsNull());
    EXPECT_EQ(font->glyph_data, pc::kRomFont);
    EXPECT_EQ(font->font_kind, 2);
    EXPECT_EQ(font->advance, 8);
    EXPECT_EQ(font->foreground, 255);
    // With -1 the 0 bits of a glyph leave the screen as it was; a colour makes DrawText paint a
    // box behind the text.
    EXPECT_EQ(font->background, -1);
    EXPECT_EQ(font->alignment, 0);
    EXPECT_EQ(font->direction, 0);
  }
}

TEST(Font, CallersRecordAndSizes) {
  Start(pc::Adapter::Vga, 14);
  engine::FontInfo mine;
  // A value other than the default, to show that MakeRomFont fills in the caller's record again.
  mine.foreground = 3;
  EXPECT_EQ(engine::MakeRomFont(&mine, 0), &mine);
  EXPECT_EQ(mine.foreground, 255);
  EXPECT_EQ(engine::MakeRomFont(&mine, 1), nullptr);
  engine::SetTextColor(mine, 4);
  engine::SetTextBackground(mine, 7);
  EXPECT_EQ(mine.foreground, 4);
  EXPECT_EQ(mine.background, 7);
  // 16 characters of 8 pixels each.
  EXPECT_EQ(engine::TextWidth(mine, "Enter your name:"), 128);
  EXPECT_EQ(engine::TextWidth(mine, ""), 0);
}

TEST(Font, TextOnABox) {
  engine::FontInfo* font = Start(pc::Adapter::Vga, 14);
  engine::SetTextColor(*font, 14);
  engine::SetTextBackground(*font, 1);
  EXPECT_EQ(engine::DrawText(*font, 100, 50, "Ok!"), 50);
  ExpectGlyphs(true, 100, 50, "Ok!", 14, 1);
  for (int x = 98; x <= 127; ++x) {
    for (int y = 48; y <= 60; ++y) {
      // The three glyphs end at x 123 and y 57. The box goes two columns further right and one row
      // further down, in the background colour alone.
      const bool box = x >= 100 && x <= 125 && y >= 50 && y <= 58;
      if (!box) {
        EXPECT_EQ(Pixel(true, x, y), 0) << x << "," << y;
      } else if (x >= 124 || y == 58) {
        EXPECT_EQ(Pixel(true, x, y), 1) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(engine::Fonts().pen_x, 100);
  EXPECT_EQ(engine::Fonts().pen_y, 50);
  const auto& ega = pc::Machine().ega;
  // Drawing must leave write mode 0, no rotation or logical function, and all four planes enabled,
  // or later plain writes to video memory would come out wrong.
  EXPECT_EQ(ega.gc[5], 0);
  EXPECT_EQ(ega.gc[3], 0);
  EXPECT_EQ(ega.seq[2], 0x0F);
}

// Glyphs split over two screen bytes paint only their own bits; the screen
// under their 0 bits is kept.
TEST(Font, TextAtAnUnalignedX) {
  for (const auto& [adapter, mode] : {std::pair{pc::Adapter::Cga, std::uint16_t{6}},
                                      std::pair{pc::Adapter::Ega, std::uint16_t{14}}}) {
    const bool planar = mode == 14;
    engine::FontInfo* font = Start(adapter, mode);
    engine::FillRect(0, 0, 639, 199, planar ? 9 : 1);
    // On the planar screen 6 is the complement of 9, so each plane has to change under the ink.
    engine::SetTextColor(*font, planar ? 6 : 0);
    engine::DrawText(*font, 3, 20, "W#@m");
    ExpectGlyphs(planar, 3, 20, "W#@m", planar ? 6 : 0, planar ? 9 : 1);
    for (int y = 20; y < 28; ++y) {
      // The text covers x 3 to 34; its neighbours on both sides must keep the fill colour.
      EXPECT_EQ(Pixel(planar, 2, y), planar ? 9 : 1);
      EXPECT_EQ(Pixel(planar, 35, y), planar ? 9 : 1);
    }
  }
}

TEST(Font, CodesWithoutAGlyphAreSkipped) {
  for (const auto& [adapter, mode] : {std::pair{pc::Adapter::Cga, std::uint16_t{6}},
                                      std::pair{pc::Adapter::Vga, std::uint16_t{14}}}) {
    const bool planar = mode == 14;
    engine::FontInfo* font = Start(adapter, mode);
    // The literal is split because \xC8B would be read as a single hex escape. Code C8h is above
    // last_code on the CGA but not on the VGA; on both it takes up no cell.
    engine::DrawText(*font, 16, 8,
                     "A\xC8"
                     "B");
    // The default foreground 255 shows as 15 on four planes and as 1 on the CGA.
    ExpectGlyphs(planar, 16, 8, "AB", planar ? 15 : 1, 0);
    // Had the skipped code advanced the pen, the B would stand here at x 32 and not at x 24.
    ExpectGlyphs(planar, 32, 8, "  ", 0, 0);
  }
}

TEST(Font, TextOffTheRightEdgeStaysOnItsRow) {
  engine::FontInfo* font = Start(pc::Adapter::Vga, 14);
  engine::DrawText(*font, 636, 0, "MM");
  // Column 80 of a row is the same byte as column 0 of the next, so pixels from x 640 on would
  // turn up at the left edge of rows 1 to 8.
  for (int x = 0; x < 8; ++x) {
    for (int y = 1; y < 9; ++y) {
      EXPECT_EQ(Pixel(true, x, y), 0) << x << "," << y;
    }
  }
}

}  // namespace
