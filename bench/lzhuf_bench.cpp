// ExpandLZHUF on 64,000 bytes of mixed picture-like data, far memory to far
// memory; reports MB/s of expanded output.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/farmem.h"
#include "engine/lzhuf.h"
#include "tools/slib/lzhufencode.h"
#include "tools/slib/mixeddata.h"

namespace {

constexpr std::uint32_t kExpandedSize = 64000;

void ExpandMixed64000(benchmark::State& state) {
  engine::ResetFarMem();
  const std::vector<std::uint8_t> packed = slib::LzhufEncode(slib::MixedData(kExpandedSize));
  const auto stored = static_cast<std::uint32_t>(packed.size());
  const engine::FarPointer input = engine::farmalloc(stored);
  std::copy(packed.begin(), packed.end(), engine::FarBytes(input, stored).begin());
  const engine::FarPointer output = engine::farmalloc(kExpandedSize);

  for (auto _ : state) {
    engine::ByteStream source{0, input};
    engine::ByteStream destination{0, output};
    benchmark::DoNotOptimize(engine::ExpandLZHUF(
        source, destination, kExpandedSize, stored,
        engine::StreamKinds(engine::kStreamFarMemory, engine::kStreamFarMemory)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kExpandedSize);
  state.counters["MB/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kExpandedSize / 1e6, benchmark::Counter::kIsRate);
  state.counters["ratio"] = static_cast<double>(stored) / kExpandedSize;
  engine::ResetFarMem();
}
BENCHMARK(ExpandMixed64000);

}  // namespace

BENCHMARK_MAIN();
