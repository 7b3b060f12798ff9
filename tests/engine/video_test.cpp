// Adapter detection and the drawing primitives, checked on video memory.
#include "engine/video.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 200;

// Where pixel byte (column, y) of mode 6 lives, computed apart from the code.
std::uint32_t CgaLinear(int column, int y) {
  // Mode 6 keeps even rows in one bank and odd rows 0x2000 bytes further on. Column 1 of row 3 is
  // 0xB8000 + 80 + 0x2000 + 1 = 0xBA051.
  return 0xB8000u + static_cast<std::uint32_t>(y / 2 * 80 + y % 2 * 0x2000 + column);
}

std::uint8_t& CgaByte(int column, int y) { return pc::Machine().memory[CgaLinear(column, y)]; }

// Reaches the plane's memory directly, past the adapter's registers, so a wrongly left register
// cannot hide a drawing error.
std::uint8_t& EgaByte(int plane, int column, int y) {
  return pc::Machine().ega.plane[plane][static_cast<std::size_t>(y * 80 + column)];
}

// The screen as one colour per pixel: 0/1 in mode 6, 0-15 in mode 14.
using Pixels = std::vector<std::uint8_t>;

// Bit 7 is the leftmost pixel, so x = 10 is bit 5 of byte 1. In mode 14 plane p supplies bit p of
// the colour: planes 0 and 2 set make colour 5.
int Pixel(bool planar, int x, int y) {
  const int bit = 7 - x % 8;
  if (!planar) {
    return CgaByte(x / 8, y) >> bit & 1;
  }
  int colour = 0;
  for (int p = 0; p < 4; ++p) {
    colour |= (EgaByte(p, x / 8, y) >> bit & 1) << p;
  }
  return colour;
}

// Reads every pixel, so comparing two of these also catches stray drawing far from the intended
// area.
Pixels Screen(bool planar) {
  Pixels pixels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      pixels[static_cast<std::size_t>(y * kWidth + x)] =
          static_cast<std::uint8_t>(Pixel(planar, x, y));
    }
  }
  return pixels;
}

// Both ends are included, so x1 == x2 paints one column. Nothing is clipped here: the rectangle
// must already lie on the screen.
void Paint(Pixels& pixels, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      pixels[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>(colour);
    }
  }
}

int At(const Pixels& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y * kWidth + x)];
}

// Video memory of the mode that lies off the 640 x 200 screen: the gaps after
// each CGA bank, the EGA planes beyond row 199.
bool OffScreenClean(bool planar) {
  const auto& m = pc::Machine();
  if (planar) {
    for (const auto& plane : m.ega.plane) {
      // 200 rows of 80 bytes fill 16000 bytes, and the check runs from there to 16384.
      for (std::size_t i = 16000; i < 16384; ++i) {
        if (plane[i] != 0) {
          return false;
        }
      }
    }
    return true;
  }
  // Each bank holds 100 rows of 80 bytes, 8000 of its 8192 bytes, which leaves a gap of 192.
  for (std::uint32_t bank : {0xB8000u + 8000, 0xBA000u + 8000}) {
    for (std::uint32_t a = bank; a < bank + 192; ++a) {
      if (m.memory[a] != 0) {
        return false;
      }
    }
  }
  return true;
}

// The state that plain writes rely on: write mode 0, data replaced without rotation, and all four
// planes enabled. Drawing code that changes these registers has to put them back.
bool EgaResting() {
  const auto& ega = pc::Machine().ega;
  return ega.gc[5] == 0 && ega.gc[3] == 0 && ega.seq[2] == 0x0F;
}

// Fills the screen with a fixed pseudo-random picture.
void Scramble(bool planar) {
  // The seed is fixed, so two calls in the same mode paint the same picture. The image test relies
  // on this to reuse its first snapshot.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    // Takes bits 16 to 23, because the low bits of such a generator repeat after a short cycle.
    return static_cast<std::uint8_t>(seed >> 16);
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int column = 0; column < 80; ++column) {
      if (planar) {
        for (int p = 0; p < 4; ++p) {
          EgaByte(p, column, y) = next();
        }
      } else {
        CgaByte(column, y) = next();
      }
    }
  }
}

