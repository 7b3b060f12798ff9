/*
 * Paints the main menu's backdrop and the status notes over it, all placed from the frame's
 * current work area. DrawTitleScreen clears the panel and sends the name through DrawBigWord to
 * DrawBigLetter, which turns font patterns into half-block characters. The two ShowStatus forms
 * end in the same box; the one with a file name only fits the name to the room first.
 */
#include "calc/title_screen.h"

#include <algorithm>
#include <string>

#include "platform/machine.h"
#include "textui/filedialog_names.h"
#include "textui/frame.h"
#include "textui/screen.h"

namespace calc {
namespace {

constexpr int kLetterWidth = 8;
constexpr int kLetterRows = 4;
constexpr int kFontChars = 128;  // the ROM holds the patterns of the first 128 only
// A letter that starts at column 73 fills columns 73 to 80, the last that fit an 80-column screen.
constexpr int kLastLetterCol = 73;
constexpr int kLastLetterRow = 20;

constexpr std::uint8_t kPanelColour = 3;
// The product name stands in two lines of four letters, rows 8 to 15.
constexpr std::string_view kNameFirstHalf = "LEDG";
constexpr std::string_view kNameSecondHalf = "ERLY";
constexpr int kNameRow = 8;
constexpr std::string_view kTagline = "Chart your personal wealth";
constexpr int kTaglineRow = 17;

constexpr int kStatusRow = 19;
constexpr int kStatusHeight = 3;
constexpr int kStatusInset = 5;
constexpr std::uint8_t kStatusFrameAttr = 0x30;

// The cell for one column of a letter row: upper and lower pattern bits.
std::uint8_t HalfBlockCell(bool upper, bool lower) {
  if (upper && lower) return textui::FullBlock;
  if (upper) return textui::UpperHalfBlock;
  if (lower) return textui::LowerHalfBlock;
  return ' ';
}

// The columns inside the status box's frame, less a blank at either end.
int StatusRoom() {
  const textui::Rect& area = textui::Frame().WorkArea;
  // The 4 is two frame columns and two blanks. A work area from column 17 to 79 gives a box 52
  // wide and room for 48 characters.
  return area.right - area.left - 2 * kStatusInset - 4;
}

}  // namespace

void DrawBigLetter(int row, int col, std::uint8_t attr, std::uint8_t ch) {
  const int glyph = ch < kFontChars ? ch : ' ';
  const pc::FarPtr font = pc::kRomFont;
  for (int r = 0; r < kLetterRows; ++r) {
    // A pattern is 8 bytes, one per pixel row, and a text row takes two of them. For "A" (65) at r
    // = 1 the offsets are 522 for the upper half and 523 for the lower.
    const auto at = static_cast<std::uint16_t>(font.off + glyph * 8 + 2 * r);
    const std::uint8_t upper = pc::Peek(font.seg, at);
    const std::uint8_t lower = pc::Peek(font.seg, static_cast<std::uint16_t>(at + 1));
    for (int bit = 0; bit < kLetterWidth; ++bit) {
      // The highest bit is the leftmost pixel.
      const int mask = 0x80 >> bit;
      textui::PutCharAttr(row + r, col + bit, attr,
                          HalfBlockCell((upper & mask) != 0, (lower & mask) != 0));
    }
  }
}

void DrawBigWord(int row, int col, std::uint8_t attr, std::string_view text) {
  for (const char c : text) {
    DrawBigLetter(row, col, attr, static_cast<std::uint8_t>(c));
    col += kLetterWidth;
    if (col > kLastLetterCol) {
      col = 1;
      row += kLetterRows;
      if (row > kLastLetterRow) row = 1;
    }
  }
}

void DrawTitleScreen() {
  const textui::Rect& area = textui::Frame().WorkArea;
  textui::DrawWorkPanel(area, kPanelColour);
  const int width = static_cast<int>(kNameFirstHalf.size()) * kLetterWidth;
  // Four letters take 32 columns. In a work area from 17 to 79, 63 columns wide, 15 are left free
  // on the left and the name starts at column 32.
  const int col = area.left + (area.right - area.left + 1 - width) / 2;
  DrawBigWord(kNameRow, col, textui::KeepAttr, kNameFirstHalf);
  DrawBigWord(kNameRow + kLetterRows, col, textui::KeepAttr, kNameSecondHalf);
  textui::WriteStrCentred(kTaglineRow, area.left, area.right, textui::KeepAttr, kTagline);
}

void ShowStatus(std::string_view text) {
  const textui::Rect& area = textui::Frame().WorkArea;
  const int left = area.left + kStatusInset;
  const int width = area.right - area.left - 2 * kStatusInset;
  textui::DrawBox(kStatusRow, left, kStatusHeight, width, textui::KeepAttr, kStatusFrameAttr,
                  textui::FrameSingle);
  // A narrow work area can make the room negative; without the clamp the cast would turn it into a
  // huge length and nothing would be cut.
  const auto room = static_cast<std::size_t>(std::max(StatusRoom(), 0));
  textui::WriteStrCentred(kStatusRow + 1, left, area.right - kStatusInset, textui::KeepAttr,
                          text.substr(0, room));
}

void ShowStatus(std::string_view name, std::string_view outcome) {
  // The outcome keeps its full length and the name gets what is left: with room for 48, an outcome
  // of 10 characters leaves 38.
  const int room = std::max(StatusRoom() - static_cast<int>(outcome.size()), 0);
  ShowStatus(textui::ShortenName(name, static_cast<std::size_t>(room)) + std::string{outcome});
}

}  // namespace calc
