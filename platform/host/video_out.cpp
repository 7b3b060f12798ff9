/*
 * Turns the emulated video memory into a frame of RGB pixels, and into a hash for noticing that
 * the picture changed. RenderVideo asks TextScreen what is showing and picks one of three
 * renderers: character cells drawn from the 8x8 font, one-bit pixels at segment B800, or four
 * colour planes. They share one 16-entry palette. VideoFingerprint reads the same video memory
 * without drawing, so a renderer that starts reading another region needs that region hashed too.
 */
#include "platform/host/video_out.h"

#include <array>
#include <cstring>
#include <span>

#include "platform/bios/font.h"
#include "platform/machine.h"

namespace pc {
namespace {

constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr int kGraphicsWidth = 640;
constexpr int kGraphicsHeight = 200;
constexpr std::uint16_t kCgaOddBank = 0x2000;

// Even rows lie in the first bank and odd rows 0x2000 bytes further on: row 3 starts at 80 +
// 0x2000 = 8272. The top bit of a byte is its leftmost pixel.
void RenderCga(Frame& f) {
  const auto memory = Memory(FarPtr{0xB800, 0}, 0x4000);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const std::size_t row = (y / 2) * 80 + (y % 2) * kCgaOddBank;
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const bool set = (memory[row + x / 8] >> (7 - x % 8) & 1) != 0;
      f.pixels[y * kGraphicsWidth + x] = set ? kPalette[15] : kPalette[0];
    }
  }
}

void RenderEga(Frame& f) {
  // Row after row, eight pixels from each byte of the four planes.
  const auto& planes = Machine().ega.plane;
  const std::uint8_t* const p0 = planes[0].data();
  const std::uint8_t* const p1 = planes[1].data();
  const std::uint8_t* const p2 = planes[2].data();
  const std::uint8_t* const p3 = planes[3].data();
  std::uint32_t* out = f.pixels.data();
  // 80 bytes by 200 rows is 16000 bytes a plane, or 128000 pixels, just what RenderVideo allocated
  // for `out` to run through.
  for (std::size_t at = 0; at < std::size_t{kGraphicsWidth / 8} * kGraphicsHeight; ++at) {
    const unsigned b0 = p0[at], b1 = p1[at], b2 = p2[at], b3 = p3[at];
    for (int bit = 7; bit >= 0; --bit) {
      // Plane n supplies bit n of the colour: bits set in planes 0 and 2 alone give 5, 0xAA00AA.
      const unsigned colour =
          (b0 >> bit & 1) | (b1 >> bit & 1) << 1 | (b2 >> bit & 1) << 2 | (b3 >> bit & 1) << 3;
      *out++ = kPalette[colour];
    }
  }
}

void MonoColours(std::uint8_t attribute, std::uint32_t& fg, std::uint32_t& bg) {
  // The mask leaves out bits 3 and 7, so 0x78 and 0xF0 count as reverse too.
  const bool reverse = (attribute & 0x77) == 0x70;
  const std::uint32_t normal = (attribute & 0x08) ? kPalette[15] : kPalette[7];
  if (reverse) {
    fg = kPalette[0];
    bg = kPalette[7];
  } else {
    fg = (attribute & 0x07) ? normal : kPalette[0];
    bg = kPalette[0];
  }
}

