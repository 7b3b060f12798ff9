// ExpandLZHUF beside a reference expander written the plain way: a bit reader
// that takes one byte at a time, the tree update that walks to its swap
// target node by node, and a 4096-byte ring. Both run on 64,000 bytes of mixed
// picture-like data and on every picture of the game's library, far memory to
// far memory; each case reports MB/s of expanded output, and the ExpandLZHUF
// cases also the ratio of their speed (CPU time) to the reference's on the same input.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/farmem.h"
#include "engine/lzhuf.h"
#include "tools/slib/lzhufencode.h"
#include "tools/slib/mixeddata.h"
#include "tools/slib/slibpack.h"

namespace {

using engine::kLzMaxFreq;
using engine::kLzNodes;
using engine::kLzRingSize;
using engine::kLzRoot;
using engine::kLzSymbols;

constexpr std::uint32_t kMixedSize = 64000;

// --- The reference expander ---------------------------------------------------

class PlainExpander {
 public:
  // Both expanders start from the engine's own tree and history. The ring is written from index 0,
  // so matches reach the history until output overwrites it.
  PlainExpander(std::span<const std::uint8_t> input, std::span<std::uint8_t> output)
      : input_(input), output_(output) {
    engine::LzhufTree start;
    engine::LzhufStartTree(start);
    freq_ = start.freq;
    son_ = start.son;
    prnt_ = start.prnt;
    const auto history = engine::LzhufHistory();
    std::copy(history.begin(), history.end(), ring_.begin());
  }

  // The output size ends the loop; past the input's end NextByte gives zeros, and a match running
  // over the output is cut short.
  void Run() {
    std::size_t r = 0;
    std::size_t at = 0;
    while (at < output_.size()) {
      const unsigned c = Symbol();
      if (c < 256) {
        output_[at++] = static_cast<std::uint8_t>(c);
        ring_[r] = static_cast<std::uint8_t>(c);
        r = (r + 1) & (kLzRingSize - 1);
        continue;
      }
      // A position of 0 means the byte written last. The subtraction may wrap below zero and the
      // mask brings it back into the ring: r = 0 and position 0 give index 4095.
      const std::size_t from = (r - Position() - 1) & (kLzRingSize - 1);
      const unsigned length = c - engine::kLzMatchBase;
      for (unsigned k = 0; k < length && at < output_.size(); ++k) {
        // Copied byte by byte, as a match may overlap its own output: position 0 and length 5
        // repeat the last byte five times.
        const std::uint8_t byte = ring_[(from + k) & (kLzRingSize - 1)];
        output_[at++] = byte;
        ring_[r] = byte;
        r = (r + 1) & (kLzRingSize - 1);
      }
    }
  }

 private:
  std::uint8_t NextByte() { return pos_ < input_.size() ? input_[pos_++] : 0; }

  // The unread bits stand at the top of buffer_. With 3 bits held, the next byte is shifted left
  // by 5 and lands right below them; refilling at 8 or fewer leaves 9 to 16 held.
  unsigned Bit() {
    while (held_ <= 8) {
      buffer_ = static_cast<std::uint16_t>(buffer_ | NextByte() << (8 - held_));
      held_ += 8;
    }
    const unsigned bit = buffer_ >> 15;
    buffer_ = static_cast<std::uint16_t>(buffer_ << 1);
    --held_;
    return bit;
  }

  unsigned Byte() {
    while (held_ <= 8) {
      buffer_ = static_cast<std::uint16_t>(buffer_ | NextByte() << (8 - held_));
      held_ += 8;
    }
    const unsigned byte = buffer_ >> 8;
    buffer_ = static_cast<std::uint16_t>(buffer_ << 8);
    held_ -= 8;
    return byte;
  }

  // Children stand in pairs, so the first child's index plus the next bit is the child taken; a
  // value of kLzNodes or more is a leaf. Update comes last, since the symbol's code belongs to the
  // tree before it.
  unsigned Symbol() {
    unsigned node = son_[kLzRoot];
    while (node < kLzNodes) node = son_[node + Bit()];
    const unsigned symbol = node - kLzNodes;
    Update(symbol);
    return symbol;
  }

  unsigned Position() {
    unsigned first = Byte();
    const engine::LzPositionCode code = engine::kLzPositionCodes[first];
    // A position takes code.length prefix bits and six low bits. The byte already read covers 8 of
    // them, so a length of 3 needs one bit more. A length below 2 would wrap the unsigned count.
    for (unsigned n = code.length - 2u; n > 0; --n) first = (first << 1) | Bit();
    return unsigned{code.upper} << 6 | (first & 0x3F);
  }

