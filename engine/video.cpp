// Adapter detection, mode set-up, clipping and the mode 6 / mode 14 routines.
#include "engine/video.h"

#include <algorithm>

#include "platform/machine.h"

namespace engine {

namespace {

constexpr std::uint16_t kReadDisplayCombination = 0x1A00;
// A BIOS that knows the call returns its function number in AL.
constexpr std::uint8_t kDisplayCombinationAnswer = 0x1A;
constexpr std::uint8_t kEgaInformation = 0x12;
// An EGA BIOS replaces this value in BL with its memory size, so finding it unchanged means that
// nothing answered.
constexpr std::uint8_t kEgaInformationQuery = 0x10;

constexpr std::uint16_t kCrtcIndex = 0x3D4;
constexpr std::uint16_t kCrtcData = 0x3D5;
constexpr std::uint8_t kCrtcCursorLow = 0x0F;
constexpr std::uint8_t kCrtcProbeValue = 0x88;
constexpr std::int64_t kCrtcSettleMs = 20;

constexpr int kEgaPlanes = 4;
constexpr std::uint8_t kColourBits = 0x0F;

// The driver pointer stays null until InitGraphics has run, and the drawing routines test it
// before they touch the screen.
VideoState g_video;

// --- Screen addressing ---------------------------------------------------------

bool OnScreen(unsigned y, unsigned column) {
  return y < kScreenHeight && column < kScreenBytesPerRow;
}

std::uint16_t CgaOffset(unsigned y, unsigned column) {
  // Mode 6 keeps its odd rows in a second bank of memory, so the start of a row comes from a
  // table. The row must have been checked against the screen height before.
  return static_cast<std::uint16_t>(RowOffset[y] + column);
}

std::uint16_t EgaOffset(unsigned y, unsigned column) {
  // Mode 14 rows follow one another: with 80 bytes a row, row 2, column 3 is at 163.
  return static_cast<std::uint16_t>(y * kScreenBytesPerRow + column);
}

// Mode 6 has one bit a pixel, so the low bit alone decides. It works for negative colours too: -1
// is odd, -2 is even.
bool Odd(std::int16_t colour) { return (colour & 1) != 0; }

std::uint8_t EgaColour(std::int16_t colour) {
  return static_cast<std::uint8_t>(colour & kColourBits);
}

// Calls f(column, mask) for each screen byte of a span of count pixels from x,
// with the edge masks applied to the first and last byte.
template <typename F>
void ForEachSpanByte(unsigned x, unsigned count, F f) {
  // With no pixels there is no last one, and x + count - 1 would wrap for x = 0.
  if (count == 0) {
    return;
  }
  const unsigned first = x / 8;
  // For x = 5 and count = 6 the span covers pixels 5 to 10: byte 0 is cut by LeftMask[5] and byte
  // 1 by RightMask[3].
  const unsigned last = (x + count - 1) / 8;
  for (unsigned column = first; column <= last && column < kScreenBytesPerRow; ++column) {
    std::uint8_t mask = 0xFF;
    if (column == first) {
      mask &= LeftMask[x % 8];
    }
    // Not an else: a span within one byte needs both cuts, as x = 2 with count = 3 takes
    // LeftMask[2] and RightMask[5].
    if (column == last) {
      mask &= RightMask[(x + count) % 8];
    }
    f(column, mask);
  }
}

void SetMapMask(std::uint8_t planes) {
  // The index port chooses the register that the data port then reaches. Planes whose bit is 0
  // ignore writes from the processor.
  pc::Out(kSequencerIndex, kSeqMapMask);
  pc::Out(kSequencerData, planes);
}

// --- Mode 6 ---------------------------------------------------------------------

void CgaSetBits(std::uint16_t offset, std::uint8_t bits, bool set) {
  const std::uint8_t old = pc::Peek(kCgaSegment, offset);
  pc::Poke(kCgaSegment, offset,
           static_cast<std::uint8_t>(set ? old | bits : old & static_cast<std::uint8_t>(~bits)));
}

void CgaInvertBits(std::uint16_t offset, std::uint8_t bits) {
  pc::Poke(kCgaSegment, offset, static_cast<std::uint8_t>(pc::Peek(kCgaSegment, offset) ^ bits));
}

void CgaSpan(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t colour) {
  // ForEachSpanByte limits the columns alone, so the row has to be tested before it indexes the
  // row table.
  if (y >= kScreenHeight) {
    return;
  }
  ForEachSpanByte(x, count, [&](unsigned column, std::uint8_t mask) {
    CgaSetBits(CgaOffset(y, column), mask, Odd(colour));
  });
}

void CgaSpanXor(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t colour) {
  // Inverting with an even colour changes nothing in one-bit pixels, so there is no work to do.
  if (y >= kScreenHeight || !Odd(colour)) {
    return;
  }
  ForEachSpanByte(x, count, [&](unsigned column, std::uint8_t mask) {
    CgaInvertBits(CgaOffset(y, column), mask);
  });
}

void CgaPatternSpan(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t foreground,
                    std::int16_t background, std::span<const std::uint8_t> row_pattern) {
  if (y >= kScreenHeight || row_pattern.empty()) {
    return;
  }
  // An opaque background fills the whole span first and the foreground then goes over it. Without
  // one, the clear bits of the pattern leave the screen as it was.
  if (background != kTransparent) {
    CgaSpan(x, y, count, background);
  }
  std::size_t index = x % row_pattern.size();
  ForEachSpanByte(x, count, [&](unsigned column, std::uint8_t mask) {
    CgaSetBits(CgaOffset(y, column), row_pattern[index] & mask, Odd(foreground));
    index = (index + 1) % row_pattern.size();
  });
}

void CgaColumn(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t colour) {
  const unsigned column = x / 8u;
  // Ends at the first row below the screen; the sum is formed in unsigned so that it cannot wrap
  // at 16 bits.
  for (unsigned row = y; row < unsigned{y} + count && OnScreen(row, column); ++row) {
    CgaSetBits(CgaOffset(row, column), BitMask[x % 8], Odd(colour));
  }
}

void CgaColumnXor(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t colour) {
  if (!Odd(colour)) {
    return;
  }
  const unsigned column = x / 8u;
  for (unsigned row = y; row < unsigned{y} + count && OnScreen(row, column); ++row) {
    CgaInvertBits(CgaOffset(row, column), BitMask[x % 8]);
  }
}

void CgaGetRows(std::uint16_t x, std::uint16_t y, std::uint16_t length, std::uint16_t rows,
                std::span<std::uint8_t> destination) {
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned i = 0; i < length; ++i) {
      const unsigned row = y + r;
      const unsigned column = x / 8u + i;
      // Copies whole screen bytes without shifting them, so the first pixel may lie inside the
      // first byte; CopyArea records where. Bytes beyond the screen become 0, which keeps every
      // row at its full length.
      destination[r * length + i] =
          OnScreen(row, column) ? pc::Peek(kCgaSegment, CgaOffset(row, column)) : 0;
    }
  }
}