class VideoModes : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Start(GetParam()); }

  // Tests also call this in mid-test to get a blank screen. The mode is set after both resets,
  // since they discard the previous one.
  void Start(int mode) {
    pc::Reset(pc::Config{.adapter = pc::Adapter::Vga});
    engine::ResetVideo();
    ASSERT_EQ(engine::InitGraphics(static_cast<std::uint16_t>(mode)), 1);
    // Selects the reading path and the expected colours in the tests. It is not reached if the
    // mode was refused.
    planar_ = mode == 14;
  }

  bool planar_ = false;
};

INSTANTIATE_TEST_SUITE_P(Modes, VideoModes, ::testing::Values(6, 14),
                         [](const auto& mode) { return "Mode" + std::to_string(mode.param); });

struct DetectCase {
  pc::Adapter adapter;
  std::uint8_t card;
};

TEST(VideoDetect, AdapterCodes) {
  for (const auto& [adapter, card] :
       {DetectCase{pc::Adapter::None, 0}, DetectCase{pc::Adapter::Mda, 0},
        DetectCase{pc::Adapter::Cga, 2}, DetectCase{pc::Adapter::Ega, 3},
        DetectCase{pc::Adapter::Vga, 4}}) {
    // Machine and engine are both reset on each pass, so a card found earlier cannot carry over to
    // the next adapter.
    pc::Reset(pc::Config{.adapter = adapter});
    engine::ResetVideo();
    engine::DetectVideoCard();
    EXPECT_EQ(engine::Video().VideoCard, card) << static_cast<int>(adapter);
  }
}

TEST(VideoDetect, CrtcProbeWaitsAndRestoresTheRegister) {
  pc::Reset(pc::Config{.adapter = pc::Adapter::Cga});
  engine::ResetVideo();
  // A marker value: the probe has to write to this register to see whether it answers, and must
  // put 0x42 back.
  pc::Machine().crtc.reg[0x0F] = 0x42;
  const pc::Ticks before = pc::Now();
  engine::DetectVideoCard();
  EXPECT_EQ(engine::Video().VideoCard, 2);
  EXPECT_EQ(pc::Machine().crtc.reg[0x0F], 0x42);
  // The probe waits before it reads back, and the wait shows as at least 20 ms of virtual time.
  EXPECT_GE(pc::Now() - before, pc::MillisecondsToTicks(20));
}

TEST(VideoInit, ModesAndRefusal) {
  pc::Reset(pc::Config{.adapter = pc::Adapter::Ega});
  engine::ResetVideo();
  // Only the low byte selects the mode: 0x010E is taken as 0x0E, which is 14.
  EXPECT_EQ(engine::InitGraphics(0x010E), 1);
  EXPECT_EQ(engine::Video().mode, 14);
  EXPECT_TRUE(engine::Video().planar);
  EXPECT_EQ(engine::Video().ScreenSegment, 0xA000);
  // No call to DetectVideoCard was made here, so InitGraphics itself must have found the card.
  EXPECT_EQ(engine::Video().VideoCard, 3);
  EXPECT_EQ(pc::Peek(pc::kBiosDataSeg, pc::kBdaVideoMode), 14);
  EXPECT_EQ(engine::Video().ClipRight, 639);
  EXPECT_EQ(engine::Video().ClipBottom, 199);

  // Changes mode without a reset, so the values left by mode 14 must be replaced.
  EXPECT_EQ(engine::InitGraphics(6), 1);
  EXPECT_FALSE(engine::Video().planar);
  EXPECT_EQ(engine::Video().ScreenSegment, 0xB800);
  EXPECT_EQ(pc::Peek(pc::kBiosDataSeg, pc::kBdaVideoMode), 6);

  // Clears the driver of mode 6 first, so the null pointer below shows that the refused mode
  // installed none.
  engine::ResetVideo();
  EXPECT_EQ(engine::InitGraphics(3), 0);
  EXPECT_EQ(engine::Video().driver, nullptr);
  engine::FillRect(0, 0, 639, 199, 1);  // draws nothing without a mode
}

