#include "engine/lzhuf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr std::uint16_t kSentinel = 0xFFFF;
constexpr std::uint32_t kHookStep = 1024;
// Matches from at least 8 back are copied in whole blocks of this size.
constexpr std::size_t kCopyBlock = 32;
static_assert(kCopyBlock >= kLzMaxMatch);
// Counts the swap-target search compares at once, and how far past the
// root it can read.
constexpr unsigned kSearchWidth = 32;
constexpr unsigned kSearchReach = 8 + kSearchWidth;
// The search looks near first while more than 18 in 100 symbols swap with
// the very next node, measured over stretches of 512 symbols: below that the
// branches are too often mistaken.
constexpr unsigned kSearchReview = 512;
constexpr unsigned kAdjacentSwaps = kSearchReview * 18 / 100;

// The expander's own copy of the tree, the same tree laid out for speed. The
// leaf of symbol c is kLzNodes + 2c, so prnt[leaf + 1] is a spare and the
// parents of a node's two children are written alike, leaf or not. The
// counts go on as sentinels as far as the search reads past the root.
struct ExpandTree {
  static constexpr unsigned kLeafStep = 2;
  std::array<std::uint16_t, kLzNodes + kSearchReach> freq{};
  std::array<std::uint16_t, kLzNodes> son{};
  std::array<std::uint16_t, kLzNodes + kLeafStep * kLzSymbols> prnt{};
};

template <typename Tree>
constexpr unsigned LeafStep() {
  if constexpr (requires { Tree::kLeafStep; }) {
    return Tree::kLeafStep;
  } else {
    return 1;
  }
}

// The last node after `from` whose count is below `k`, given that the
// count at `from` is. Counts never decrease along the nodes and the
// sentinel ends them, so a galloping search finds what a step-by-step walk
// would, without crossing long runs of equal counts one by one.
//
// With `kNearFirst`, the next node and then the next eight are looked at
// first, which pays where those branches are foreseeable; without, blocks of
// thirty-two from the start, with one branch each.
template <bool kNearFirst, std::size_t N>
[[gnu::always_inline]] inline unsigned LastBelow(const std::array<std::uint16_t, N>& freq,
                                                 unsigned from, std::uint16_t k) {
#if defined(__SSE2__)
  if constexpr (N >= kLzNodes + kSearchReach) {
    // Counts compared as signed numbers once their top bits are flipped; the
    // sentinels after the root keep every load inside the counts.
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i limit = _mm_xor_si128(_mm_set1_epi16(static_cast<short>(k - 1)), bias);
    const auto not_below = [&](unsigned at) {
      const __m128i counts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(freq.data() + at));
      return _mm_cmpgt_epi16(_mm_xor_si128(counts, bias), limit);
    };
    unsigned at = from + 1;
    if constexpr (kNearFirst) {
      if (freq[from + 1] >= k) return from;
      // Two bits for each of the eight counts.
      const auto near = static_cast<unsigned>(_mm_movemask_epi8(not_below(from + 1)));
      if (near != 0) return from + static_cast<unsigned>(std::countr_zero(near)) / 2;
      at = from + 9;
    }
    for (;; at += kSearchWidth) {
      const auto low = static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_packs_epi16(not_below(at), not_below(at + 8))));
      const auto high = static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_packs_epi16(not_below(at + 16), not_below(at + 24))));
      const std::uint32_t block = low | high << 16;
      if (block != 0) return at + static_cast<unsigned>(std::countr_zero(block)) - 1;
    }
  }
#endif
  if (freq[from + 1] >= k) return from;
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

template <typename Tree>
constexpr void StartTree(Tree& t) {
  constexpr unsigned kStep = LeafStep<Tree>();
  for (unsigned i = 0; i < kLzSymbols; ++i) {
    const unsigned leaf = kLzNodes + kStep * i;
    t.freq[i] = 1;
    t.son[i] = static_cast<std::uint16_t>(leaf);
    t.prnt[leaf] = static_cast<std::uint16_t>(i);
  }
  for (unsigned i = 0, j = kLzSymbols; j <= kLzRoot; i += 2, ++j) {
    t.freq[j] = static_cast<std::uint16_t>(t.freq[i] + t.freq[i + 1]);
    t.son[j] = static_cast<std::uint16_t>(i);
    t.prnt[i] = t.prnt[i + 1] = static_cast<std::uint16_t>(j);
  }
  std::fill(t.freq.begin() + kLzNodes, t.freq.end(), kSentinel);
  t.prnt[kLzRoot] = 0;
}

// Sets the parent of the node or leaf `child` names, and of its sibling.
template <typename Tree>
void SetParent(Tree& t, unsigned child, unsigned parent) {
  t.prnt[child] = static_cast<std::uint16_t>(parent);
  if (LeafStep<Tree>() == 2 || child < kLzNodes)
    t.prnt[child + 1] = static_cast<std::uint16_t>(parent);
}

template <typename Tree>
void Reconstruct(Tree& t) {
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
  for (unsigned i = 0; i < kLzNodes; ++i) SetParent(t, t.son[i], i);
}

