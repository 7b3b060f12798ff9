#include "platform/bios/font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

namespace {

std::array<std::uint8_t, 8> Glyph(int code) {
  std::array<std::uint8_t, 8> g{};
  for (int row = 0; row < 8; ++row) g[row] = pc::Font8x8()[code * 8 + row];
  return g;
}

TEST(Font, EveryVisibleCharacterHasItsOwnGlyph) {
  std::set<std::array<std::uint8_t, 8>> seen;
  for (int code = 1; code < 256; ++code) {
    if (code == 0x20 || code == 0xFF) continue;  // blanks
    const auto g = Glyph(code);
    EXPECT_NE(g, (std::array<std::uint8_t, 8>{})) << std::hex << code;
    EXPECT_TRUE(seen.insert(g).second) << "glyph of " << std::hex << code << " repeats";
  }
  EXPECT_EQ(Glyph(0x00), Glyph(0x20));
}

TEST(Font, BlocksAndShades) {
  EXPECT_EQ(Glyph(0xDB),
            (std::array<std::uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Glyph(0xDC), (std::array<std::uint8_t, 8>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Glyph(0xDF), (std::array<std::uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_EQ(Glyph(0xDD)[3], 0xF0);
  EXPECT_EQ(Glyph(0xDE)[3], 0x0F);
  auto lit = [](int code) {
    int n = 0;
    for (const std::uint8_t row : Glyph(code)) n += __builtin_popcount(row);
    return n;
  };
  EXPECT_LT(lit(0xB0), lit(0xB1));
  EXPECT_LT(lit(0xB1), lit(0xB2));
}

// Line-drawing characters must meet their neighbours: a stroke that leaves a
// cell at one side lies where the matching stroke of the next cell enters.
struct Edges {
  std::uint8_t top, bottom;  // bits of the top and bottom rows
  std::uint8_t left, right;  // the leftmost and rightmost columns, top row as bit 7
};

Edges EdgesOf(int code) {
  const auto g = Glyph(code);
  Edges e{g[0], g[7], 0, 0};
  for (int row = 0; row < 8; ++row) {
    e.left = static_cast<std::uint8_t>(e.left | ((g[row] >> 7) & 1) << (7 - row));
    e.right = static_cast<std::uint8_t>(e.right | (g[row] & 1) << (7 - row));
  }
  return e;
}

TEST(Font, LineDrawingCharactersJoinTheirNeighbours) {
  constexpr std::uint8_t kNone = 0, kSingleV = 0x18, kDoubleV = 0x66;
  constexpr std::uint8_t kSingleH = 0x10, kDoubleH = 0x28;  // rows 3 and 2/4
  struct Case {
    int code;
    std::uint8_t top, bottom, left, right;
  };
  const Case cases[] = {
      {0xB3, kSingleV, kSingleV, kNone, kNone},        // │
      {0xC4, kNone, kNone, kSingleH, kSingleH},        // ─
      {0xC5, kSingleV, kSingleV, kSingleH, kSingleH},  // ┼
      {0xDA, kNone, kSingleV, kNone, kSingleH},        // ┌
      {0xD9, kSingleV, kNone, kSingleH, kNone},        // ┘
      {0xBA, kDoubleV, kDoubleV, kNone, kNone},        // ║
      {0xCD, kNone, kNone, kDoubleH, kDoubleH},        // ═
      {0xC9, kNone, kDoubleV, kNone, kDoubleH},        // ╔
      {0xBC, kDoubleV, kNone, kDoubleH, kNone},        // ╝
      {0xCE, kDoubleV, kDoubleV, kDoubleH, kDoubleH},  // ╬
      {0xC6, kSingleV, kSingleV, kNone, kDoubleH},     // ╞
      {0xB5, kSingleV, kSingleV, kDoubleH, kNone},     // ╡
      {0xD2, kNone, kDoubleV, kSingleH, kSingleH},     // ╥
      {0xCF, kSingleV, kNone, kDoubleH, kDoubleH},     // ╧
  };
  for (const Case& c : cases) {
    const Edges e = EdgesOf(c.code);
    EXPECT_EQ(e.top, c.top) << std::hex << c.code;
    EXPECT_EQ(e.bottom, c.bottom) << std::hex << c.code;
    EXPECT_EQ(e.left, c.left) << std::hex << c.code;
    EXPECT_EQ(e.right, c.right) << std::hex << c.code;
  }
}

TEST(Font, DoubleCornersLeaveTheirInsideOpen) {
  // ╬ is four corners: the centre of the cell, between the strokes, is empty.
  const auto g = Glyph(0xCE);
  EXPECT_EQ(g[3] & 0x18, 0);
  // ╦: the top stroke runs through, the lower one is broken by the legs.
  EXPECT_EQ(Glyph(0xCB)[2], 0xFF);
  EXPECT_EQ(Glyph(0xCB)[4] & 0x18, 0);
}

}  // namespace
