#include "tools/artgen/cards.h"

#include <array>
#include <string>

#include "tools/artgen/suits.h"

namespace artgen {
namespace {

constexpr int kRanks = 13;
constexpr std::array<const char*, kRanks> kRankNames = {"A", "2", "3",  "4", "5", "6", "7",
                                                        "8", "9", "10", "J", "Q", "K"};
// The rank is drawn three font pixels wide and two high, so that it looks
// like bold type on the tall pixels of the 640 x 200 screen.
constexpr int kRankSx = 3;
constexpr int kRankSy = 2;
constexpr int kRankTop = 7;
constexpr int kRankLeft = 2;  // the rank's zone, left of the suit
constexpr int kRankRight = 30;
constexpr int kSuitX = 32;
constexpr int kSuitY = 8;
constexpr int kSuitW = 22;
constexpr int kSuitH = 12;

std::uint8_t Pick(bool cga, std::uint8_t ega, std::uint8_t two_colour) {
  return cga ? two_colour : ega;
}

// The card's outline with cut corners, and its face.
void Blank(Canvas& c, bool cga, std::uint8_t face) {
  const std::uint8_t edge = Pick(cga, kBlack, kBlack);
  Fill(c, 0, 0, kCardWidth - 1, kCardHeight - 1, edge);
  Fill(c, 1, 1, kCardWidth - 2, kCardHeight - 2, face);
  for (const auto [x, y] : std::array<std::array<int, 2>, 4>{{{0, 0},
                                                              {kCardWidth - 1, 0},
                                                              {0, kCardHeight - 1},
                                                              {kCardWidth - 1, kCardHeight - 1}}}) {
    c.Set(x, y, FeltColour(cga));
  }
  for (const auto [x, y] : std::array<std::array<int, 2>, 4>{{{1, 1},
                                                              {kCardWidth - 2, 1},
                                                              {1, kCardHeight - 2},
                                                              {kCardWidth - 2, kCardHeight - 2}}}) {
    c.Set(x, y, edge);
  }
}

// A glyph's columns that hold ink, limited to [first, last].
void Glyph3x2(Canvas& c, int x, int y, unsigned char code, int first, int last, const Ink& ink) {
  const auto rows = Glyph(code);
  for (int row = 0; row < 8; ++row) {
    for (int col = first; col <= last; ++col) {
      if ((rows[static_cast<std::size_t>(row)] >> (7 - col) & 1) == 0) continue;
      const int px = x + (col - first) * kRankSx;
      const int py = y + row * kRankSy;
      Fill(c, px, py, px + kRankSx - 1, py + kRankSy - 1, ink);
    }
  }
}

void Rank(Canvas& c, int rank, const Ink& ink) {
  const std::string name = kRankNames[static_cast<std::size_t>(rank)];
  constexpr int kInkColumns = 6;  // the font's letters and digits use columns 0-5
  if (name.size() == 1) {
    const int width = kInkColumns * kRankSx;
    const int x = kRankLeft + (kRankRight - kRankLeft + 1 - width) / 2;
    Glyph3x2(c, x, kRankTop, static_cast<unsigned char>(name[0]), 0, kInkColumns - 1, ink);
    return;
  }
  // "10": a one without its foot (columns 1-3), close to the nought.
  constexpr int kGap = 2;
  Glyph3x2(c, kRankLeft, kRankTop, '1', 1, 3, ink);
  Glyph3x2(c, kRankLeft + 3 * kRankSx + kGap, kRankTop, '0', 0, kInkColumns - 1, ink);
}

// Red suits in two colours: the outline of the shape, two pixels wide across
// and one down, so they read apart from the solid black suits.
void SuitSymbol(Canvas& c, int x, int y, int w, int h, Suit suit, bool cga, const Ink& ink,
                const Ink& face) {
  const std::vector<bool> mask = ShapeMask(w, h, SuitRegion(suit));
  const auto in = [&](int px, int py) {
    return px >= 0 && py >= 0 && px < w && py < h && mask[static_cast<std::size_t>(py * w + px)];
  };
  const bool hollow = cga && IsRed(suit);
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      if (!in(px, py)) continue;
      const bool inner = in(px - 2, py) && in(px + 2, py) && in(px, py - 1) && in(px, py + 1) &&
                         in(px - 2, py - 1) && in(px + 2, py + 1) && in(px - 2, py + 1) &&
                         in(px + 2, py - 1);
      c.Set(x + px, y + py, hollow && inner ? face : ink);
    }
  }
}