std::uint8_t EdgeMask(unsigned i, unsigned byte_count, std::uint8_t left_mask,
                      std::uint8_t right_mask) {
  std::uint8_t mask = 0xFF;
  if (i == 0) {
    mask &= left_mask;
  }
  // A row of a single byte is both first and last and gets both masks.
  if (i + 1 == byte_count) {
    mask &= right_mask;
  }
  return mask;
}

std::uint8_t Merge(std::uint8_t screen, std::uint8_t data, std::uint8_t mask) {
  // Takes data where the mask is 1 and the screen elsewhere: screen 0xA5, data 0x3C and mask 0x0F
  // give 0xAC.
  return static_cast<std::uint8_t>((screen & ~mask) | (data & mask));
}

void CgaPutRowMasked(std::uint16_t x, std::uint16_t y, std::uint16_t byte_count,
                     std::uint16_t /*bytes_per_row*/, std::uint8_t left_mask,
                     std::uint8_t right_mask, std::span<const std::uint8_t> source) {
  // No interrupt handler can change a screen byte between its read and its write back.
  const pc::InterruptsOff quiet;
  for (unsigned i = 0; i < byte_count; ++i) {
    const unsigned column = x / 8u + i;
    if (!OnScreen(y, column)) {
      continue;
    }
    const std::uint16_t offset = CgaOffset(y, column);
    pc::Poke(kCgaSegment, offset,
             Merge(pc::Peek(kCgaSegment, offset), source[i],
                   EdgeMask(i, byte_count, left_mask, right_mask)));
  }
}