TEST(VideoTables, RowOffsetsAndMasks) {
  EXPECT_EQ(engine::RowOffset[0], 0);
  EXPECT_EQ(engine::RowOffset[1], 0x2000);
  EXPECT_EQ(engine::RowOffset[2], 80);
  // Row 199 is odd and the hundredth of its bank: 99 * 80 + 0x2000 = 16112.
  EXPECT_EQ(engine::RowOffset[199], 99 * 80 + 0x2000);
  // 0x3E is 00111110, pixels 2 to 6. The right mask's index is thus the first pixel after the span
  // and not its last one.
  EXPECT_EQ(engine::LeftMask[2] & engine::RightMask[7], 0x3E);
}

// Each case draws on a clear screen and names the rectangles it should paint.
struct LineCase {
  std::string name;
  std::function<void()> draw;
  std::vector<std::array<int, 4>> painted;  // x1, y1, x2, y2
};

// Coordinates are 16-bit unsigned, so 65533 stands for -3 and 65535 for -1. Such a start paints
// nothing and is not moved to 0, while an end past the right or bottom edge is cut to the screen.
TEST_P(VideoModes, LinesAndRectanglesClip) {
  const std::vector<LineCase> cases = {
      {"hline below the screen", [] { engine::DrawHLine(200, 0, 639, 15); }, {}},
      {"hline past the right edge", [] { engine::DrawHLine(5, 600, 700, 15); }, {{600, 5, 639, 5}}},
      {"hline from x = -3", [] { engine::DrawHLine(5, 65533, 10, 15); }, {}},
      {"hline inverted", [] { engine::DrawHLine(5, 20, 10, 15); }, {}},
      {"hline within one byte", [] { engine::DrawHLine(7, 10, 14, 15); }, {{10, 7, 14, 7}}},
      {"hline whole bytes", [] { engine::DrawHLine(199, 0, 639, 15); }, {{0, 199, 639, 199}}},
      {"vline past the bottom", [] { engine::DrawVLine(9, 190, 250, 15); }, {{9, 190, 9, 199}}},
      {"vline right of the screen", [] { engine::DrawVLine(640, 0, 199, 15); }, {}},
      {"rect clamped on all sides",
       [] { engine::FillRect(630, 195, 700, 300, 15); },
       {{630, 195, 639, 199}}},
      {"rect from y = -1", [] { engine::FillRect(0, 65535, 5, 5, 15); }, {}},
      {"rect inverted", [] { engine::FillRect(20, 20, 10, 30, 15); }, {}},
      {"frame",
       [] { engine::DrawFrame(3, 4, 20, 9, 15); },
       {{3, 4, 20, 4}, {3, 9, 20, 9}, {3, 4, 3, 9}, {20, 4, 20, 9}}},
  };
  // Colour 15 is odd, so in mode 6 it sets the pixel.
  const int colour = planar_ ? 15 : 1;
  for (const auto& c : cases) {
    // Starts again for each case, so the expected picture can begin blank and cases cannot affect
    // one another.
    Start(GetParam());
    c.draw();
    Pixels expected(kWidth * kHeight, 0);
    for (const auto& r : c.painted) {
      Paint(expected, r[0], r[1], r[2], r[3], colour);
    }
    EXPECT_EQ(Screen(planar_), expected) << c.name;
    EXPECT_TRUE(OffScreenClean(planar_)) << c.name;
    EXPECT_TRUE(EgaResting()) << c.name;
  }
}

