#include "engine/lzhuf.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr std::uint16_t kSentinel = 0xFFFF;
constexpr std::uint32_t kHookStep = 1024;
// Matches from at least this far back are copied in whole blocks of this size.
constexpr std::size_t kCopyBlock = 32;
static_assert(kCopyBlock >= kLzMaxMatch);

// The last node after `from` whose count is below `k`, given that the
// count at `from` is. Counts never decrease along the nodes and the
// sentinel ends them, so a galloping search finds what a step-by-step walk
// would, without crossing long runs of equal counts one by one.
unsigned LastBelow(const std::array<std::uint16_t, kLzNodes + 1>& freq, unsigned from,
                   std::uint16_t k) {
  if (freq[from + 1] >= k) return from;  // the usual case
#if defined(__SSE2__)
  // Eight counts at a time, compared as signed numbers once their top bits are
  // flipped: the first not below k ends the search. The galloping search
  // covers the last few nodes, and all of them without SSE2.
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i limit = _mm_xor_si128(_mm_set1_epi16(static_cast<short>(k - 1)), bias);
  for (unsigned at = from + 1; at + 8 <= freq.size(); at += 8) {
    const __m128i counts =
        _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(freq.data() + at)), bias);
    const auto above = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi16(counts, limit)));
    if (above != 0) return at + static_cast<unsigned>(std::countr_zero(above)) / 2 - 1;
  }
#endif
  unsigned lo = from + 1;
  unsigned hi = from + 2;
  unsigned step = 1;
  while (freq[hi] < k) {
    lo = hi;
    step *= 2;
    hi = std::min<unsigned>(lo + step, kLzNodes);
  }
  while (hi - lo > 1) {
    const unsigned mid = (lo + hi) / 2;
    if (freq[mid] < k) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

void Reconstruct(LzhufTree& t) {
  // Collect the leaves in order, halving their counts.
  unsigned j = 0;
  for (unsigned i = 0; i < kLzNodes; ++i) {
    if (t.son[i] >= kLzNodes) {
      t.freq[j] = static_cast<std::uint16_t>((t.freq[i] + 1u) / 2);
      t.son[j] = t.son[i];
      ++j;
    }
  }
  // Join them again, each new node inserted where its count belongs.
  for (unsigned i = 0, n = kLzSymbols; n < kLzNodes; i += 2, ++n) {
    const auto f = static_cast<std::uint16_t>(t.freq[i] + t.freq[i + 1]);
    unsigned k = n - 1;
    while (f < t.freq[k]) --k;
    ++k;
    std::copy_backward(t.freq.begin() + k, t.freq.begin() + n, t.freq.begin() + n + 1);
    std::copy_backward(t.son.begin() + k, t.son.begin() + n, t.son.begin() + n + 1);
    t.freq[k] = f;
    t.son[k] = static_cast<std::uint16_t>(i);
  }
  for (unsigned i = 0; i < kLzNodes; ++i) {
    const unsigned k = t.son[i];
    t.prnt[k] = static_cast<std::uint16_t>(i);
    if (k < kLzNodes) t.prnt[k + 1] = static_cast<std::uint16_t>(i);
  }
}

// Input bits, most significant first, then zero bits for ever. `buf` holds
// `count` valid bits at its top.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> input) : bytes_(input.size() + 8, 0) {
    std::copy(input.begin(), input.end(), bytes_.begin());
  }

  // At least 56 valid bits afterwards.
  void Refill() {
    const unsigned whole = (63 - count_) >> 3;
    if (bytes_.size() - pos_ >= 8) {
      std::uint64_t word = 0;
      for (int i = 0; i < 8; ++i) word = word << 8 | bytes_[pos_ + i];
      // Bits below the new count come from the next byte and are read again
      // at the same place by the next refill.
      buf_ |= word >> count_;
      pos_ += whole;
    }
    count_ += whole << 3;
  }

  // The next 32 bits or more, at the top, without taking them.
  std::uint64_t Peek() {
    if (count_ < 32) Refill();
    return buf_;
  }
  void Skip(unsigned n) {
    buf_ <<= n;
    count_ -= n;
  }

  // n from 1 to 32.
  std::uint32_t Bits(unsigned n) {
    if (count_ < n) Refill();
    const auto bits = static_cast<std::uint32_t>(buf_ >> (64 - n));
    buf_ <<= n;
    count_ -= n;
    return bits;
  }

 private:
  std::vector<std::uint8_t> bytes_;  // the input and 8 zero bytes
  std::size_t pos_ = 0;
  std::uint64_t buf_ = 0;
  unsigned count_ = 0;
};

