#include "tools/slib/lzhufencode.h"

#include <algorithm>
#include <array>

namespace slib {
namespace {

constexpr unsigned kHashBits = 15;
constexpr std::size_t kChainLimit = 256;
constexpr std::int32_t kNone = -1;

struct PositionCodes {
  std::array<std::uint8_t, 64> code{};
  std::array<std::uint8_t, 64> length{};
};

// The inverse of the expander's table: the first byte of each upper value's
// range, cut to its code length.
PositionCodes MakePositionCodes() {
  PositionCodes codes;
  for (int b = 255; b >= 0; --b) {
    const engine::LzPositionCode entry = engine::kLzPositionCodes[b];
    codes.code[entry.upper] = static_cast<std::uint8_t>(b >> (8 - entry.length));
    codes.length[entry.upper] = entry.length;
  }
  return codes;
}

// Greedy matching with one step of lookahead over the ring's history and
// the data, through hash chains of 3-byte keys.
class Matcher {
 public:
  explicit Matcher(std::span<const std::uint8_t> data) : head_(std::size_t{1} << kHashBits, kNone) {
    const auto history = engine::LzhufHistory();
    window_.assign(history.begin(), history.end());
    window_.insert(window_.end(), data.begin(), data.end());
    prev_.assign(window_.size(), kNone);
  }

  void Run(LzhufWriter& writer) {
    for (std::size_t pos = 0; pos < engine::kLzRingSize; ++pos) Insert(pos);
    std::size_t pos = engine::kLzRingSize;
    while (pos < window_.size()) {
      auto [length, distance] = LongestMatch(pos);
      if (length > engine::kLzThreshold && pos + 1 < window_.size() &&
          LongestMatch(pos + 1).first > length) {
        length = 0;
      }
      if (length > engine::kLzThreshold) {
        writer.Match(static_cast<unsigned>(length), static_cast<unsigned>(distance - 1));
      } else {
        length = 1;
        writer.Literal(window_[pos]);
      }
      for (std::size_t k = 0; k < length; ++k) Insert(pos + k);
      pos += length;
    }
  }

 private:
  std::uint32_t Hash(std::size_t pos) const {
    const std::uint32_t key =
        std::uint32_t{window_[pos]} << 16 | std::uint32_t{window_[pos + 1]} << 8 | window_[pos + 2];
    return (key * 2654435761u) >> (32 - kHashBits);
  }

  void Insert(std::size_t pos) {
    if (pos + 2 >= window_.size()) return;
    const std::uint32_t h = Hash(pos);
    prev_[pos] = head_[h];
    head_[h] = static_cast<std::int32_t>(pos);
  }

  // Length and distance (1 to 4096) of the longest match at `pos`; the
  // match may run into the bytes it produces.
  std::pair<std::size_t, std::size_t> LongestMatch(std::size_t pos) const {
    const std::size_t limit = std::min<std::size_t>(engine::kLzMaxMatch, window_.size() - pos);
    if (limit <= engine::kLzThreshold) return {0, 0};
    std::size_t best = 0;
    std::size_t best_distance = 0;
    std::size_t chain = 0;
    for (std::int32_t c = head_[Hash(pos)]; c != kNone && chain < kChainLimit;
         c = prev_[c], ++chain) {
      const auto cand = static_cast<std::size_t>(c);
      const std::size_t distance = pos - cand;
      if (distance > engine::kLzRingSize) break;
      std::size_t n = 0;
      while (n < limit && window_[cand + n] == window_[pos + n]) ++n;
      if (n > best) {
        best = n;
        best_distance = distance;
        if (n == limit) break;
      }
    }
    return {best, best_distance};
  }

  std::vector<std::uint8_t> window_;  // the ring's history, then the data
  std::vector<std::int32_t> head_;
  std::vector<std::int32_t> prev_;
};

}  // namespace

LzhufWriter::LzhufWriter() { engine::LzhufStartTree(tree_); }

void LzhufWriter::Literal(std::uint8_t byte) {
  PutSymbol(byte);
  ++stats_.literals;
}

void LzhufWriter::Match(unsigned length, unsigned position) {
  static const PositionCodes codes = MakePositionCodes();
  PutSymbol(static_cast<std::uint16_t>(engine::kLzMatchBase + length));
  const unsigned upper = position >> 6;
  PutBits(codes.code[upper], codes.length[upper]);
  PutBits(position & 0x3F, 6);
  ++stats_.matches;
}

// The path from the root to the symbol's leaf, as the expander walks it.
void LzhufWriter::PutSymbol(std::uint16_t symbol) {
  std::array<std::uint8_t, engine::kLzNodes> path{};
  unsigned depth = 0;
  for (unsigned node = tree_.prnt[symbol + engine::kLzNodes]; node != engine::kLzRoot;
       node = tree_.prnt[node]) {
    path[depth++] = static_cast<std::uint8_t>(node - tree_.son[tree_.prnt[node]]);
  }
  stats_.longest_code = std::max(stats_.longest_code, depth);
  while (depth > 0) PutBits(path[--depth], 1);
  engine::LzhufUpdate(tree_, symbol);
}

// Most significant bit first.
void LzhufWriter::PutBits(std::uint32_t bits, unsigned count) {
  for (unsigned i = count; i-- > 0;) {
    acc_ = static_cast<std::uint8_t>(acc_ << 1 | ((bits >> i) & 1));
    if (++count_ == 8) {
      out_.push_back(acc_);
      acc_ = 0;
      count_ = 0;
    }
  }
}

// The last byte is filled with zero bits, which the expander also reads past the end.
std::vector<std::uint8_t> LzhufWriter::Finish() {
  if (count_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_ << (8 - count_)));
  acc_ = 0;
  count_ = 0;
  return std::move(out_);
}

std::vector<std::uint8_t> LzhufEncode(std::span<const std::uint8_t> data, EncodeStats* stats) {
  LzhufWriter writer;
  Matcher(data).Run(writer);
  if (stats != nullptr) *stats = writer.stats();
  return writer.Finish();
}

}  // namespace slib