  void Reconstruct() {
    unsigned j = 0;
    for (unsigned i = 0; i < kLzNodes; ++i) {
      if (son_[i] >= kLzNodes) {
        // Rounded up, so a count of 1 stays 1 instead of falling to 0. j never passes i, so the
        // leaves can be packed to the front in place.
        freq_[j] = static_cast<std::uint16_t>((freq_[i] + 1) / 2);
        son_[j++] = son_[i];
      }
    }
    // Joins nodes i and i + 1 under a parent placed behind the last count not above its own: with
    // counts 1, 1, 2, 3 the first parent, 2, goes to index 3 and the 3 moves to index 4.
    for (unsigned i = 0, n = kLzSymbols; n < kLzNodes; i += 2, ++n) {
      const auto f = static_cast<std::uint16_t>(freq_[i] + freq_[i + 1]);
      unsigned k = n - 1;
      while (f < freq_[k]) --k;
      ++k;
      for (unsigned m = n; m > k; --m) {
        freq_[m] = freq_[m - 1];
        son_[m] = son_[m - 1];
      }
      freq_[k] = f;
      son_[k] = static_cast<std::uint16_t>(i);
    }
    for (unsigned i = 0; i < kLzNodes; ++i) {
      const unsigned k = son_[i];
      prnt_[k] = static_cast<std::uint16_t>(i);
      if (k < kLzNodes) prnt_[k + 1] = static_cast<std::uint16_t>(i);
    }
  }

  // Raises the count of each node from the symbol's leaf up to the root, whose parent entry has to
  // be 0 to end the walk. The counts must stay in ascending order, so a node that outgrows its
  // neighbour changes places.
  void Update(unsigned symbol) {
    if (freq_[kLzRoot] == kLzMaxFreq) Reconstruct();
    unsigned node = prnt_[symbol + kLzNodes];
    do {
      const auto k = ++freq_[node];
      if (k > freq_[node + 1]) {
        // The old count was k - 1, so the nodes passed all hold k - 1 and the last of them is the
        // target: 3, 3, 3, 5 becomes 3, 3, 4, 5.
        unsigned l = node + 1;
        while (k > freq_[l + 1]) ++l;
        freq_[node] = freq_[l];
        freq_[l] = k;
        const unsigned i = son_[node];
        prnt_[i] = static_cast<std::uint16_t>(l);
        if (i < kLzNodes) prnt_[i + 1] = static_cast<std::uint16_t>(l);
        const unsigned j = son_[l];
        son_[l] = static_cast<std::uint16_t>(i);
        prnt_[j] = static_cast<std::uint16_t>(node);
        if (j < kLzNodes) prnt_[j + 1] = static_cast<std::uint16_t>(node);
        son_[node] = static_cast<std::uint16_t>(j);
        node = l;
      }
      node = prnt_[node];
    } while (node != 0);
  }