// Calls f(row, column, bits) for each screen byte a bitmap covers at (x, y):
// with x mod 8 = s > 0 each source byte is split over two screen bytes.
template <typename F>
void ForEachGlyphByte(std::uint16_t x, std::uint16_t y, std::uint16_t bytes_per_row,
                      std::uint16_t rows, std::span<const std::uint8_t> source, F f) {
  // A bitmap shorter than its stated size is not drawn at all, since the row spans below would
  // reach past its end.
  if (source.size() < std::size_t{bytes_per_row} * rows) {
    return;
  }
  const unsigned shift = x % 8u;
  // A shifted row spills into one more screen byte, which holds the rest of its last source byte.
  const unsigned touched = shift == 0 ? bytes_per_row : bytes_per_row + 1u;
  for (unsigned r = 0; r < rows; ++r) {
    const auto row_source = source.subspan(r * bytes_per_row, bytes_per_row);
    for (unsigned i = 0; i < touched; ++i) {
      const unsigned current = i < bytes_per_row ? row_source[i] : 0;
      const unsigned previous = i > 0 ? row_source[i - 1] : 0;
      // With a shift of 3 a lone 0xFF becomes 0x1F in the first byte and 0xE0 in the next. With no
      // shift the previous byte moves up by 8 and is cut off by the cast.
      const auto bits = static_cast<std::uint8_t>(current >> shift | previous << (8 - shift));
      const unsigned row = y + r;
      const unsigned column = x / 8u + i;
      if (OnScreen(row, column)) {
        f(row, column, bits);
      }
    }
  }
}

void CgaGlyph(std::uint16_t x, std::uint16_t y, std::uint16_t bytes_per_row, std::uint16_t rows,
              std::span<const std::uint8_t> source, std::int16_t colour) {
  ForEachGlyphByte(x, y, bytes_per_row, rows, source,
                   [&](unsigned row, unsigned column, std::uint8_t bits) {
                     // Clear bits of the bitmap leave the screen alone, so the glyph has no
                     // background of its own.
                     CgaSetBits(CgaOffset(row, column), bits, Odd(colour));
                   });
}

// --- Mode 14 ----------------------------------------------------------------------

// Writes the colour (write mode 2) to the pixels of one byte selected by the
// bit mask; the read loads the latches that keep the other pixels.
void EgaPaint(std::uint16_t offset, std::uint8_t bits, std::int16_t colour) {
  // Needs write mode 2 to be in force already; BeginLines and FillPattern set it for the routines
  // they call. The mask is written anew each time, so nobody has to restore it.
  SetGraphicsRegister(kGcBitMask, bits);
  static_cast<void>(pc::Peek(kEgaSegment, offset));
  pc::Poke(kEgaSegment, offset, EgaColour(colour));
}

void EgaSpan(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t colour) {
  if (y >= kScreenHeight) {
    return;
  }
  // Between the register writes, the read into the latches and the write to the screen, another
  // user of the graphics controller would spoil the result.
  const pc::InterruptsOff quiet;
  ForEachSpanByte(x, count, [&](unsigned column, std::uint8_t mask) {
    EgaPaint(EgaOffset(y, column), mask, colour);
  });
}

