// The LZHUF expander: tree model, bit and position codes, the ring's first
// contents, matches and their limits, and round trips through the encoder.
#include "engine/lzhuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "slib_support.h"
#include "tools/slib/lzhufencode.h"

namespace {

using slibtest::Bytes;

// Feeds the decoder packed bytes and compares the result with output known by other means.
// PlainTree is a second, slower model that the engine's tree must match entry for entry; the
// streams come from hand-made bytes, from LzhufWriter one code at a time, or from LzhufEncode.
// Expand calls the decoder on plain buffers, while ExpandLzhufTest goes through far memory and
// ByteStreams, where block limits and overlap matter. The caller passes the expanded size, which
// is what stops the decoding.
Bytes Expand(std::span<const std::uint8_t> input, std::size_t size) {
  Bytes out(size);
  engine::LzhufDecode(input, out, static_cast<std::uint32_t>(size), nullptr);
  return out;
}

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

// The tree update written as the step-by-step walk it is defined by.
struct PlainTree {
  // Counts in ascending order by node. Update reads the extra last entry as freq[node + 1] at the
  // topmost node, so it must stay above the counts for the search to stop.
  std::array<std::uint16_t, engine::kLzNodes + 1> freq{};
  // A value of kLzNodes or more marks a leaf and holds the symbol plus kLzNodes; a smaller one is
  // the first of two children that sit side by side.
  std::array<std::uint16_t, engine::kLzNodes> son{};
  // Indexed by node, or by kLzNodes plus symbol, which is how Update finds the leaf of a symbol
  // directly.
  std::array<std::uint16_t, engine::kLzNodes + engine::kLzSymbols> prnt{};

  // Starts from the engine's own fresh tree, so the comparison covers the updates and not the
  // starting state.
  PlainTree() {
    engine::LzhufTree start;
    engine::LzhufStartTree(start);
    freq = start.freq;
    son = start.son;
    prnt = start.prnt;
  }

  // Rebuilds the tree from its leaves with halved counts, in three passes: gather the leaves, add
  // the inner nodes in order of count, then renew the parent links.
  void Reconstruct() {
    unsigned j = 0;
    for (unsigned i = 0; i < engine::kLzNodes; ++i) {
      if (son[i] >= engine::kLzNodes) {
        // Halving rounds up, 5 to 3 and 1 to 1, so no count drops to 0. Since j never passes i,
        // the leaves can be packed in place.
        freq[j] = static_cast<std::uint16_t>((freq[i] + 1) / 2);
        son[j++] = son[i];
      }
    }
    // Each pair i, i + 1 gets a parent, built in slot n and then moved down to its place by count.
    for (unsigned i = 0, n = engine::kLzSymbols; n < engine::kLzNodes; i += 2, ++n) {
      const auto f = static_cast<std::uint16_t>(freq[i] + freq[i + 1]);
      unsigned k = n - 1;
      while (f < freq[k]) --k;
      // The search stopped at the last node whose count is not above f, so the parent goes right
      // after its equals: 4 put into 2 4 4 7 gives 2 4 4 4 7.
      ++k;
      for (unsigned m = n; m > k; --m) {
        freq[m] = freq[m - 1];
        son[m] = son[m - 1];
      }
      freq[k] = f;
      son[k] = static_cast<std::uint16_t>(i);
    }
    // The insertions moved nodes, so the links are set afresh. A leaf has one link to set, an
    // inner node one for each of its two children.
    for (unsigned i = 0; i < engine::kLzNodes; ++i) {
      const unsigned k = son[i];
      prnt[k] = static_cast<std::uint16_t>(i);
      if (k < engine::kLzNodes) prnt[k + 1] = static_cast<std::uint16_t>(i);
    }
  }