// The update from the leaf at `node` up, telling `swapped` the two
// positions of each exchange. The tree must not be full.
template <bool kNearFirst, typename Tree, typename Swapped>
void CountUp(Tree& t, unsigned node, Swapped swapped) {
  do {
    const auto k = ++t.freq[node];
    if (k > t.freq[node + 1]) {
      // Move the node past the others of its old count, swapping subtrees.
      const unsigned l = LastBelow<kNearFirst>(t.freq, node + 1, k);
      t.freq[node] = t.freq[l];
      t.freq[l] = k;
      const unsigned i = t.son[node];
      SetParent(t, i, l);
      const unsigned j = t.son[l];
      t.son[l] = static_cast<std::uint16_t>(i);
      SetParent(t, j, node);
      t.son[node] = static_cast<std::uint16_t>(j);
      swapped(node, l);
      node = l;
    }
    node = t.prnt[node];
  } while (node != 0);
}

template <typename Tree>
void Update(Tree& t, std::uint16_t symbol) {
  if (t.freq[kLzRoot] == kLzMaxFreq) Reconstruct(t);
  CountUp<true>(t, t.prnt[kLzNodes + LeafStep<Tree>() * symbol], [](unsigned, unsigned) {});
}

// Input bits, most significant first, then zero bits for ever. `buf` holds
// `count` valid bits at its top. Reads the input where it lies; its last
// bytes are copied once, ahead of zeros, so that no read passes its end.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> input)
      : data_(input.data()),
        direct_end_(input.size() >= 8 ? input.size() - 7 : 0),
        tail_start_(input.size() >= 8 ? input.size() - 8 : 0) {
    std::copy(input.begin() + static_cast<std::ptrdiff_t>(tail_start_), input.end(), tail_.begin());
  }

  // At least 56 valid bits afterwards.
  void Refill() {
    std::uint64_t word;
    if (pos_ < direct_end_) [[likely]] {
      std::memcpy(&word, data_ + pos_, sizeof word);
    } else {
      // Past its end the input reads as zeros, as the tail holds them from
      // kTail - 8 on.
      const std::size_t at = std::min<std::size_t>(pos_ - tail_start_, kTail - 8);
      std::memcpy(&word, tail_.data() + at, sizeof word);
    }
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    // Bits below the new count come from the next byte and are read again
    // at the same place by the next refill.
    buf_ |= word >> count_;
    pos_ += (63 - count_) >> 3;
    count_ |= 56;
  }

  std::uint64_t Bits() const { return buf_; }
  void Skip(unsigned n) {
    buf_ <<= n;
    count_ -= n;
  }

 private:
  static constexpr std::size_t kTail = 24;
  const std::uint8_t* data_;
  std::size_t direct_end_;  // 8 bytes from each position before it are the input's
  std::size_t tail_start_;
  std::array<std::uint8_t, kTail> tail_{};  // the last 8 bytes or fewer, then zeros
  std::size_t pos_ = 0;
  std::uint64_t buf_ = 0;
  unsigned count_ = 0;
};

// The first levels of the walk down the tree, looked up by the next bits:
// where those bits lead, or the leaf they reach sooner, and the position
// they last read. It holds while no position it read a son from changes its
// son.
class Shortcuts {
 public:
  static constexpr unsigned kBits = 3;

  struct Step {
    std::uint16_t node = 0;
    std::uint16_t position = 0;
    std::uint8_t length = 0;
  };

  Step Lookup(const ExpandTree& t, std::uint64_t code) {
    if (stale_) Build(t);
    return steps_[code >> (64 - kBits)];
  }
  void Swapped(unsigned a, unsigned b) {
    if (read_[a] || read_[b]) stale_ = true;
  }
  void Invalidate() { stale_ = true; }

 private:
  void Build(const ExpandTree& t) {
    read_.fill(false);
    read_[kLzRoot] = true;
    for (unsigned prefix = 0; prefix < steps_.size(); ++prefix) {
      unsigned node = t.son[kLzRoot];
      unsigned position = kLzRoot;
      unsigned length = 0;
      while (node < kLzNodes && length < kBits) {
        position = node + ((prefix >> (kBits - 1 - length)) & 1);
        read_[position] = true;
        node = t.son[position];
        ++length;
      }
      steps_[prefix] = {static_cast<std::uint16_t>(node), static_cast<std::uint16_t>(position),
                        static_cast<std::uint8_t>(length)};
    }
    stale_ = false;
  }

  std::array<Step, 1u << kBits> steps_{};
  std::array<bool, kLzNodes> read_{};
  bool stale_ = true;
};

// A whole block of a match from `distance` back, its bytes past the match
// written again later. Pieces no longer than the distance, copied in order,
// each read only bytes already written, as the match defines them.
template <std::size_t kPiece>
void CopyBlock(std::uint8_t* to, std::size_t distance) {
  for (std::size_t n = 0; n < kCopyBlock; n += kPiece) {
    std::memcpy(to + n, to + n - distance, kPiece);
  }
}