void EgaPatternSpan(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t foreground,
                    std::int16_t background, std::span<const std::uint8_t> row_pattern) {
  if (y >= kScreenHeight || row_pattern.empty()) {
    return;
  }
  const pc::InterruptsOff quiet;
  if (background != kTransparent) {
    EgaSpan(x, y, count, background);
  }
  std::size_t index = x % row_pattern.size();
  ForEachSpanByte(x, count, [&](unsigned column, std::uint8_t mask) {
    EgaPaint(EgaOffset(y, column), row_pattern[index] & mask, foreground);
    index = (index + 1) % row_pattern.size();
  });
}

void EgaColumn(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::int16_t colour) {
  const pc::InterruptsOff quiet;
  const unsigned column = x / 8u;
  for (unsigned row = y; row < unsigned{y} + count && OnScreen(row, column); ++row) {
    EgaPaint(EgaOffset(row, column), BitMask[x % 8], colour);
  }
}

void EgaGetRows(std::uint16_t x, std::uint16_t y, std::uint16_t length, std::uint16_t rows,
                std::span<std::uint8_t> destination) {
  // The plane is the outer loop, so the read plane is selected just four times.
  for (int plane = 0; plane < kEgaPlanes; ++plane) {
    SetGraphicsRegister(kGcReadMap, static_cast<std::uint8_t>(plane));
    for (unsigned r = 0; r < rows; ++r) {
      // Each row is stored as its four planes one after another: with 5 bytes a row, row 1, plane
      // 2 starts at (1 * 4 + 2) * 5 = 30. EgaPutRowMasked expects the same layout.
      const auto into = destination.subspan((r * kEgaPlanes + plane) * length, length);
      for (unsigned i = 0; i < length; ++i) {
        const unsigned row = y + r;
        const unsigned column = x / 8u + i;
        into[i] = OnScreen(row, column) ? pc::Peek(kEgaSegment, EgaOffset(row, column)) : 0;
      }
    }
  }
  SetGraphicsRegister(kGcMode, kWriteModeCpu);
}

void EgaPutRowMasked(std::uint16_t x, std::uint16_t y, std::uint16_t byte_count,
                     std::uint16_t bytes_per_row, std::uint8_t left_mask, std::uint8_t right_mask,
                     std::span<const std::uint8_t> source) {
  for (int plane = 0; plane < kEgaPlanes; ++plane) {
    // Each plane takes its own data here, so writes go to one plane at a time. This relies on the
    // processor write mode, which EndLines, FillPattern and EgaGetRows leave behind.
    SetMapMask(static_cast<std::uint8_t>(1 << plane));
    const auto plane_source = source.subspan(plane * bytes_per_row, bytes_per_row);
    for (unsigned i = 0; i < byte_count; ++i) {
      const unsigned column = x / 8u + i;
      if (!OnScreen(y, column)) {
        continue;
      }
      const std::uint16_t offset = EgaOffset(y, column);
      SetGraphicsRegister(kGcBitMask, EdgeMask(i, byte_count, left_mask, right_mask));
      // Loads the latches, from which the pixels outside the bit mask are written back unchanged.
      static_cast<void>(pc::Peek(kEgaSegment, offset));
      pc::Poke(kEgaSegment, offset, plane_source[i]);
    }
  }
  // Without this a later EgaPaint would reach the last plane alone, and its colours would come out
  // wrong.
  SetMapMask(kAllPlanes);
}

void EgaGlyph(std::uint16_t x, std::uint16_t y, std::uint16_t bytes_per_row, std::uint16_t rows,
              std::span<const std::uint8_t> source, std::int16_t colour) {
  ForEachGlyphByte(x, y, bytes_per_row, rows, source,
                   [&](unsigned row, unsigned column, std::uint8_t bits) {
                     const pc::InterruptsOff quiet;
                     EgaPaint(EgaOffset(row, column), bits, colour);
                   });
}