Canvas Face(int value, bool cga) {
  Canvas c(kCardWidth, kCardHeight);
  const std::uint8_t face = Pick(cga, kWhite, 1);
  Blank(c, cga, face);
  const Suit suit = static_cast<Suit>((value - 1) / kRanks);
  const int rank = (value - 1) % kRanks;
  const std::uint8_t ink = cga ? 0 : (IsRed(suit) ? kRed : kBlack);
  if (!cga) {
    // A soft shadow along the lower and right edges of the face.
    Fill(c, 2, kCardHeight - 2, kCardWidth - 3, kCardHeight - 2, kLightGrey);
    Fill(c, kCardWidth - 2, 2, kCardWidth - 2, kCardHeight - 3, kLightGrey);
  }
  Rank(c, rank, ink);
  SuitSymbol(c, kSuitX, kSuitY, kSuitW, kSuitH, suit, cga, ink, face);
  return c;
}

Canvas Joker(bool cga) {
  Canvas c(kCardWidth, kCardHeight);
  const std::uint8_t face = Pick(cga, kWhite, 1);
  Blank(c, cga, face);
  constexpr std::array<std::uint8_t, 5> kLetterColours = {kRed, kBlue, kGreen, kMagenta, kBrown};
  const std::string_view word = "JOKER";
  const int x0 = (kCardWidth - (static_cast<int>(word.size()) * 8 - 2)) / 2;
  for (std::size_t i = 0; i < word.size(); ++i) {
    Text(c, x0 + static_cast<int>(i) * 8, 7, word.substr(i, 1), Pick(cga, kLetterColours[i], 0), 1,
         2);
  }
  constexpr int kStarW = 9;
  constexpr int kStarH = 5;
  for (const auto [x, y] : std::array<std::array<int, 2>, 4>{
           {{3, 2}, {kCardWidth - 3 - kStarW, 2}, {3, 21}, {kCardWidth - 3 - kStarW, 21}}}) {
    Shape(c, x, y, kStarW, kStarH, StarRegion(), Pick(cga, kYellow, 0));
  }
  return c;
}

Canvas Back(bool cga) {
  Canvas c(kCardWidth, kCardHeight);
  Blank(c, cga, Pick(cga, kWhite, 1));
  const Ink field = Pick(cga, kBlue, 0);
  const Ink lattice = Pick(cga, kLightBlue, 1);
  Fill(c, 3, 2, kCardWidth - 4, kCardHeight - 3, field);
  for (int y = 3; y <= kCardHeight - 4; ++y) {
    for (int x = 4; x <= kCardWidth - 5; ++x) {
      if ((x + 2 * y) % 8 == 0 || (x - 2 * y + 64) % 8 == 0) c.Set(x, y, lattice);
    }
  }
  return c;
}

}  // namespace

std::uint8_t FeltColour(bool cga) { return cga ? 0 : kGreen; }

Canvas Card(int value, bool cga) {
  if (value == kJoker) return Joker(cga);
  if (value == kCardBack) return Back(cga);
  return Face(value, cga);
}

std::vector<Canvas> AllCards(bool cga) {
  std::vector<Canvas> cards;
  for (int value = 1; value <= kCardBack; ++value) cards.push_back(Card(value, cga));
  return cards;
}

}  // namespace artgen
