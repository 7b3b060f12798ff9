// Video adapter detection and the low-level drawing primitives of the 640 x 200
// graphics modes: mode 6 (CGA, one bit per pixel, interleaved banks at B800h)
// and mode 14 (EGA, four planes at A000h behind the graphics controller).
//
// Every primitive clips (where it clips at all) and then calls a routine of the
// driver table filled by InitGraphics, so the primitives are mode-independent.
// The routines themselves never touch a pixel off the 640 x 200 screen: what an
// unclipped image or glyph has beyond its edges is neither drawn nor read (it is
// saved as 0). Before InitGraphics nothing is drawn.
// Colours: the low 4 bits in mode 14, bit 0 in mode 6; a negative colour (bit 15
// set) draws by exclusive-or.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Adapter codes left in VideoCard.
inline constexpr std::uint8_t kNoVideoCard = 0;
inline constexpr std::uint8_t kCgaCard = 2;
inline constexpr std::uint8_t kEgaCard = 3;
inline constexpr std::uint8_t kVgaCard = 4;

inline constexpr std::uint8_t kCgaMode = 6;
inline constexpr std::uint8_t kEgaMode = 14;

inline constexpr std::uint16_t kCgaSegment = 0xB800;
inline constexpr std::uint16_t kEgaSegment = 0xA000;
inline constexpr std::uint16_t kScreenWidth = 640;
inline constexpr std::uint16_t kScreenHeight = 200;
inline constexpr std::uint16_t kScreenBytesPerRow = 80;

// EGA register files and the registers the drawing code programs.
inline constexpr std::uint16_t kSequencerIndex = 0x3C4;
inline constexpr std::uint16_t kSequencerData = 0x3C5;
inline constexpr std::uint16_t kGraphicsIndex = 0x3CE;
inline constexpr std::uint16_t kGraphicsData = 0x3CF;
inline constexpr std::uint8_t kSeqMapMask = 2;
inline constexpr std::uint8_t kGcRotateFunction = 3;
inline constexpr std::uint8_t kGcReadMap = 4;
inline constexpr std::uint8_t kGcMode = 5;
inline constexpr std::uint8_t kGcBitMask = 8;
inline constexpr std::uint8_t kFunctionReplace = 0x00;
inline constexpr std::uint8_t kFunctionXor = 0x18;
inline constexpr std::uint8_t kAllPlanes = 0x0F;
inline constexpr std::uint8_t kWriteModeCpu = 0;
inline constexpr std::uint8_t kWriteModeColour = 2;

inline constexpr std::uint8_t kVideoBiosInterrupt = 0x10;

// No box behind text, no background under a pattern.
inline constexpr std::int16_t kTransparent = -1;

// A rectangle of pixels. In mode 6 the data holds height rows of bytes_per_row
// bytes; in mode 14 each row holds planes 0-3 one after another. The first four
// fields are also the 7-byte header of a library picture.
struct ScreenImage {
  std::uint16_t height = 0;
  std::uint16_t width = 0;
  std::uint8_t alignment = 0;  // bit of the first pixel in each row's first byte
  std::uint16_t bytes_per_row = 0;
  std::span<std::uint8_t> data;
  // The block SaveArea allocated; `data` may instead view a block owned
  // elsewhere (a loaded picture entry, a caller's save buffer).
  std::vector<std::uint8_t> block;

  ScreenImage() = default;
  ScreenImage(const ScreenImage&) = delete;
  ScreenImage& operator=(const ScreenImage&) = delete;
  ScreenImage(ScreenImage&&) = default;
  ScreenImage& operator=(ScreenImage&&) = default;
};

// An image's data is sized in 16 bits.
inline constexpr std::size_t kMaxImageBytes = 0xFFFF;