// InitGraphics picks one of the two tables, and the primitives call through it. Mode 6 has no
// hardware function for exclusive-or, so it needs XOR routines of its own.
constexpr VideoDriver kCgaDriver{
    .span = CgaSpan,
    .span_xor = CgaSpanXor,
    .pattern_span = CgaPatternSpan,
    .column = CgaColumn,
    .column_xor = CgaColumnXor,
    .get_rows = CgaGetRows,
    .put_row_masked = CgaPutRowMasked,
    .glyph = CgaGlyph,
};

// The XOR variants are the plain routines: the graphics controller's function
// register does the exclusive-or.
constexpr VideoDriver kEgaDriver{
    .span = EgaSpan,
    .span_xor = EgaSpan,
    .pattern_span = EgaPatternSpan,
    .column = EgaColumn,
    .column_xor = EgaColumn,
    .get_rows = EgaGetRows,
    .put_row_masked = EgaPutRowMasked,
    .glyph = EgaGlyph,
};

// --- Primitives ---------------------------------------------------------------------

int Planes() { return g_video.planar ? kEgaPlanes : 1; }

// Mode 14 write mode 2, with the XOR function for a negative colour.
void BeginLines(std::int16_t colour) {
  if (!g_video.planar) {
    return;
  }
  // Each call must be paired with EndLines, or the image routines would go on writing in colour
  // mode.
  SetGraphicsRegister(kGcMode, kWriteModeColour);
  if (colour < 0) {
    SetGraphicsRegister(kGcRotateFunction, kFunctionXor);
  }
}

void EndLines() {
  if (!g_video.planar) {
    return;
  }
  SetGraphicsRegister(kGcMode, kWriteModeCpu);
  // Put back even when XOR was not chosen, so EndLines need not know the colour.
  SetGraphicsRegister(kGcRotateFunction, kFunctionReplace);
}

// Clips a line lying at `at` (a row or a column) and running from `from` to
// `to`; false when nothing of it is left.
bool ClipLine(std::uint16_t at, std::uint16_t at_min, std::uint16_t at_max, std::uint16_t& from,
              std::uint16_t& to, std::uint16_t min, std::uint16_t max) {
  if (at < at_min || at > at_max || from > max || to < min) {
    return false;
  }
  from = std::max(from, min);
  to = std::min(to, max);
  // Catches a line given back to front: 50 to 20 passes the first test but has nothing between its
  // ends. The ends are not swapped.
  return from <= to;
}

// Clamps a rectangle into the clip window; false when nothing of it is left.
bool ClipRect(std::uint16_t& x1, std::uint16_t& y1, std::uint16_t& x2, std::uint16_t& y2) {
  const VideoState& v = g_video;
  if (x2 < v.ClipLeft || x1 > v.ClipRight || y1 > v.ClipBottom || y2 < v.ClipTop) {
    return false;
  }
  // The limits are changed in place, so after a false result the caller must not use them.
  x1 = std::max(x1, v.ClipLeft);
  y1 = std::max(y1, v.ClipTop);
  x2 = std::min(x2, v.ClipRight);
  y2 = std::min(y2, v.ClipBottom);
  return x1 <= x2 && y1 <= y2;
}

std::uint16_t Count(std::uint16_t from, std::uint16_t to) {
  // Both ends belong to the line, so 0 to 639 is 640 pixels. The callers make sure that the ends
  // are in order; reversed ends would wrap.
  return static_cast<std::uint16_t>(to - from + 1);
}

