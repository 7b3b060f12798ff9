#include "game/hands.h"

#include <algorithm>

#include "engine/sound.h"
#include "game/screenservices.h"

namespace game {

namespace {

constexpr int kPitSize = 5;
constexpr std::uint16_t kJokerRank = 100;  // pairs with nothing, follows nothing
constexpr int kScoreDigits = 5;
constexpr int kScoreLeft = 493;
constexpr int kScoreTop = 94;
constexpr int kDigitPitch = 12;
constexpr int kHandNameLeft = 474;
constexpr int kHandNameTop = 132;

HandsState g_hands;

struct Line {
  std::array<CardRecord, kPitSize> cells{};
  bool applies = false;
};

std::uint16_t Suit(std::uint16_t value) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(value - 1) / kRanksPerSuit);
}

// The row, the column and the two diagonals through a pit cell, in that order.
std::array<Line, 4> LinesThrough(int column, int row) {
  std::array<Line, 4> lines{};
  const int card_row = (row - kPitTop) / kRowsPerCard;
  for (int i = 0; i < kPitSize; ++i) {
    const auto down = static_cast<std::int8_t>(kPitTop + kRowsPerCard * i);
    const auto up = static_cast<std::int8_t>(kPitBottom - kRowsPerCard * i);
    const auto across = static_cast<std::int8_t>(kPitLeft + i);
    lines[0].cells[i] = {across, static_cast<std::int8_t>(row), kNoCard};
    lines[1].cells[i] = {static_cast<std::int8_t>(column), down, kNoCard};
    lines[2].cells[i] = {across, down, kNoCard};
    lines[3].cells[i] = {across, up, kNoCard};
  }
  lines[0].applies = true;
  lines[1].applies = true;
  lines[2].applies = column - kPitLeft == card_row;
  lines[3].applies = column - kPitLeft == kPitSize - 1 - card_row;
  return lines;
}

int ClassifyLine(const Line& line) {
  if (!line.applies) return kNoHand;
  for (int i = 0; i < kPitSize; ++i) {
    const CardRecord& cell = line.cells[i];
    g_hands.hand[i] = CardValue(Cell(cell.column, cell.row));
    if (g_hands.hand[i] == kNoCard) return kNoHand;
  }
  return ClassifyHand();
}

}  // namespace

HandsState& Hands() { return g_hands; }
void ResetHands() { g_hands = {}; }

int FindHands(const CardRecord& record) {
  if (!InPit(record.column) || record.row < kPitTop) return 0;
  const std::array<Line, 4> lines = LinesThrough(record.column, record.row);
  std::array<int, 4> classes{};
  for (std::size_t i = 0; i < lines.size(); ++i) classes[i] = ClassifyLine(lines[i]);
  if (std::all_of(classes.begin(), classes.end(), [](int c) { return c == kNoHand; })) return 0;

  engine::SD_PlaySound(kClearSound);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (classes[i] == kNoHand) continue;
    for (const CardRecord& cell : lines[i].cells) RemoveCard(cell);
  }
  for (int c : classes) g_hands.Score += kHandPoints[c];
  g_hands.LastHand = static_cast<std::uint16_t>(*std::max_element(classes.begin(), classes.end()));
  g_hands.Score = std::min(g_hands.Score, kMaxScore);
  ShowScore();
  return 1;
}

int ClassifyHand() {
  Hand& h = g_hands.hand;
  bool flush = Suit(h[0]) == Suit(h[1]) && Suit(h[2]) == Suit(h[3]) && Suit(h[0]) == Suit(h[4]) &&
               Suit(h[0]) == Suit(h[2]);
  if (h[0] > kLastCard) flush = false;

  for (std::uint16_t& v : h) {
    if (v > kRanksPerSuit && v <= kLastCard) {
      while (v > kRanksPerSuit) v = static_cast<std::uint16_t>(v - kRanksPerSuit);
    }
  }
  for (std::uint16_t& v : h) {
    if (v > kLastCard) v = kJokerRank;
  }
  std::sort(h.begin(), h.end());

  int runs = 0;
  for (int i = 0; i + 1 < kPitSize; ++i) {
    if (h[i] + 1 == h[i + 1]) ++runs;
  }
  const bool straight = runs == 4;
  const bool ten_to_ace = runs == 3 && h[0] == kAce && h[1] == 10;

  if (ten_to_ace && flush) return kRoyalFlush;
  if (straight && flush) return kStraightFlush;
  if (flush) return kFlush;
  if (ten_to_ace || straight) return kStraight;

  auto same = [&](int i) { return h[i] == h[i + 1] && h[i] != kJokerRank; };
  const bool e01 = same(0), e12 = same(1), e23 = same(2), e34 = same(3);
  if ((e01 && e12 && e23) || (e12 && e23 && e34)) return kFourOfAKind;
  if ((e01 && e12 && e34) || (e01 && e23 && e34)) return kFullHouse;
  if ((e01 && e12) || (e12 && e23) || (e23 && e34)) return kThreeOfAKind;
  if ((e01 && e23) || (e01 && e34) || (e12 && e34)) return kTwoPair;
  return kNoHand;
}

void SettleBoard() {
  for (int row = kFineRows - 1; row >= 0; --row) {
    for (int column = kPitLeft; column <= kPitRight; ++column) {
      const CardWord card = Cell(column, row);
      if (card == kNoCard || IsFixed(card) || row >= kPitBottom) continue;
      if (Cell(column, row + kRowsPerCard) != kNoCard) continue;
      int target = row + kRowsPerCard;
      while (target < kFineRows - 1 && Cell(column, target) == kNoCard) target += kRowsPerCard;
      const auto c = static_cast<std::int8_t>(column);
      RemoveCard({c, static_cast<std::int8_t>(row), card});
      PlaceCard({c, static_cast<std::int8_t>(target - kRowsPerCard), card});
    }
  }
}

void ShowScore() {
  std::int32_t power = 10000;
  for (int k = 0; k < kScoreDigits; ++k) {
    const int digit = static_cast<int>(g_hands.Score / power % 10);
    Screens()->PutPicture(kFirstDigitPicture + digit, kScoreLeft + kDigitPitch * k, kScoreTop);
    power /= 10;
  }
  if (g_hands.LastHand != g_hands.ShownHand) {
    g_hands.ShownHand = g_hands.LastHand;
    Screens()->PutPicture(kFirstHandNamePicture + g_hands.LastHand, kHandNameLeft, kHandNameTop);
  }
}

}  // namespace game