// The low-level routines of one mode.
struct VideoDriver {
  void (*span)(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t colour);
  void (*span_xor)(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t colour);
  void (*pattern_span)(std::uint16_t x, std::uint16_t y, std::uint16_t count,
                       std::int16_t foreground, std::int16_t background,
                       std::span<const std::uint8_t> row_pattern);
  void (*column)(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t colour);
  void (*column_xor)(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t colour);
  void (*get_rows)(std::uint16_t x, std::uint16_t y, std::uint16_t length, std::uint16_t rows,
                   std::span<std::uint8_t> destination);
  void (*put_row_masked)(std::uint16_t x, std::uint16_t y, std::uint16_t byte_count,
                         std::uint16_t bytes_per_row, std::uint8_t left_mask,
                         std::uint8_t right_mask, std::span<const std::uint8_t> source);
  void (*glyph)(std::uint16_t x, std::uint16_t y, std::uint16_t bytes_per_row, std::uint16_t rows,
                std::span<const std::uint8_t> source, std::int16_t colour);
};

struct VideoState {
  std::uint8_t VideoCard = kNoVideoCard;
  std::uint8_t mode = 0;  // 0 until InitGraphics
  bool planar = false;
  std::uint16_t ScreenSegment = 0;
  std::uint16_t bytes_per_row = 0;
  std::uint16_t ClipLeft = 0;
  std::uint16_t ClipTop = 0;
  std::uint16_t ClipRight = 0;
  std::uint16_t ClipBottom = 0;
  const VideoDriver* driver = nullptr;  // null: nothing is drawn
};

VideoState& Video();
void ResetVideo();

// Start of each mode 6 screen row: even rows in the first bank, odd in the second.
inline constexpr std::array<std::uint16_t, kScreenHeight> RowOffset = [] {
  std::array<std::uint16_t, kScreenHeight> rows{};
  for (std::uint16_t y = 0; y < kScreenHeight; ++y) {
    rows[y] = static_cast<std::uint16_t>(y / 2 * kScreenBytesPerRow + y % 2 * 0x2000);
  }
  return rows;
}();
inline constexpr std::array<std::uint8_t, 8> BitMask{0x80, 0x40, 0x20, 0x10,
                                                     0x08, 0x04, 0x02, 0x01};
inline constexpr std::array<std::uint8_t, 8> LeftMask{0xFF, 0x7F, 0x3F, 0x1F,
                                                      0x0F, 0x07, 0x03, 0x01};
inline constexpr std::array<std::uint8_t, 8> RightMask{0xFF, 0x80, 0xC0, 0xE0,
                                                       0xF0, 0xF8, 0xFC, 0xFE};

void DetectVideoCard();
// Mode 6 or 14 (low byte); any other mode is refused with 0 and changes nothing.
int InitGraphics(std::uint16_t mode);

// Programs one graphics-controller register.
void SetGraphicsRegister(std::uint8_t index, std::uint8_t value);

void DrawHLine(std::uint16_t y, std::uint16_t x1, std::uint16_t x2, std::int16_t colour);
void DrawVLine(std::uint16_t x, std::uint16_t y1, std::uint16_t y2, std::int16_t colour);
void FillRect(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
              std::int16_t colour);
void DrawFrame(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
               std::int16_t colour);
// pattern: a byte W (bytes per pattern row), a byte H (rows), then H rows of W bytes.
void FillPattern(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                 std::int16_t foreground, std::int16_t background,
                 std::span<const std::uint8_t> pattern);

// SaveArea allocates the image's block; SaveAreaInto uses the data it has. Both
// return 0 and leave no partial copy when the rectangle is inverted, its data
// would exceed 65,535 bytes or (SaveAreaInto) does not fit the image's data;
// SaveArea then leaves the image empty, SaveAreaInto leaves it as it was.
int SaveArea(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
             ScreenImage& image);
int SaveAreaInto(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                 ScreenImage& image);
// op 0 copies the image to (x, y). Other ops draw nothing, and so do images
// whose header does not fit their data: fewer bytes than the rows need, a row
// wider than bytes_per_row, an alignment over 7.
void PutImage(std::uint16_t x, std::uint16_t y, std::uint16_t op, ScreenImage& image);
void FreeImage(ScreenImage& image);

}  // namespace engine