// Shifts every stored row of the image in place so that its first pixel sits
// at bit `alignment` of the row's first byte.
void Realign(ScreenImage& image, std::uint8_t alignment, std::size_t rows) {
  const std::size_t length = image.bytes_per_row;
  for (std::size_t r = 0; r < rows; ++r) {
    const auto row = image.data.subspan(r * length, length);
    if (image.alignment > alignment) {
      const unsigned left = image.alignment - alignment;
      // Going left runs forward, since each byte needs its right neighbour before that one is
      // shifted. From alignment 5 to 2 the row moves 3 bits.
      for (std::size_t i = 0; i < length; ++i) {
        const unsigned next = i + 1 < length ? row[i + 1] : 0;
        row[i] = static_cast<std::uint8_t>(row[i] << left | next >> (8 - left));
      }
    } else {
      const unsigned right = alignment - image.alignment;
      // Going right runs backward for the same reason: the left neighbour must still be unshifted.
      // The spare byte that AreaBytes adds to a row takes up what is pushed out at the end.
      for (std::size_t i = length; i-- > 0;) {
        const unsigned previous = i > 0 ? row[i - 1] : 0;
        row[i] = static_cast<std::uint8_t>(row[i] >> right | previous << (8 - right));
      }
    }
  }
  image.alignment = alignment;
}

// The size of the rectangle's data; 0 when it is inverted or too large.
std::size_t AreaBytes(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                      std::uint16_t& bytes_per_row) {
  // The order of the corners is tested before the subtractions below, which would wrap for an
  // inverted rectangle.
  if (g_video.driver == nullptr || x2 < x1 || y2 < y1) {
    return 0;
  }
  const std::size_t width = std::size_t{x2} - x1 + 1;
  const std::size_t height = std::size_t{y2} - y1 + 1;
  // One byte more than the pixels fill, because a row can start inside a byte: 8 pixels from bit 7
  // touch two bytes, so a width of 8 gets 2. The same byte gives Realign room to shift.
  const std::size_t per_row = (width + 7) / 8 + 1;
  const std::size_t size = per_row * height * Planes();
  if (size > kMaxImageBytes) {
    return 0;
  }
  bytes_per_row = static_cast<std::uint16_t>(per_row);
  return size;
}

void CopyArea(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
              std::uint16_t bytes_per_row, std::size_t size, ScreenImage& image) {
  image.height = Count(y1, y2);
  image.width = Count(x1, x2);
  image.bytes_per_row = bytes_per_row;
  g_video.driver->get_rows(x1, y1, bytes_per_row, image.height, image.data.first(size));
  // The bytes were copied unshifted, so this is the bit at which the first pixel sits.
  image.alignment = static_cast<std::uint8_t>(x1 % 8);
}

}  // namespace

VideoState& Video() { return g_video; }

void ResetVideo() { g_video = {}; }

void SetGraphicsRegister(std::uint8_t index, std::uint8_t value) {
  pc::Out(kGraphicsIndex, index);
  pc::Out(kGraphicsData, value);
}

void DetectVideoCard() {
  // Starts from no card, so a repeated call cannot keep an old answer. The newest adapter is asked
  // for first, because a VGA also answers the EGA call.
  g_video.VideoCard = kNoVideoCard;

  pc::Regs regs;
  regs.ax = kReadDisplayCombination;
  pc::Interrupt(kVideoBiosInterrupt, regs);
  if (regs.al() == kDisplayCombinationAnswer) {
    g_video.VideoCard = kVgaCard;
    return;
  }

  regs = pc::Regs{};
  regs.set_ah(kEgaInformation);
  regs.set_bl(kEgaInformationQuery);
  pc::Interrupt(kVideoBiosInterrupt, regs);
  // A changed BL is the sign of an EGA BIOS.
  if (regs.bl() != kEgaInformationQuery) {
    g_video.VideoCard = kEgaCard;
    return;
  }

  // A colour adapter's CRT controller keeps what is written to its cursor register.
  pc::Out(kCrtcIndex, kCrtcCursorLow);
  // The old cursor value is kept and written back, whatever the test finds.
  const std::uint8_t kept = pc::In(kCrtcData);
  pc::Out(kCrtcData, kCrtcProbeValue);
  pc::BusyWait(pc::MillisecondsToTicks(kCrtcSettleMs));
  const std::uint8_t answer = pc::In(kCrtcData);
  pc::Out(kCrtcData, kept);
  if (answer == kCrtcProbeValue) {
    g_video.VideoCard = kCgaCard;
  }
}