// Pixels 10 to 14 start and end inside byte 1, so the left and right masks must be combined.
// Writing them one after the other would also touch pixels 9 or 15.
TEST_P(VideoModes, ShortSpanUsesBothEdgeMasks) {
  engine::DrawHLine(0, 10, 14, 15);
  if (planar_) {
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(EgaByte(p, 1, 0), 0x3E) << p;
    }
  } else {
    EXPECT_EQ(CgaByte(1, 0), 0x3E);
  }
  EXPECT_EQ(Pixel(planar_, 9, 0) + Pixel(planar_, 15, 0), 0);
}

TEST_P(VideoModes, ColoursFollowTheMode) {
  // An even colour clears in mode 6; mode 14 uses the low four bits.
  engine::FillRect(0, 0, 15, 1, planar_ ? 0x7A : 1);
  // Row 1 was painted by the fill above. In mode 14 colour 3 must replace 0x0A there; merging the
  // two would give 0x0B.
  engine::FillRect(0, 1, 15, 1, planar_ ? 0x13 : 2);
  EXPECT_EQ(Pixel(planar_, 5, 0), planar_ ? 0x0A : 1);
  EXPECT_EQ(Pixel(planar_, 5, 1), planar_ ? 0x03 : 0);
}

TEST_P(VideoModes, NegativeColourDrawsByXor) {
  Scramble(planar_);
  const Pixels before = Screen(planar_);
  // -1 has all its bits set, so every plane is inverted. The span ends at x = 20, inside a byte,
  // which tests the edge mask with XOR too.
  engine::FillRect(8, 2, 20, 5, -1);
  Pixels expected = before;
  const int all = planar_ ? 15 : 1;
  for (int y = 2; y <= 5; ++y) {
    for (int x = 8; x <= 20; ++x) {
      // In mode 14 colour c turns into 15 - c, so 5 becomes 10; in mode 6, 0 and 1 change places.
      expected[static_cast<std::size_t>(y * kWidth + x)] ^= static_cast<std::uint8_t>(all);
    }
  }
  EXPECT_EQ(Screen(planar_), expected);
  EXPECT_TRUE(EgaResting());

  // The frame's corners are inverted twice.
  engine::DrawFrame(30, 30, 40, 35, -1);
  // The corner belongs to a horizontal and a vertical edge, and the second XOR undoes the first.
  // Point (35, 30) lies on the top edge alone and stays inverted.
  EXPECT_EQ(At(Screen(planar_), 30, 30), At(expected, 30, 30));
  EXPECT_EQ(At(Screen(planar_), 35, 30), At(expected, 35, 30) ^ all);
  EXPECT_TRUE(EgaResting());
}

TEST(VideoXor, EvenColourChangesNothingInMode6) {
  pc::Reset(pc::Config{.adapter = pc::Adapter::Cga});
  engine::ResetVideo();
  engine::InitGraphics(6);
  Scramble(false);
  const Pixels before = Screen(false);
  // -2 has a low bit of 0, so mode 6 XORs with nothing. The positive colour 2 would clear the
  // pixels instead.
  engine::FillRect(0, 0, 100, 100, -2);
  engine::DrawVLine(7, 0, 50, -2);
  EXPECT_EQ(Screen(false), before);
}