void RenderText(Frame& f, const TextScreenView& screen, const FrameOptions& options) {
  const int columns = screen.columns;
  const int rows = screen.rows;
  // Double-width cells make 40 columns as wide as 80: 640 pixels.
  const int cell_w = columns == 40 ? 16 : 8;
  f.width = columns * cell_w;
  f.height = rows * 16;
  f.pixels.assign(static_cast<std::size_t>(f.width) * f.height, 0);
  const auto font = Font8x8();
  const auto cells =
      Memory(FarPtr{screen.segment, 0}, static_cast<std::size_t>(columns * rows * 2));
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const std::size_t at = static_cast<std::size_t>((row * columns + col) * 2);
      const std::uint8_t ch = cells[at];
      const std::uint8_t attribute = cells[at + 1];
      std::uint32_t fg = kPalette[attribute & 15];
      // All four high bits choose the background, so bit 7 gives a bright one and not blinking.
      std::uint32_t bg = kPalette[attribute >> 4];
      if (screen.mode == 7) {
        MonoColours(attribute, fg, bg);
      }
      for (int y = 0; y < 16; ++y) {
        // Each of the glyph's 8 rows is drawn twice to fill the 16 lines of a cell.
        const std::uint8_t bits = font[ch * 8 + y / 2];
        std::uint32_t* line =
            &f.pixels[static_cast<std::size_t>(row * 16 + y) * f.width + col * cell_w];
        for (int x = 0; x < cell_w; ++x) {
          // In a 16-pixel cell x = 0 and 1 both give bit 7, and x = 14 and 15 bit 0.
          const int bit = 7 - x * 8 / cell_w;
          line[x] = (bits >> bit & 1) ? fg : bg;
        }
      }
    }
  }
  if (!options.cursor) {
    return;
  }
  const int col = Peek(kBiosDataSeg, kBdaCursorPos);
  const int row = Peek(kBiosDataSeg, kBdaCursorPos + 1);
  const int start = Peek(kBiosDataSeg, kBdaCursorShape + 1);
  const int end = Peek(kBiosDataSeg, kBdaCursorShape) & 0x1F;
  // Bit 5 of the start line hides the cursor. The position comes from program memory, so it is
  // checked before it indexes cells and pixels.
  if ((start & 0x20) != 0 || (start & 0x1F) > end || col >= columns || row >= rows) {
    return;
  }
  const std::size_t at = static_cast<std::size_t>((row * columns + col) * 2);
  const std::uint32_t colour = kPalette[cells[at + 1] & 15];
  for (int y = (start & 0x1F) * 2; y <= std::min(end, 7) * 2 + 1; ++y) {
    for (int x = 0; x < cell_w; ++x) {
      f.pixels[static_cast<std::size_t>(row * 16 + y) * f.width + col * cell_w + x] = colour;
    }
  }
}

}  // namespace

std::uint32_t PaletteColour(int index) { return kPalette[index & 15]; }

Frame RenderVideo(const FrameOptions& options) {
  Frame f;
  const TextScreenView screen = TextScreen();
  if (screen.text) {
    RenderText(f, screen, options);
    return f;
  }
  f.width = kGraphicsWidth;
  f.height = kGraphicsHeight;
  f.pixels.assign(static_cast<std::size_t>(f.width) * f.height, 0);
  // Modes from 0x0D up are drawn from the planes, lower ones from B800.
  if (screen.mode >= 0x0D) {
    RenderEga(f);
  } else {
    RenderCga(f);
  }
  return f;
}

std::uint64_t VideoFingerprint() {
  // A multiply-xor hash taken eight bytes at a time, in four independent
  // lanes over each stretch of memory so that the multiplications overlap:
  // front ends call this up to some hundred times a second.
  std::uint64_t h = 1469598103934665603ull;
  const auto step = [](std::uint64_t& lane, std::uint64_t word) {
    lane = (lane ^ word) * 0x9E3779B97F4A7C15ull;
    // Multiplication carries changes only upwards; the shift brings high bits back down.
    lane ^= lane >> 29;
  };
  const auto mix = [&h, &step](std::uint64_t word) { step(h, word); };
  const auto mix_bytes = [&h, &step](std::span<const std::uint8_t> bytes) {
    // Starting from the running hash makes the order of stretches count, and the different offsets
    // keep equal words in different lanes from hashing alike.
    std::array<std::uint64_t, 4> lanes{h, h + 1, h + 2, h + 3};
    std::size_t i = 0;
    for (; i + 32 <= bytes.size(); i += 32) {
      for (std::size_t k = 0; k < 4; ++k) {
        std::uint64_t word;
        // Copied because the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + i + 8 * k, 8);
        step(lanes[k], word);
      }
    }
    // The lengths asked for below, 16000, 8000 and 0x4000, are multiples of 32 and leave nothing
    // for this loop.
    for (; i < bytes.size(); ++i) {
      step(lanes[0], bytes[i]);
    }
    for (const std::uint64_t lane : lanes) step(h, lane);
  };
  const TextScreenView screen = TextScreen();
  mix(screen.mode);
  if (screen.mode >= 0x0D && !screen.text) {
    for (const auto& plane : Machine().ega.plane) {
      mix_bytes(std::span<const std::uint8_t>(plane.data(), 16000));
    }
  } else {
    mix_bytes(Memory(FarPtr{screen.segment, 0}, screen.text ? 8000 : 0x4000));
    // Moving or reshaping the cursor alters the text picture without touching the cells, so both
    // are mixed in.
    mix(PeekD(kBiosDataSeg, kBdaCursorPos));
    mix(PeekW(kBiosDataSeg, kBdaCursorShape));
  }
  return h;
}

}  // namespace pc