int InitGraphics(std::uint16_t mode) {
  // The low byte alone is looked at. An unknown mode returns 0 before any state has changed.
  const auto bios_mode = static_cast<std::uint8_t>(mode);
  if (bios_mode != kCgaMode && bios_mode != kEgaMode) {
    return 0;
  }
  // The result is recorded for the game and does not stop the mode from being set.
  DetectVideoCard();
  VideoState& v = g_video;
  v.mode = bios_mode;
  v.planar = bios_mode == kEgaMode;
  v.ScreenSegment = v.planar ? kEgaSegment : kCgaSegment;
  v.driver = v.planar ? &kEgaDriver : &kCgaDriver;
  v.bytes_per_row = kScreenBytesPerRow;
  v.ClipLeft = 0;
  v.ClipTop = 0;
  v.ClipRight = kScreenWidth - 1;
  v.ClipBottom = kScreenHeight - 1;

  pc::Regs regs;
  // The high byte stays 0, which is the BIOS function that sets the mode; it also clears the
  // screen.
  regs.ax = bios_mode;
  pc::Interrupt(kVideoBiosInterrupt, regs);
  return 1;
}

void DrawHLine(std::uint16_t y, std::uint16_t x1, std::uint16_t x2, std::int16_t colour) {
  const VideoState& v = g_video;
  if (v.driver == nullptr ||
      !ClipLine(y, v.ClipTop, v.ClipBottom, x1, x2, v.ClipLeft, v.ClipRight)) {
    return;
  }
  // Comes after the clipping, so a line wholly outside the window leaves the graphics controller
  // untouched.
  BeginLines(colour);
  (colour < 0 ? v.driver->span_xor : v.driver->span)(x1, y, Count(x1, x2), colour);
  EndLines();
}

void DrawVLine(std::uint16_t x, std::uint16_t y1, std::uint16_t y2, std::int16_t colour) {
  const VideoState& v = g_video;
  if (v.driver == nullptr ||
      !ClipLine(x, v.ClipLeft, v.ClipRight, y1, y2, v.ClipTop, v.ClipBottom)) {
    return;
  }
  BeginLines(colour);
  (colour < 0 ? v.driver->column_xor : v.driver->column)(x, y1, Count(y1, y2), colour);
  EndLines();
}

void FillRect(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
              std::int16_t colour) {
  const VideoState& v = g_video;
  if (v.driver == nullptr || !ClipRect(x1, y1, x2, y2)) {
    return;
  }
  // The sign of the colour holds for the whole rectangle, so routine and controller are set once
  // and not for each row.
  const auto span = colour < 0 ? v.driver->span_xor : v.driver->span;
  BeginLines(colour);
  for (unsigned y = y1; y <= y2; ++y) {
    span(x1, static_cast<std::uint16_t>(y), Count(x1, x2), colour);
  }
  EndLines();
}

void DrawFrame(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
               std::int16_t colour) {
  // Each side is clipped by itself, so a frame partly outside the window shows the parts that
  // remain and gets no false edge along the window's border.
  DrawHLine(y1, x1, x2, colour);
  DrawHLine(y2, x1, x2, colour);
  DrawVLine(x1, y1, y2, colour);
  DrawVLine(x2, y1, y2, colour);
}