// The leaf's position spares the update looking it up, a load that would
// wait for the whole walk.
struct Decoded {
  unsigned symbol;
  unsigned length;
  unsigned position;
};

// No code is longer than 32 bits: a leaf at depth d needs a root count of at
// least the (d + 2)th Fibonacci number, and the root count stays at most 2^15.
Decoded DecodeSymbol(const ExpandTree& t, Shortcuts& shortcuts, std::uint64_t code) {
  const Shortcuts::Step first = shortcuts.Lookup(t, code);
  unsigned length = first.length;
  unsigned node = first.node;
  unsigned position = first.position;
  code <<= length;
  while (node < kLzNodes) {
    position = node + static_cast<unsigned>(code >> 63);
    node = t.son[position];
    code <<= 1;
    ++length;
  }
  return {(node - kLzNodes) / ExpandTree::kLeafStep, length, position};
}

struct Position {
  std::uint32_t value;
  unsigned length;
};

// A position is the 8 bits its upper part is read from, and 1 to 6 more: the
// last 6 of them all are its lower part. `code` holds it at its top.
Position DecodePosition(std::uint64_t code) {
  const LzPositionCode first = kLzPositionCodes[code >> 56];
  const unsigned length = first.length + 6u;
  return {
      std::uint32_t{first.upper} << 6 | (static_cast<std::uint32_t>(code >> (64 - length)) & 0x3F),
      length};
}

// Worked out once: an expansion starts from copies.
constexpr ExpandTree kStartTree = [] {
  ExpandTree t;
  StartTree(t);
  return t;
}();

constexpr std::array<std::uint8_t, kLzRingSize> kHistory = [] {
  std::array<std::uint8_t, kLzRingSize> history{};
  std::fill(history.begin() + kLzMaxMatch, history.end(), ' ');
  return history;
}();

}  // namespace

void LzhufStartTree(LzhufTree& t) { StartTree(t); }

void LzhufUpdate(LzhufTree& t, std::uint16_t symbol) { Update(t, symbol); }

std::array<std::uint8_t, kLzRingSize> LzhufHistory() { return kHistory; }

void LzhufDecode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                 std::uint32_t expanded_size, ExpandHook hook) {
  // Copied as one block: seen through, the copy became thousands of stores
  // of single values.
  const ExpandTree* const volatile start = &kStartTree;
  ExpandTree tree = *start;
  BitReader bits(input);
  Shortcuts shortcuts;

  // The ring is never kept: a match is a plain backward reference into the
  // output, or into the history for the first 4096 bytes.
  std::uint8_t* const w = output.data();
  const std::size_t end = output.size();
  std::size_t at = 0;
  std::uint32_t threshold = 0;

  // Swaps with the very next node, counted over each stretch of
  // kSearchReview symbols to choose the search for the next.
  unsigned adjacent = 0;
  const auto swapped = [&](unsigned a, unsigned b) {
    shortcuts.Swapped(a, b);
    adjacent += b == a + 1 ? 1 : 0;
  };
  bool near_first = true;
  unsigned review = kSearchReview;

  while (at < end) {
    bits.Refill();
    const std::uint64_t code = bits.Bits();
    Decoded d = DecodeSymbol(tree, shortcuts, code);
    const unsigned c = d.symbol;
    // Read whether or not the symbol wants one. No symbol code is longer than
    // 32 bits, no position code than 14: both lie in the 56 bits read.
    const Position position = DecodePosition(code << d.length);
    const std::size_t distance = position.value + 1;
    bits.Skip(d.length + (c < 256 ? 0 : position.length));
    if (tree.freq[kLzRoot] == kLzMaxFreq) {
      Reconstruct(tree);
      shortcuts.Invalidate();
      d.position = tree.prnt[kLzNodes + ExpandTree::kLeafStep * c];
    }
    if (near_first) {
      CountUp<true>(tree, d.position, swapped);
    } else {
      CountUp<false>(tree, d.position, swapped);
    }
    if (--review == 0) {
      near_first = adjacent > kAdjacentSwaps;
      adjacent = 0;
      review = kSearchReview;
    }
    if (c < 256) {
      w[at++] = static_cast<std::uint8_t>(c);
    } else {
      const std::size_t length = std::min<std::size_t>(c - kLzMatchBase, end - at);
      if (distance > at) {
        for (std::size_t k = 0; k < length; ++k, ++at) {
          w[at] = at >= distance ? w[at - distance] : kHistory[kLzRingSize + at - distance];
        }
      } else if (distance >= 16 && end - at >= kCopyBlock) {
        CopyBlock<16>(w + at, distance);
        at += length;
      } else if (distance >= 8 && end - at >= kCopyBlock) {
        CopyBlock<8>(w + at, distance);
        at += length;
      } else if (distance == 1) {
        // A run of one byte; a whole block where there is room, a fixed size
        // the compiler writes in place.
        if (end - at >= kCopyBlock) {
          std::memset(w + at, w[at - 1], kCopyBlock);
        } else {
          std::memset(w + at, w[at - 1], length);
        }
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