  void Update(unsigned c) {
    // Checked before counting, so the root's count never goes beyond kLzMaxFreq.
    if (freq[engine::kLzRoot] == engine::kLzMaxFreq) Reconstruct();
    unsigned node = prnt[c + engine::kLzNodes];
    do {
      const auto k = ++freq[node];
      // The counts must stay ascending. If the raised one now exceeds its neighbour, the node
      // changes places with the last one that has a smaller count.
      if (k > freq[node + 1]) {
        unsigned l = node + 1;
        while (k > freq[l + 1]) ++l;
        // With counts 4 4 4 5 and the first raised to 5, l ends on the third node; after the swap
        // they read 4 4 5 5.
        freq[node] = freq[l];
        freq[l] = k;
        const unsigned i = son[node];
        prnt[i] = static_cast<std::uint16_t>(l);
        // The children of an inner node are neighbours, so both have to learn their parent's new
        // place.
        if (i < engine::kLzNodes) prnt[i + 1] = static_cast<std::uint16_t>(l);
        const unsigned j = son[l];
        son[l] = static_cast<std::uint16_t>(i);
        prnt[j] = static_cast<std::uint16_t>(node);
        if (j < engine::kLzNodes) prnt[j + 1] = static_cast<std::uint16_t>(node);
        son[node] = static_cast<std::uint16_t>(j);
        // The raised node now sits at l, and the climb has to go on from there.
        node = l;
      }
      // The root's parent entry is 0, which ends the climb.
      node = prnt[node];
    } while (node != 0);
  }
};

TEST(LzhufModel, UpdatesFollowTheStepByStepWalkThroughSeveralRebuilds) {
  engine::LzhufTree tree;
  engine::LzhufStartTree(tree);
  PlainTree plain;
  std::minstd_rand rng(7);
  int rebuilds = 0;
  for (int n = 1; n <= 200000; ++n) {
    // Skewed: a few symbols dominate, every symbol turns up now and then.
    const auto r = static_cast<unsigned>(rng());
    // One draw in eight picks among all symbols. The rest are a product of 0 to 11 and 0 to 2, at
    // most 22 and most often 0.
    const unsigned symbol = r % 8 == 0 ? r / 8 % engine::kLzSymbols : (r / 8 % 12) * (r / 96 % 3);
    // Counted before the call, because the update rebuilds first and the full count is gone
    // afterwards.
    if (tree.freq[engine::kLzRoot] == engine::kLzMaxFreq) ++rebuilds;
    engine::LzhufUpdate(tree, static_cast<std::uint16_t>(symbol));
    plain.Update(symbol);
    if (n % 1000 == 0) {
      ASSERT_EQ(tree.freq, plain.freq) << "after " << n;
      ASSERT_EQ(tree.son, plain.son) << "after " << n;
      ASSERT_EQ(tree.prnt, plain.prnt) << "after " << n;
    }
  }
  EXPECT_GE(rebuilds, 5);
}

TEST(LzhufModel, PositionCodesCoverTheirRanges) {
  struct Case {
    int byte, upper, length;
  };
  // The first and last byte of each code length. Codes of length 4 span 16 bytes each, so bytes 32
  // to 79 hold three of them, for the upper parts 1 to 3.
  const Case cases[] = {{0, 0, 3},    {31, 0, 3},   {32, 1, 4},   {79, 3, 4},
                        {80, 4, 5},   {143, 11, 5}, {144, 12, 6}, {191, 23, 6},
                        {192, 24, 7}, {239, 47, 7}, {240, 48, 8}, {255, 63, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(engine::kLzPositionCodes[c.byte].upper, c.upper) << c.byte;
    EXPECT_EQ(engine::kLzPositionCodes[c.byte].length, c.length) << c.byte;
  }
}

// Streams worked out by hand on the fresh tree: literal 0 is the code
// 111001000, a match of 3 is 11001000, followed by the position code.
TEST(LzhufDecode, HandWrittenStreamsOnTheFreshTree) {
  struct Case {
    const char* what;
    Bytes input;
    Bytes expected;
  };
  // A position code gives the upper six bits and is followed by the lower six as they are. 4066 is
  // 63 * 64 + 34: FFh is the code for 63, and 88h begins with 100010, which is 34.
  const Case cases[] = {
      {"literal 0", {0xE4, 0x00}, {0}},
      {"position 0 reads a space, then its own output", {0xC8, 0x00, 0x00}, Text("   ")},
      {"position 4066 wraps from the open end of the ring to the spaces",
       {0xC8, 0xFF, 0x88},
       {0, ' ', ' '}},
      {"position 4095 reads the open positions, which start as 0", {0xC8, 0xFF, 0xFC}, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.input, c.expected.size()), c.expected) << c.what;
}

TEST(LzhufDecode, MatchesOverlapTheirOutputAndReachTheWholeRingBack) {
  slib::LzhufWriter overlap;
  overlap.Literal('a');
  overlap.Literal('b');
  // The second argument is the distance less one, so 1 starts two bytes back. The match is longer
  // than its distance and reads bytes it has itself written.
  overlap.Match(30, 1);
  Bytes expected;
  for (int i = 0; i < 16; ++i) expected.insert(expected.end(), {'a', 'b'});
  EXPECT_EQ(Expand(overlap.Finish(), 32), expected);

  slib::LzhufWriter far;
  Bytes ring(engine::kLzRingSize);
  // The i / 256 term makes each stretch of 256 bytes differ from the one before, so a match that
  // is off by 256 is noticed.
  for (std::size_t i = 0; i < ring.size(); ++i)
    ring[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  for (std::uint8_t b : ring) far.Literal(b);
  // 4095 means 4096 bytes back: the first literal, the oldest byte still in the ring.
  far.Match(30, 4095);
  Bytes whole = ring;
  whole.insert(whole.end(), ring.begin(), ring.begin() + 30);
  EXPECT_EQ(Expand(far.Finish(), whole.size()), whole);
}

// Near matches are copied in pieces no longer than their distance; every
// piece must read only bytes the match has already repeated.
TEST(LzhufDecode, MatchesRepeatTheirSourceFromEveryDistance) {
  // Distances just below, at and above 8, 16 and 32, where the size of the copied pieces may
  // change.
  for (const unsigned distance : {2u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 100u}) {
    slib::LzhufWriter writer;
    Bytes expected;
    // 37 is odd, so the 120 values all differ and a byte taken from the wrong place cannot match
    // by chance.
    for (unsigned i = 0; i < 120; ++i) expected.push_back(static_cast<std::uint8_t>(i * 37 + 5));
    for (std::uint8_t b : expected) writer.Literal(b);
    writer.Match(30, distance - 1);
    // Appending one byte at a time makes a short distance repeat: at distance 2 the last two bytes
    // alternate.
    for (unsigned k = 0; k < 30; ++k) expected.push_back(expected[expected.size() - distance]);
    // Literals after the match show that output goes on at the right place.
    for (const std::uint8_t b : Bytes{0x55, 0xAA, 0x5A}) {
      writer.Literal(b);
      expected.push_back(b);
    }
    EXPECT_EQ(Expand(writer.Finish(), expected.size()), expected) << "distance " << distance;
  }
}

TEST(LzhufDecode, InputThatRunsOutReadsAsZeroBits) {
  const Bytes data = slibtest::MixedData(5000);
  Bytes input = slib::LzhufEncode(data);
  input.resize(input.size() / 2);
  Bytes padded = input;
  padded.resize(padded.size() + 4000, 0);
  const Bytes cut = Expand(input, data.size());
  EXPECT_EQ(cut, Expand(padded, data.size()));
  // Agreement alone could hide a shared error, so the part packed before the cut must also be the
  // real data.
  EXPECT_EQ(Bytes(cut.begin(), cut.begin() + 1000), Bytes(data.begin(), data.begin() + 1000));
}

// Every way the input can end near the bits being read: in the first
// eight bytes, in the last eight, or before any.
TEST(LzhufDecode, EveryShortInputReadsAsItsBytesThenZeroBits) {
  const Bytes data = slibtest::MixedData(300);
  const Bytes packed = slib::LzhufEncode(data);
  // Lengths 0 to 24 cover three groups of eight bytes; the packed data has to be at least that
  // long.
  for (std::size_t n = 0; n <= 24; ++n) {
    const Bytes input(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(n));
    Bytes padded = input;
    padded.resize(packed.size(), 0);
    EXPECT_EQ(Expand(input, data.size()), Expand(padded, data.size())) << n << " bytes";
  }
  EXPECT_EQ(Expand(packed, data.size()), data);
}

TEST(LzhufRoundTrip, GeneratedDataComesBackWhole) {
  std::mt19937 rng(3);
  Bytes noise(20000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  // As many symbols as bytes: the tree is rebuilt every 32,768 of them.
  Bytes long_noise(120000);
  for (auto& b : long_noise) b = static_cast<std::uint8_t>(rng());
  struct Case {
    const char* what;
    Bytes data;
  };
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0x41}},
      {"spaces, matched against the ring's first contents", Bytes(3000, ' ')},
      {"zeros", Bytes(5000, 0)},
      {"noise", noise},
      {"noise through several rebuilds of the tree", long_noise},
      {"mixed, a whole segment", slibtest::MixedData(0xFFFF, 9)},
  };
  for (const Case& c : cases) {
    slib::EncodeStats stats;
    const Bytes packed = slib::LzhufEncode(c.data, &stats);
    EXPECT_EQ(Expand(packed, c.data.size()), c.data) << c.what;
  }
}

// Counts in Fibonacci proportions stack the tree deep above the leaves
// never used; those then need codes of more than 16 bits.
TEST(LzhufRoundTrip, CodesLongerThan16BitsSurvive) {
  Bytes symbols;
  unsigned a = 1;
  unsigned b = 1;
  for (int s = 0; s < 9; ++s) {
    symbols.insert(symbols.end(), 330 * a, static_cast<std::uint8_t>(s));
    // a runs through 1, 1, 2, 3, 5, 8, 13, 21, 34, so the nine symbols take 88 * 330 = 29,040
    // bytes.
    b += std::exchange(a, b);
  }
  // These forty were not used before, so their leaves still lie at the bottom and get the long
  // codes.
  for (int s = 100; s < 140; ++s) symbols.push_back(static_cast<std::uint8_t>(s));
  slib::LzhufWriter writer;
  for (std::uint8_t s : symbols) writer.Literal(s);
  // Makes sure the data really reaches such codes; without it the round trip could pass on short
  // ones.
  EXPECT_GT(writer.stats().longest_code, 16u);
  EXPECT_EQ(Expand(writer.Finish(), symbols.size()), symbols);
}

// Runs ExpandLZHUF between two far blocks. ExpandInto places the input, expands it and keeps the
// target in block_, from which Block then reads; call them in that order.
class ExpandLzhufTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetModules();
    engine::SetFatalHandler(slibtest::ThrowFatal);
  }
  void TearDown() override { engine::ResetModules(); }

  // Expands `input` from far memory into a new block of `room` bytes of 0xEE.
  std::uint32_t ExpandInto(const Bytes& input, std::uint32_t room, std::uint32_t size) {
    const engine::FarPointer source_block =
        engine::farmalloc(static_cast<std::uint32_t>(input.size()));
    std::copy(input.begin(), input.end(),
              engine::FarBytes(source_block, static_cast<std::uint32_t>(input.size())).begin());
    block_ = engine::farmalloc(room);
    // farmalloc gives zeros, which could pass for output; EEh shows which bytes were left alone.
    std::ranges::fill(engine::FarBytes(block_, room), 0xEE);
    engine::ByteStream source{0, source_block};
    engine::ByteStream target{0, block_};
    const std::uint32_t produced = engine::ExpandLZHUF(
        source, target, size, static_cast<std::uint32_t>(input.size()),
        engine::StreamKinds(engine::kStreamFarMemory, engine::kStreamFarMemory));
    // The target pointer must have moved by just the number of bytes reported.
    EXPECT_EQ(target.ptr, block_ + produced);
    return produced;
  }

  Bytes Block(std::uint32_t size) {
    const auto bytes = engine::FarBytes(block_, size);
    return {bytes.begin(), bytes.end()};
  }

  engine::FarPointer block_;
};