// The first levels of the walk down the tree, looked up by the next bits:
// where those bits lead, or the leaf they reach sooner. It holds while no
// position it read a son from changes its son.
class Shortcuts {
 public:
  static constexpr unsigned kBits = 3;

  struct Step {
    std::uint16_t node = 0;
    std::uint8_t length = 0;
  };

  Step Lookup(const LzhufTree& t, std::uint64_t code) {
    if (stale_) Build(t);
    return steps_[code >> (64 - kBits)];
  }
  void Swapped(unsigned a, unsigned b) {
    if (read_[a] || read_[b]) stale_ = true;
  }
  void Invalidate() { stale_ = true; }

 private:
  void Build(const LzhufTree& t) {
    read_.fill(false);
    read_[kLzRoot] = true;
    for (unsigned prefix = 0; prefix < steps_.size(); ++prefix) {
      unsigned node = t.son[kLzRoot];
      unsigned length = 0;
      while (node < kLzNodes && length < kBits) {
        const unsigned child = node + ((prefix >> (kBits - 1 - length)) & 1);
        read_[child] = true;
        node = t.son[child];
        ++length;
      }
      steps_[prefix] = {static_cast<std::uint16_t>(node), static_cast<std::uint8_t>(length)};
    }
    stale_ = false;
  }

  std::array<Step, 1u << kBits> steps_{};
  std::array<bool, kLzNodes> read_{};
  bool stale_ = true;
};

// No code is longer than 32 bits: a leaf at depth d needs a root count of at
// least the (d + 2)th Fibonacci number, and the root count stays at most 2^15.
std::uint16_t DecodeSymbol(const LzhufTree& t, Shortcuts& shortcuts, BitReader& bits) {
  std::uint64_t code = bits.Peek();
  const Shortcuts::Step first = shortcuts.Lookup(t, code);
  unsigned length = first.length;
  unsigned node = first.node;
  code <<= length;
  while (node < kLzNodes) {
    node = t.son[node + static_cast<unsigned>(code >> 63)];
    code <<= 1;
    ++length;
  }
  bits.Skip(length);
  return static_cast<std::uint16_t>(node - kLzNodes);
}

std::uint32_t DecodePosition(BitReader& bits) {
  const std::uint32_t first = bits.Bits(8);
  const LzPositionCode code = kLzPositionCodes[first];
  const std::uint32_t rest = bits.Bits(code.length - 2u);
  const std::uint32_t lower = (first << (code.length - 2u) | rest) & 0x3F;
  return std::uint32_t{code.upper} << 6 | lower;
}

}  // namespace

void LzhufStartTree(LzhufTree& t) {
  for (unsigned i = 0; i < kLzSymbols; ++i) {
    t.freq[i] = 1;
    t.son[i] = static_cast<std::uint16_t>(i + kLzNodes);
    t.prnt[i + kLzNodes] = static_cast<std::uint16_t>(i);
  }
  for (unsigned i = 0, j = kLzSymbols; j <= kLzRoot; i += 2, ++j) {
    t.freq[j] = static_cast<std::uint16_t>(t.freq[i] + t.freq[i + 1]);
    t.son[j] = static_cast<std::uint16_t>(i);
    t.prnt[i] = t.prnt[i + 1] = static_cast<std::uint16_t>(j);
  }
  t.freq[kLzNodes] = kSentinel;
  t.prnt[kLzRoot] = 0;
}