TEST_P(VideoModes, PatternIsAnchoredToTheScreen) {
  // A pattern is its width in bytes, its height in rows, then the bytes row by row. Here row 0 is
  // 11001100 and row 1 is 00110011.
  const std::array<std::uint8_t, 6> checks{2, 2, 0xCC, 0xCC, 0x33, 0x33};
  engine::FillPattern(0, 0, 639, 199, 5, 8, checks);
  const int fg = planar_ ? 5 : 1;
  const int bg = planar_ ? 8 : 0;
  const Pixels screen = Screen(planar_);
  for (int y : {0, 1, 2, 198, 199}) {
    for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 636, 637, 638, 639}) {
      const bool first_pair = x / 2 % 2 == 0;
      // Foreground when pair and row are both even or both odd. At (2, 1) the pair is 1 and the
      // row is 1, so it is foreground, matching bit 2 of 0x33.
      EXPECT_EQ(At(screen, x, y), first_pair == (y % 2 == 0) ? fg : bg) << x << "," << y;
    }
  }
  EXPECT_TRUE(EgaResting());

  // A rectangle from an odd row starts with pattern row 1, and its first byte
  // takes pattern byte x1 mod W; unset bits keep the screen with background -1.
  Start(GetParam());
  Scramble(planar_);
  const Pixels before = Screen(planar_);
  const std::array<std::uint8_t, 6> bars{2, 2, 0xF0, 0x0F, 0x81, 0x18};
  // Row 3 mod 2 picks the second pattern row, so 0x81, 0x18 come first. The first byte is number 8
  // mod 2 = 0, counted from x1 in pixels; using the screen column, 1 mod 2, would swap the bytes.
  engine::FillPattern(8, 3, 23, 4, 15, -1, bars);
  const int on = planar_ ? 15 : 1;
  Pixels expected = before;
  // Sets just the pixels whose bits are on and leaves the rest of `expected`, as a background of
  // -1 does on the screen.
  auto paint_byte = [&](int column, int y, std::uint8_t bits) {
    for (int b = 0; b < 8; ++b) {
      if (bits >> (7 - b) & 1) {
        expected[static_cast<std::size_t>(y * kWidth + column * 8 + b)] =
            static_cast<std::uint8_t>(on);
      }
    }
  };
  paint_byte(1, 3, 0x81);
  paint_byte(2, 3, 0x18);
  paint_byte(1, 4, 0xF0);
  paint_byte(2, 4, 0x0F);
  EXPECT_EQ(Screen(planar_), expected);
}

// The cases are no header, zero width, zero height, and three bytes of data where 2 x 2 needs
// four.
TEST_P(VideoModes, MalformedPatternDrawsNothing) {
  for (const std::vector<std::uint8_t>& pattern :
       {std::vector<std::uint8_t>{}, {0, 2}, {2, 0}, {2, 2, 0xFF, 0xFF, 0xFF}}) {
    engine::FillPattern(0, 0, 639, 199, 15, 15, pattern);
  }
  EXPECT_EQ(Screen(planar_), Pixels(kWidth * kHeight, 0));
}

TEST_P(VideoModes, ImageKeepsItsPixelsAtANewAlignment) {
  Scramble(planar_);
  const Pixels original = Screen(planar_);
  engine::ScreenImage image;
  ASSERT_EQ(engine::SaveArea(3, 10, 12, 13, image), 1);
  EXPECT_EQ(image.height, 4);
  EXPECT_EQ(image.width, 10);
  // Ten pixels from x = 3 touch two bytes, but a third is kept. At alignment 7 the same pixels run
  // to bit 16 and need it.
  EXPECT_EQ(image.bytes_per_row, 3);
  EXPECT_EQ(image.alignment, 3);
  // Mode 14 stores four planes, 3 * 4 * 4 = 48 bytes; mode 6 stores 12.
  ASSERT_EQ(image.data.size(), 3u * 4 * (planar_ ? 4 : 1));
  // A separate copy is needed because PutImage shifts the image's own data to the new alignment.
  const std::vector<std::uint8_t> saved(image.data.begin(), image.data.end());

  Pixels expected = original;
  // Adds the copy to `expected` and compares the whole screen, so earlier copies must stay intact
  // too.
  auto expect_copy_at = [&](int x, int y) {
    for (int j = 0; j < 4; ++j) {
      for (int i = 0; i < 10; ++i) {
        expected[static_cast<std::size_t>((y + j) * kWidth + x + i)] =
            static_cast<std::uint8_t>(At(original, 3 + i, 10 + j));
      }
    }
    EXPECT_EQ(Screen(planar_), expected) << x << "," << y;
  };

  engine::PutImage(5, 50, 0, image);
  EXPECT_EQ(image.alignment, 5);
  for (std::size_t row = 0; row < saved.size() / 3; ++row) {
    // Joins the three bytes of a row into 24 bits, so that pixels crossing a byte edge are
    // followed. Going from alignment 3 to 5 shifts them right by 2.
    const std::uint32_t bits = saved[row * 3] << 16 | saved[row * 3 + 1] << 8 | saved[row * 3 + 2];
    const std::uint32_t shifted = bits >> 2;
    EXPECT_EQ(image.data[row * 3], shifted >> 16 & 0xFF) << row;
    EXPECT_EQ(image.data[row * 3 + 1], shifted >> 8 & 0xFF) << row;
    EXPECT_EQ(image.data[row * 3 + 2], shifted & 0xFF) << row;
  }
  expect_copy_at(5, 50);
  EXPECT_TRUE(EgaResting());

  Start(GetParam());
  Scramble(planar_);
  // The repeated Scramble has restored the first picture, so the first snapshot is valid again and
  // the copy at row 50 is gone.
  expected = original;
  // Alignment goes back from 5 to 3, a left shift this time.
  engine::PutImage(3, 100, 0, image);
  EXPECT_EQ(image.alignment, 3);
  expect_copy_at(3, 100);
  // Shifting left again loses nothing of the image's own pixels.
  engine::PutImage(0, 150, 0, image);
  expect_copy_at(0, 150);
}