void FillPattern(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                 std::int16_t foreground, std::int16_t background,
                 std::span<const std::uint8_t> pattern) {
  const VideoState& v = g_video;
  if (v.driver == nullptr || pattern.size() < 2) {
    return;
  }
  // The pattern starts with its width in bytes and its height in rows, and the rows follow: 3
  // bytes by 2 rows needs 8 bytes in all.
  const std::size_t width = pattern[0];
  const std::size_t height = pattern[1];
  if (width == 0 || height == 0 || pattern.size() < 2 + width * height ||
      !ClipRect(x1, y1, x2, y2)) {
    return;
  }
  const auto rows = pattern.subspan(2, width * height);
  if (v.planar) {
    SetGraphicsRegister(kGcMode, kWriteModeColour);
  }
  // Counts from the top of the screen and not from the rectangle, so clipping does not move the
  // pattern and neighbouring areas match by row. With 8 rows, y = 10 starts at row 2.
  std::size_t row = y1 % height;
  for (unsigned y = y1; y <= y2; ++y) {
    v.driver->pattern_span(x1, static_cast<std::uint16_t>(y), Count(x1, x2), foreground, background,
                           rows.subspan(row * width, width));
    row = (row + 1) % height;
  }
  if (v.planar) {
    SetGraphicsRegister(kGcMode, kWriteModeCpu);
  }
}

int SaveArea(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
             ScreenImage& image) {
  // The old image goes first, so after a failure the image is empty and PutImage draws nothing.
  FreeImage(image);
  std::uint16_t bytes_per_row = 0;
  const std::size_t size = AreaBytes(x1, y1, x2, y2, bytes_per_row);
  if (size == 0) {
    return 0;
  }
  image.block.assign(size, 0);
  // Data is a view of the block, so it must be set again whenever the block is resized.
  image.data = image.block;
  CopyArea(x1, y1, x2, y2, bytes_per_row, size, image);
  return 1;
}

int SaveAreaInto(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                 ScreenImage& image) {
  std::uint16_t bytes_per_row = 0;
  const std::size_t size = AreaBytes(x1, y1, x2, y2, bytes_per_row);
  // The caller provides the memory through image.data. When it is too small, the image keeps its
  // former contents.
  if (size == 0 || image.data.size() < size) {
    return 0;
  }
  CopyArea(x1, y1, x2, y2, bytes_per_row, size, image);
  return 1;
}

void PutImage(std::uint16_t x, std::uint16_t y, std::uint16_t op, ScreenImage& image) {
  const VideoState& v = g_video;
  // The one operation carried out is 0, a plain copy. The clip window plays no part here; just the
  // edges of the screen cut the image.
  if (v.driver == nullptr || op != 0 || image.height == 0 || image.width == 0 ||
      image.alignment > 7) {
    return;
  }
  const std::size_t planes = Planes();
  const std::size_t row_bytes = std::size_t{image.bytes_per_row} * planes;
  const unsigned last_pixel = unsigned{x} + image.width - 1;
  // For x = 13 and width 10 the last pixel is 22, so the image covers bytes 1 and 2 of the row.
  const unsigned byte_count = last_pixel / 8 - x / 8u + 1;
  if (image.data.size() < row_bytes * image.height || byte_count > image.bytes_per_row) {
    return;
  }

  const auto alignment = static_cast<std::uint8_t>(x % 8);
  // Rewrites the caller's image, which is why it is not const. Putting it back at the same x mod 8
  // needs no further shift.
  if (image.alignment != alignment) {
    Realign(image, alignment, std::size_t{image.height} * planes);
  }
  const std::uint8_t left_mask = LeftMask[alignment];
  const unsigned r = last_pixel % 8;
  // The mask is looked up by the pixel after the last: last pixel 22 has r = 6 and takes entry 7.
  // For r = 7 that would be entry 8, so the whole byte is given directly.
  const std::uint8_t right_mask = r == 7 ? 0xFF : RightMask[r + 1];

  // Stops at the bottom of the screen; columns beyond the right edge are dropped by the row
  // routine.
  for (unsigned i = 0; i < image.height && y + i < kScreenHeight; ++i) {
    v.driver->put_row_masked(x, static_cast<std::uint16_t>(y + i),
                             static_cast<std::uint16_t>(byte_count), image.bytes_per_row, left_mask,
                             right_mask, image.data.subspan(i * row_bytes, row_bytes));
  }
}

// Also clears the size, which PutImage tests. Memory lent through SaveAreaInto is forgotten, not
// freed.
void FreeImage(ScreenImage& image) { image = ScreenImage{}; }

}  // namespace engine
