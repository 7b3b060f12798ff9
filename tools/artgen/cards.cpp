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
constexpr int kRankRight = 27;
constexpr int kSuitX = 29;
constexpr int kSuitY = 4;
constexpr int kSuitW = 25;
constexpr int kSuitH = 20;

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

// "10" in two figures is wider than the zone; it is drawn narrower, with
// the same stroke weights as the font's figures at this size.
void Ten(Canvas& c, int x, int y, const Ink& ink) {
  constexpr int kFlag = 3;
  constexpr int kStem = 6;
  constexpr int kGap = 2;
  constexpr int kZero = 14;
  constexpr int kSide = 5;
  constexpr int kHeight = 14;
  Fill(c, x, y + 2, x + kFlag - 1, y + 5, ink);
  Fill(c, x + kFlag, y, x + kFlag + kStem - 1, y + kHeight - 1, ink);
  const int z = x + kFlag + kStem + kGap;
  Fill(c, z + 2, y, z + kZero - 3, y + 1, ink);
  Fill(c, z + 2, y + kHeight - 2, z + kZero - 3, y + kHeight - 1, ink);
  Fill(c, z, y + 2, z + kSide - 1, y + kHeight - 3, ink);
  Fill(c, z + kZero - kSide, y + 2, z + kZero - 1, y + kHeight - 3, ink);
}

void Rank(Canvas& c, int rank, const Ink& ink) {
  const std::string name = kRankNames[static_cast<std::size_t>(rank)];
  constexpr int kInkColumns = 6;  // the font's letters and figures use columns 0-5
  constexpr int kTenWidth = 25;
  const int zone = kRankRight - kRankLeft + 1;
  if (name.size() == 1) {
    const int x = kRankLeft + (zone - kInkColumns * kRankSx) / 2;
    Glyph3x2(c, x, kRankTop, static_cast<unsigned char>(name[0]), 0, kInkColumns - 1, ink);
    return;
  }
  Ten(c, kRankLeft + (zone - kTenWidth) / 2, kRankTop, ink);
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
  // A band across the middle, and the word in bold letters of both colours.
  constexpr int kBandTop = 7;
  constexpr int kBandBottom = 20;
  Fill(c, 2, kBandTop, kCardWidth - 3, kBandBottom, Pick(cga, kYellow, 0));
  Fill(c, 2, kBandTop, kCardWidth - 3, kBandTop, Pick(cga, kRed, 0));
  Fill(c, 2, kBandBottom, kCardWidth - 3, kBandBottom, Pick(cga, kRed, 0));
  const std::string_view word = "JOKER";
  constexpr int kAdvance = 8;
  const int x0 = (kCardWidth - (static_cast<int>(word.size()) * kAdvance - 1)) / 2;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const std::uint8_t ink = Pick(cga, i % 2 == 0 ? kRed : kBlack, 1);
    BoldText(c, x0 + static_cast<int>(i) * kAdvance, kBandTop + 3, word.substr(i, 1), ink);
  }
  constexpr int kPipW = 9;
  constexpr int kPipH = 4;
  constexpr std::array<Suit, 4> kCorners = {Suit::kSpades, Suit::kHearts, Suit::kDiamonds,
                                            Suit::kClubs};
  constexpr std::array<std::array<int, 2>, 4> kAt = {
      {{3, 2}, {kCardWidth - 3 - kPipW, 2}, {3, 22}, {kCardWidth - 3 - kPipW, 22}}};
  for (std::size_t i = 0; i < kCorners.size(); ++i) {
    const std::uint8_t ink = cga ? 0 : (IsRed(kCorners[i]) ? kRed : kBlack);
    Shape(c, kAt[i][0], kAt[i][1], kPipW, kPipH, SuitRegion(kCorners[i]), ink);
  }
  return c;
}

Canvas Back(bool cga) {
  Canvas c(kCardWidth, kCardHeight);
  Blank(c, cga, Pick(cga, kWhite, 1));
  const Ink field = Pick(cga, kBlue, 0);
  const Ink lattice = Pick(cga, kLightBlue, 1);
  constexpr int kLeft = 3;
  constexpr int kTop = 2;
  constexpr int kRight = kCardWidth - 4;
  constexpr int kBottom = kCardHeight - 3;
  Fill(c, kLeft, kTop, kRight, kBottom, field);
  // Diamonds twice as wide as high, which the screen shows about square.
  constexpr int kPeriod = 12;
  for (int y = kTop + 1; y < kBottom; ++y) {
    for (int x = kLeft + 1; x < kRight; ++x) {
      const int a = x - kLeft + 2 * (y - kTop);
      const int b = x - kLeft - 2 * (y - kTop) + 8 * kPeriod;
      if (a % kPeriod == 0 || a % kPeriod == 1 || b % kPeriod == 0 || b % kPeriod == 1) {
        c.Set(x, y, lattice);
      }
    }
  }
  Frame(c, kLeft + 1, kTop + 1, kRight - 1, kBottom - 1, lattice);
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
