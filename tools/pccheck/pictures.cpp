/*
 * Draws a test picture for each of three video modes by poking bytes straight into video memory.
 * The drawing functions neither set the mode nor clear the screen, so SetMode must come first with
 * the matching mode. Text goes through PutCell as character and attribute pairs, while the two
 * graphics pictures ask a function of x and y what each pixel holds and pack the answers eight to
 * a byte.
 */
#include "tools/pccheck/pictures.h"

#include <string>

#include "platform/machine.h"
#include "platform/vectors.h"

namespace pccheck {
namespace {

constexpr std::uint16_t kTextSeg = 0xB800;
constexpr std::uint16_t kCgaSeg = 0xB800;
constexpr std::uint16_t kEgaSeg = 0xA000;
// In this mode the odd lines are stored 8 KiB after the even ones.
constexpr std::uint16_t kCgaOddBank = 0x2000;
constexpr int kColumns = 80;
constexpr int kWidth = 640;
constexpr int kHeight = 200;
constexpr int kBytesPerRow = kWidth / 8;

constexpr std::uint8_t kTitleAttr = 0x1F;
constexpr std::uint8_t kNormalAttr = 0x07;
constexpr std::uint8_t kHelpAttr = 0x0E;
constexpr int kGridTop = 2;
constexpr int kCharGridLeft = 4;
constexpr int kAttrGridLeft = 44;
constexpr int kHelpRow = 20;
constexpr int kStatusRow = 22;

constexpr std::uint16_t kSequencerIndex = 0x3C4;
constexpr std::uint16_t kSequencerData = 0x3C5;
constexpr std::uint8_t kMapMask = 0x02;
constexpr std::uint8_t kAllPlanes = 0x0F;
constexpr int kBarWidth = kWidth / 16;
constexpr int kWhite = 15;

constexpr char kHex[] = "0123456789ABCDEF";

// A cell is two bytes, character first: row 2, column 4 starts at (2 * 80 + 4) * 2 = 328 and its
// attribute is at 329.
void PutCell(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  const auto off = static_cast<std::uint16_t>((row * kColumns + col) * 2);
  pc::Poke(kTextSeg, off, ch);
  pc::Poke(kTextSeg, static_cast<std::uint16_t>(off + 1), attr);
}

// Nothing is clipped: text running past column 79 goes on in the next row.
void PutText(int row, int col, std::string_view text, std::uint8_t attr) {
  for (const char c : text) PutCell(row, col++, static_cast<std::uint8_t>(c), attr);
}

void SetCgaPixel(int x, int y) {
  const auto off =
      static_cast<std::uint16_t>((y & 1) * kCgaOddBank + (y >> 1) * kBytesPerRow + x / 8);
  pc::Poke(kCgaSeg, off, static_cast<std::uint8_t>(pc::Peek(kCgaSeg, off) | 0x80 >> (x & 7)));
}

bool CgaPictureHas(int x, int y) {
  if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1) return true;  // frame
  // The diagonals, at the screen's 640:200 slope.
  if (x * kHeight / kWidth == y || (kWidth - 1 - x) * kHeight / kWidth == y) return true;
  // Squares of 8 x 8 pixels; the one at (40, 40) has 5 + 5 = 10, which is even, and is lit.
  if (x >= 40 && x < 200 && y >= 40 && y < 160) return ((x / 8) + (y / 8)) % 2 == 0;
  // Stripes 1, 2, 3 and 4 pixels wide.
  if (x >= 440 && x < 600 && y >= 40 && y < 160) {
    // Each 40 pixels the stripes widen by one: x = 520 gives 80 / 40 + 1 = 3. Stripes are counted
    // from 440, not from their section, so the first lit one at 520 shows a single pixel.
    const int width = (x - 440) / 40 + 1;
    return ((x - 440) / width) % 2 == 0;
  }
  return false;
}

// Sixteen bars of 40 pixels give colours 0 to 15, so x = 100 is colour 2. The last bar is as white
// as the frame and merges with it.
int EgaPictureColour(int x, int y) {
  if (x < 2 || y < 2 || x >= kWidth - 2 || y >= kHeight - 2) return kWhite;
  return x / kBarWidth;
}

}  // namespace

void SetMode(std::uint8_t mode) {
  pc::Regs regs;
  regs.set_ah(0x00);
  regs.set_al(mode);
  pc::Interrupt(pc::kVideoVector, regs);
}

void DrawTextPattern() {
  const std::string title = " pccheck: the stand-in PC's screen, keys and mouse ";
  for (int col = 0; col < kColumns; ++col) PutCell(0, col, ' ', kTitleAttr);
  PutText(0, (kColumns - static_cast<int>(title.size())) / 2, title, kTitleAttr);
  for (int row = 0; row < 16; ++row) {
    PutCell(kGridTop + row, kCharGridLeft - 3, static_cast<std::uint8_t>(kHex[row]), kHelpAttr);
    PutCell(kGridTop + row, kCharGridLeft - 2, 'x', kHelpAttr);
    PutCell(kGridTop + row, kAttrGridLeft - 3, static_cast<std::uint8_t>(kHex[row]), kHelpAttr);
    PutCell(kGridTop + row, kAttrGridLeft - 2, 'x', kHelpAttr);
    for (int col = 0; col < 16; ++col) {
      PutCell(kGridTop + row, kCharGridLeft + col * 2, static_cast<std::uint8_t>(row * 16 + col),
              kNormalAttr);
      // The digit is the low half of the attribute and the row is the high half, so row 1 shows
      // its F in 1Fh.
      PutCell(kGridTop + row, kAttrGridLeft + col * 2, static_cast<std::uint8_t>(kHex[col]),
              static_cast<std::uint8_t>(row * 16 + col));
    }
  }
  PutText(kGridTop + 16, kCharGridLeft, "characters 00h-FFh", kHelpAttr);
  PutText(kGridTop + 16, kAttrGridLeft, "attributes 00h-FFh", kHelpAttr);
  PutText(kHelpRow, 2, "1 text   2 CGA 640x200   3 EGA 640x200   S tone   F FM note   Esc end",
          kHelpAttr);
}

void DrawStatusLine(std::string_view text) {
  // Blanking the row first removes the tail of a longer earlier text.
  for (int col = 0; col < kColumns; ++col) PutCell(kStatusRow, col, ' ', kNormalAttr);
  PutText(kStatusRow, 2, text, kNormalAttr);
}

void DrawCgaPicture() {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (CgaPictureHas(x, y)) SetCgaPixel(x, y);
    }
  }
}

// Each plane holds one bit of the colour, so the picture is written four times with the map mask
// letting one plane through. Colour 5 sets its bits in planes 0 and 2.
void DrawEgaPicture() {
  for (int plane = 0; plane < 4; ++plane) {
    pc::Out(kSequencerIndex, kMapMask);
    pc::Out(kSequencerData, static_cast<std::uint8_t>(1 << plane));
    for (int y = 0; y < kHeight; ++y) {
      for (int bx = 0; bx < kBytesPerRow; ++bx) {
        std::uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          if ((EgaPictureColour(bx * 8 + bit, y) >> plane & 1) != 0) {
            bits = static_cast<std::uint8_t>(bits | 0x80 >> bit);
          }
        }
        pc::Poke(kEgaSeg, static_cast<std::uint16_t>(y * kBytesPerRow + bx), bits);
      }
    }
  }
  // Opens all four planes again, so that later writes are not confined to plane 3.
  pc::Out(kSequencerIndex, kMapMask);
  pc::Out(kSequencerData, kAllPlanes);
}

}  // namespace pccheck