  std::span<const std::uint8_t> input_;
  std::span<std::uint8_t> output_;
  std::size_t pos_ = 0;
  std::uint16_t buffer_ = 0;
  unsigned held_ = 0;
  // The extra entry lies past the root and is what Update compares the root with. It has to be no
  // lower than any count the root reaches, or the walk would leave the array.
  std::array<std::uint16_t, kLzNodes + 1> freq_{};
  // For an inner node the index of the first of its two children, for a leaf kLzNodes plus the
  // symbol.
  std::array<std::uint16_t, kLzNodes> son_{};
  std::array<std::uint16_t, kLzNodes + kLzSymbols> prnt_{};
  std::array<std::uint8_t, kLzRingSize> ring_{};
};

// --- The inputs ----------------------------------------------------------------

struct Input {
  std::string name;
  std::vector<std::uint8_t> packed;
  std::uint32_t expanded_size = 0;
};

std::vector<Input> Inputs() {
  std::vector<Input> inputs;
  inputs.push_back({"mixed", slib::LzhufEncode(slib::MixedData(kMixedSize)), kMixedSize});
  std::ifstream file(VISTREL_DATA_DIR "/ZNDLGFX.LIB", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  if (bytes.empty()) return inputs;
  for (const slib::LibraryEntry& e : slib::ReadLibrary(bytes).entries) {
    if (e.compression != slib::kLzhuf || e.expanded_size == 0) continue;
    // The payload is copied, so an input outlives the library bytes read here.
    inputs.push_back({e.name, {e.payload.begin(), e.payload.end()}, e.expanded_size});
  }
  return inputs;
}

enum class Expander { Reference, ExpandLZHUF };

void Expand(benchmark::State& state, const Input& input, Expander which) {
  engine::ResetFarMem();
  const auto stored = static_cast<std::uint32_t>(input.packed.size());
  const engine::FarPointer in = engine::farmalloc(stored);
  std::copy(input.packed.begin(), input.packed.end(), engine::FarBytes(in, stored).begin());
  const engine::FarPointer out = engine::farmalloc(input.expanded_size);
  const auto kinds = engine::StreamKinds(engine::kStreamFarMemory, engine::kStreamFarMemory);

  // Only the expansion is timed; allocation and the copy of the input come before the loop. Each
  // pass makes its expander or streams anew, since a PlainExpander keeps its place in both buffers
  // and its changed tree.
  for (auto _ : state) {
    if (which == Expander::Reference) {
      PlainExpander(engine::FarBytes(in, stored), engine::FarBytes(out, input.expanded_size)).Run();
    } else {
      engine::ByteStream source{0, in};
      engine::ByteStream destination{0, out};
      benchmark::DoNotOptimize(
          engine::ExpandLZHUF(source, destination, input.expanded_size, stored, kinds));
    }
    benchmark::ClobberMemory();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["MB/s"] =
      benchmark::Counter(iterations * input.expanded_size / 1e6, benchmark::Counter::kIsRate);
  state.SetLabel(std::to_string(input.expanded_size) + " bytes");
  engine::ResetFarMem();
}

// The lambdas hold their own copy of the input, as main's list is gone before the benchmarks run.
// RatioReporter cuts the two name prefixes off by length, 10 and 12 characters.
void Register(const Input& input) {
  benchmark::RegisterBenchmark(
      ("Reference/" + input.name).c_str(),
      [input](benchmark::State& state) { Expand(state, input, Expander::Reference); });
  benchmark::RegisterBenchmark(
      ("ExpandLZHUF/" + input.name).c_str(),
      [input](benchmark::State& state) { Expand(state, input, Expander::ExpandLZHUF); });
}

// Prints, after the run, ExpandLZHUF's speed over the reference's per input.
// The runs of the two arrive in any order when they are interleaved, so the
// ratios are worked out at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<std::string> inputs) : inputs_(std::move(inputs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // A later run of the same name replaces the earlier one, so the median stands once it is
    // reported after the single repetitions.
    for (const Run& run : runs) {
      // With repetitions, the medians.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.function_name;
      const double seconds = run.GetAdjustedCPUTime();
      if (name.starts_with("Reference/")) {
        reference_[name.substr(10)] = seconds;
      } else if (name.starts_with("ExpandLZHUF/")) {
        expand_[name.substr(12)] = seconds;
      }
    }
  }

  // Goes by inputs_ rather than the maps to keep the order of registration, and skips an input
  // that lacks either run, as under a filter. Times of 300 and 100 give 3.00.
  void Finalize() override {
    ConsoleReporter::Finalize();
    bool any = false;
    double lowest = 0;
    for (const std::string& input : inputs_) {
      const auto ref = reference_.find(input);
      const auto ours = expand_.find(input);
      if (ref == reference_.end() || ours == expand_.end() || ours->second <= 0) continue;
      if (!any) std::printf("\nExpandLZHUF against the reference (times as fast):\n");
      const double ratio = ref->second / ours->second;
      std::printf("  %-20s %5.2f\n", input.c_str(), ratio);
      lowest = any ? std::min(lowest, ratio) : ratio;
      any = true;
    }
    if (any) std::printf("  %-20s %5.2f\n", "lowest", lowest);
  }

 private:
  std::vector<std::string> inputs_;
  // Seconds per expansion, by input.
  std::map<std::string, double> reference_;
  std::map<std::string, double> expand_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> names;
  for (const Input& input : Inputs()) {
    Register(input);
    names.push_back(input.name);
  }
  // Repetitions run interleaved at random unless told otherwise: a slow
  // stretch of the machine then hits one repetition of one expander, which
  // the median leaves out, instead of all of them.
  constexpr std::string_view kInterleave = "--benchmark_enable_random_interleaving";
  std::vector<char*> args(argv, argv + argc);
  // Has to stay alive while the library uses the arguments, as args points into it.
  std::string interleave = std::string(kInterleave) + "=true";
  if (std::none_of(args.begin(), args.end(), [&](const char* arg) {
        return std::string_view(arg).starts_with(kInterleave);
      })) {
    args.insert(args.begin() + std::min<std::ptrdiff_t>(1, argc), interleave.data());
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter(std::move(names));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