TEST_P(VideoModes, OnePixelImageAtTheEndOfAByte) {
  engine::FillRect(0, 20, 15, 20, 15);
  engine::ScreenImage image;
  ASSERT_EQ(engine::SaveArea(0, 30, 0, 30, image), 1);  // one clear pixel
  // Clears the last bit of byte 0 only, leaving 0xFE. The image's spare byte covers pixels 8 to 15
  // and must not disturb them.
  engine::PutImage(7, 20, 0, image);
  const Pixels screen = Screen(planar_);
  EXPECT_EQ(At(screen, 7, 20), 0);
  for (int x : {0, 6, 8, 15}) {
    EXPECT_NE(At(screen, x, 20), 0) << x;
  }
  if (planar_) {
    EXPECT_EQ(EgaByte(0, 0, 20), 0xFE);
  } else {
    EXPECT_EQ(CgaByte(0, 20), 0xFE);
  }
}

TEST_P(VideoModes, ImagesPartlyOffTheScreenStayInVideoMemory) {
  engine::FillRect(0, 0, 639, 199, 15);
  engine::ScreenImage image;
  ASSERT_EQ(engine::SaveArea(0, 0, 15, 3, image), 1);
  // Unclipped reads keep off-screen bytes out of the image.
  engine::ScreenImage edge;
  // Asks for 8 columns and 2 rows beyond the screen. The byte after column 79 must be 0 and not
  // the start of another row.
  ASSERT_EQ(engine::SaveArea(632, 198, 647, 201, edge), 1);
  EXPECT_EQ(edge.data[0], 0xFF);
  EXPECT_EQ(edge.data[1], 0);
  // First byte of image row 2, which is screen row 200. The planes of one row lie together, so the
  // index is 3 * 4 * 2 = 24 in mode 14 and 6 in mode 6.
  EXPECT_EQ(edge.data[edge.bytes_per_row * (planar_ ? 4 : 1) * 2], 0);

  engine::FillRect(0, 0, 639, 199, 0);
  engine::PutImage(632, 198, 0, image);
  // 65532 is -4 and 65534 in the next call is -2. Neither image is drawn even in part, whereas the
  // one at (632, 198) keeps its visible corner.
  engine::PutImage(65532, 10, 0, image);
  engine::PutImage(10, 65534, 0, image);
  EXPECT_TRUE(OffScreenClean(planar_));
  Pixels expected(kWidth * kHeight, 0);
  Paint(expected, 632, 198, 639, 199, planar_ ? 15 : 1);
  EXPECT_EQ(Screen(planar_), expected);
}