TEST_F(ExpandLzhufTest, LastMatchIsCutAtTheExpandedSize) {
  slib::LzhufWriter writer;
  writer.Literal('a');
  writer.Match(30, 0);
  const Bytes input = writer.Finish();
  // One literal and a match of 30 would make 31 bytes. A size of 5 keeps four of the match, and
  // the other 11 bytes of the block stay EEh.
  EXPECT_EQ(ExpandInto(input, 16, 5), 5u);
  Bytes expected(16, 0xEE);
  std::fill_n(expected.begin(), 5, 'a');
  EXPECT_EQ(Block(16), expected);
}

TEST_F(ExpandLzhufTest, NeverWritesPastTheDestinationBlock) {
  const Bytes data = slibtest::MixedData(3000);
  // The block is smaller than the expanded size, so the result is the 1000 bytes that fit, and
  // they are the right ones.
  EXPECT_EQ(ExpandInto(slib::LzhufEncode(data), 1000, 3000), 1000u);
  EXPECT_EQ(Block(1000), Bytes(data.begin(), data.begin() + 1000));

  // Garbage expands to garbage of exactly the size asked for.
  std::mt19937 rng(11);
  for (int trial = 0; trial < 50; ++trial) {
    Bytes garbage(1 + rng() % 300);
    for (auto& b : garbage) b = static_cast<std::uint8_t>(rng());
    const auto size = static_cast<std::uint32_t>(1 + rng() % 5000);
    EXPECT_EQ(ExpandInto(garbage, size, size), size);
  }
}