namespace {

// The update, telling `swapped` the two positions of each exchange.
template <typename Swapped>
void Update(LzhufTree& t, std::uint16_t symbol, Swapped swapped) {
  if (t.freq[kLzRoot] == kLzMaxFreq) Reconstruct(t);
  unsigned node = t.prnt[symbol + kLzNodes];
  do {
    const auto k = ++t.freq[node];
    if (k > t.freq[node + 1]) {
      // Move the node past the others of its old count, swapping subtrees.
      const unsigned l = LastBelow(t.freq, node + 1, k);
      t.freq[node] = t.freq[l];
      t.freq[l] = k;
      const unsigned i = t.son[node];
      t.prnt[i] = static_cast<std::uint16_t>(l);
      if (i < kLzNodes) t.prnt[i + 1] = static_cast<std::uint16_t>(l);
      const unsigned j = t.son[l];
      t.son[l] = static_cast<std::uint16_t>(i);
      t.prnt[j] = static_cast<std::uint16_t>(node);
      if (j < kLzNodes) t.prnt[j + 1] = static_cast<std::uint16_t>(node);
      t.son[node] = static_cast<std::uint16_t>(j);
      swapped(node, l);
      node = l;
    }
    node = t.prnt[node];
  } while (node != 0);
}

}  // namespace

void LzhufUpdate(LzhufTree& t, std::uint16_t symbol) {
  Update(t, symbol, [](unsigned, unsigned) {});
}

std::array<std::uint8_t, kLzRingSize> LzhufHistory() {
  std::array<std::uint8_t, kLzRingSize> history{};
  std::fill(history.begin() + kLzMaxMatch, history.end(), ' ');
  return history;
}

void LzhufDecode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                 std::uint32_t expanded_size, ExpandHook hook) {
  LzhufTree tree;
  LzhufStartTree(tree);
  BitReader bits(input);
  Shortcuts shortcuts;
  const auto history = LzhufHistory();

  // The ring is never kept: a match is a plain backward reference into the
  // output, or into the history for the first 4096 bytes.
  std::uint8_t* const w = output.data();
  const std::size_t end = output.size();
  std::size_t at = 0;
  std::uint32_t threshold = 0;

  while (at < end) {
    const std::uint16_t c = DecodeSymbol(tree, shortcuts, bits);
    if (tree.freq[kLzRoot] == kLzMaxFreq) shortcuts.Invalidate();  // rebuilt whole
    Update(tree, c, [&shortcuts](unsigned a, unsigned b) { shortcuts.Swapped(a, b); });
    if (c < 256) {
      w[at++] = static_cast<std::uint8_t>(c);
    } else {
      const std::size_t distance = DecodePosition(bits) + 1;
      const std::size_t length = std::min<std::size_t>(c - kLzMatchBase, end - at);
      if (distance > at) {
        for (std::size_t k = 0; k < length; ++k, ++at) {
          w[at] = at >= distance ? w[at - distance] : history[kLzRingSize + at - distance];
        }
      } else if (distance >= kCopyBlock && end - at >= kCopyBlock) {
        // Source and target lie apart: one block, its bytes past the match
        // written again later.
        std::memcpy(w + at, w + at - distance, kCopyBlock);
        at += length;
      } else if (distance == 1) {
        std::memset(w + at, w[at - 1], length);
        at += length;
      } else {
        // The match overlaps its own output, repeating its first `distance`
        // bytes: each copy doubles the repeated stretch it reads from.
        for (std::size_t done = 0; done < length;) {
          const std::size_t n = std::min(done + distance, length - done);
          std::memcpy(w + at + done, w + at - distance, n);
          done += n;
        }
        at += length;
      }
    }
    if (hook != nullptr && at > threshold) {
      hook(expanded_size, static_cast<std::uint32_t>(at));
      threshold += kHookStep;
    }
  }
}

}  // namespace engine