TEST_P(VideoModes, SaveFailuresLeaveNoPartialImage) {
  engine::ScreenImage image;
  ASSERT_EQ(engine::SaveArea(0, 0, 7, 7, image), 1);
  // The image held a good picture before. A failed save empties it, so a caller cannot put the old
  // one by mistake.
  EXPECT_EQ(engine::SaveArea(10, 0, 5, 7, image), 0);  // inverted
  EXPECT_EQ(image.height, 0);
  EXPECT_TRUE(image.data.empty());
  // 81 bytes x 251 rows exceeds 65,535 bytes in mode 14 only.
  EXPECT_EQ(engine::SaveArea(0, 0, 639, 250, image), planar_ ? 0 : 1);
  // 81 bytes x 200 rows x 4 planes is 64,800 bytes, so a full screen still fits in mode 14.
  EXPECT_EQ(engine::SaveArea(0, 0, 639, 199, image), 1);

  engine::FillRect(0, 0, 639, 199, 15);
  std::vector<std::uint8_t> buffer(10, 0xAA);
  engine::ScreenImage into;
  // The image now refers to the caller's buffer, and its size is the limit that SaveAreaInto must
  // respect.
  into.data = buffer;
  // 80 pixels take 10 bytes plus the spare one. The size is checked before writing, so the buffer
  // keeps its 0xAA bytes.
  EXPECT_EQ(engine::SaveAreaInto(0, 0, 79, 0, into), 0);  // needs 11 bytes a plane
  EXPECT_EQ(into.height, 0);
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(10, 0xAA));
  // 8 pixels take 2 bytes a row. One row of four planes or four rows of one plane both need 8 of
  // the 10 bytes.
  EXPECT_EQ(engine::SaveAreaInto(0, 0, 7, planar_ ? 0 : 3, into), 1);
  EXPECT_EQ(into.bytes_per_row, 2);
  EXPECT_EQ(buffer[0], 0xFF);
}

TEST_P(VideoModes, PutImageRefusesOtherOpsAndShortData) {
  Scramble(planar_);
  engine::ScreenImage image;
  ASSERT_EQ(engine::SaveArea(0, 0, 31, 7, image), 1);
  Start(GetParam());
  engine::PutImage(3, 0, 1, image);
  // The other operation is refused before the image is shifted: at x = 3 the alignment would
  // otherwise have become 3.
  EXPECT_EQ(image.alignment, 0);
  image.height = 200;  // claims more rows than its data holds
  // The claimed height is checked against the data size first, so nothing is drawn, not even the
  // rows that are there.
  engine::PutImage(0, 0, 0, image);
  EXPECT_EQ(Screen(planar_), Pixels(kWidth * kHeight, 0));

  engine::FreeImage(image);
  EXPECT_EQ(image.height, 0);
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.alignment, 0);
  EXPECT_EQ(image.bytes_per_row, 0);
  EXPECT_TRUE(image.data.empty());
  EXPECT_TRUE(image.block.empty());
  // Putting a freed image must simply return; there is nothing left to draw.
  engine::PutImage(0, 0, 0, image);
}

TEST(VideoEga, SaveRestoresTheWriteModeAndPutRestoresTheMapMask) {
  pc::Reset(pc::Config{.adapter = pc::Adapter::Ega});
  engine::ResetVideo();
  engine::InitGraphics(14);
  engine::ScreenImage image;
  engine::SaveArea(0, 0, 20, 5, image);
  // Checked between the two calls, so that PutImage cannot repair registers that SaveArea left
  // changed.
  EXPECT_TRUE(EgaResting());
  // x = 3 differs from the saved alignment of 0, so the put also has to shift the image and mask
  // its edges.
  engine::PutImage(3, 3, 0, image);
  EXPECT_TRUE(EgaResting());
}

}  // namespace