// The packed bytes in the same block as the output: after it, or where the
// output overwrites them before they are read.
TEST_F(ExpandLzhufTest, SourceInsideTheDestinationBlockExpandsWhole) {
  const Bytes data = slibtest::MixedData(4000);
  const Bytes packed = slib::LzhufEncode(data);
  const auto stored = static_cast<std::uint32_t>(packed.size());
  const auto size = static_cast<std::uint32_t>(data.size());
  // Packed bytes right behind the output, overlapping its last 100 bytes, and starting at the very
  // byte the output starts at.
  for (const std::uint32_t offset : {size, size - 100, 0u}) {
    // At offset 0 the output is the longer of the two, otherwise the end of the packed bytes
    // decides.
    const engine::FarPointer block = engine::farmalloc(std::max(size, offset + stored));
    std::ranges::copy(packed, engine::FarBytes(block + offset, stored).begin());
    engine::ByteStream source{0, block + offset};
    engine::ByteStream target{0, block};
    EXPECT_EQ(engine::ExpandLZHUF(
                  source, target, size, stored,
                  engine::StreamKinds(engine::kStreamFarMemory, engine::kStreamFarMemory)),
              size);
    const auto out = engine::FarBytes(block, size);
    EXPECT_EQ(Bytes(out.begin(), out.end()), data) << "packed at " << offset;
    // The source counts as read to its end, wherever it lay.
    EXPECT_EQ(source.ptr, block + offset + stored);
    engine::farfree(block);
  }
}

TEST_F(ExpandLzhufTest, UnknownStreamKindsEndTheProgram) {
  engine::ByteStream source;
  engine::ByteStream target{0, engine::farmalloc(10)};
  // The messages are the ones FetchPtr and WritePtr give for single bytes.
  EXPECT_EQ(slibtest::FatalOf(
                [&] { engine::ExpandLZHUF(source, target, 10, 10, engine::StreamKinds(3, 4)); }),
            "FetchPtr(): Unknown source kind!");
  EXPECT_EQ(slibtest::FatalOf(
                [&] { engine::ExpandLZHUF(source, target, 10, 10, engine::StreamKinds(4, 1)); }),
            "WritePtr(): Unknown destination kind!");
}

}  // namespace
