// The ROM font record, string widths and text drawing.
#include "engine/font.h"

#include "engine/video.h"
#include "platform/machine.h"

namespace engine {

namespace {

constexpr std::uint16_t kGetFontInformation = 0x1130;
constexpr std::uint8_t kRom8x8LowerHalf = 0x03;

constexpr std::uint8_t kGlyphSize = 8;
// The 8 x 8 ROM table holds codes 0-127 on every adapter.
constexpr unsigned kRomGlyphCodes = 128;
constexpr std::uint16_t kCgaCharacterCount = 128;
constexpr std::uint8_t kCgaLastCode = 127;
constexpr std::uint16_t kEgaCharacterCount = 255;
constexpr std::uint8_t kEgaLastCode = 255;
constexpr std::int16_t kDefaultForeground = 255;

FontState g_font;

// Goes by the card already recorded in the video state, so detection has to come before a font is
// made.
bool HasEgaBios() {
  const std::uint8_t card = Video().VideoCard;
  return card == kEgaCard || card == kVgaCard;
}

// An EGA or VGA BIOS is asked for the table and answers with its address in ES:BP; other cards
// take the fixed address, as their BIOS lacks this call.
pc::FarPtr RomGlyphs() {
  if (!HasEgaBios()) {
    return pc::kRomFont;
  }
  pc::Regs regs;
  regs.ax = kGetFontInformation;
  regs.set_bh(kRom8x8LowerHalf);
  pc::Interrupt(kVideoBiosInterrupt, regs);
  return pc::FarPtr{regs.es, regs.bp};
}

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

void SetWriteMode(std::uint8_t mode) {
  if (Video().planar) {
    SetGraphicsRegister(kGcMode, mode);
  }
}

}  // namespace

FontState& Fonts() { return g_font; }

void ResetFont() { g_font = {}; }

// A successful call rewrites every field, so a reused record loses the colours set on it earlier.
FontInfo* MakeRomFont(FontInfo* font, std::uint16_t size) {
  if (size != kRomFontSize8x8) {
    return nullptr;
  }
  if (font == nullptr) {
    // The vector owns the record through a pointer, so the address handed out stays good as the
    // vector grows, until ResetFont.
    font = g_font.records.emplace_back(std::make_unique<FontInfo>()).get();
  }
  const bool ega = HasEgaBios();
  *font = FontInfo{
      .flag = kRomFontFlag,
      .character_count = ega ? kEgaCharacterCount : kCgaCharacterCount,
      .first_code = 0,
      .last_code = ega ? kEgaLastCode : kCgaLastCode,
      .column_width = kGlyphSize,
      .bytes_per_row = 1,
      .glyph_height = kGlyphSize,
      .width_table = pc::FarPtr{},
      .glyph_data = RomGlyphs(),
      .font_kind = kFixedWidthRomFont,
      .advance = kGlyphSize,
      .foreground = kDefaultForeground,
      .background = kTransparent,
      .alignment = 0,
      .direction = 0,
  };
  return font;
}

void SetTextColor(FontInfo& font, std::int16_t colour) { font.foreground = colour; }

void SetTextBackground(FontInfo& font, std::int16_t colour) { font.background = colour; }

// Counts the codes DrawText skips too, so the result can exceed what is drawn: with an advance of
// 8, five characters give 40.
std::uint16_t TextWidth(const FontInfo& font, std::string_view text) {
  return static_cast<std::uint16_t>(UpToNul(text).size() * font.advance);
}

std::uint16_t DrawText(const FontInfo& font, std::uint16_t x, std::uint16_t y,
                       std::string_view text) {
  g_font.pen_x = x;
  g_font.pen_y = y;
  const VideoDriver* driver = Video().driver;
  if (driver == nullptr) {
    return y;
  }
  if (font.background != kTransparent) {
    // The box goes down before the glyphs so that they land on top. Two characters at x = 10 give
    // it the horizontal bounds 10 and 10 + 16 + 1 = 27.
    FillRect(x, y, static_cast<std::uint16_t>(x + TextWidth(font, text) + 1),
             static_cast<std::uint16_t>(y + font.glyph_height), font.background);
  }
  const std::size_t glyph_bytes = std::size_t{font.bytes_per_row} * font.glyph_height;
  SetWriteMode(kWriteModeColour);
  for (const char ch : UpToNul(text)) {
    const auto code = static_cast<unsigned char>(ch);
    // On an EGA or VGA last_code is 255, so there the last test alone keeps the read inside the
    // 128 glyphs.
    if (code < font.first_code || code > font.last_code || code >= kRomGlyphCodes) {
      continue;
    }
    // Code 65 in a ROM font lies 65 * 8 = 520 bytes past the table's start; only the offset moves,
    // not the segment.
    const pc::FarPtr glyph{
        font.glyph_data.seg,
        static_cast<std::uint16_t>(font.glyph_data.off + (code - font.first_code) * glyph_bytes)};
    driver->glyph(g_font.pen_x, g_font.pen_y, font.bytes_per_row, font.glyph_height,
                  pc::Memory(glyph, glyph_bytes), font.foreground);
    g_font.pen_x = static_cast<std::uint16_t>(g_font.pen_x + font.advance);
  }
  SetWriteMode(kWriteModeCpu);
  g_font.pen_x = x;
  g_font.pen_y = y;
  return y;
}

}  // namespace engine
