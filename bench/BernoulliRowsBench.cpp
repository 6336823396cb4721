#include "prob/TBernoulliRows.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// One iteration = `calls` consecutive calls continuing the stream, as the
// program does when it samples many rows in a row.
void BM_CountBelowRows(benchmark::State& state) {
  const auto path = static_cast<TSimdPath>(state.range(0));
  const int64_t n = state.range(1);
  const int m = static_cast<int>(state.range(2));
  const int calls = static_cast<int>(state.range(3));
  // p: 0 -> 0.5; 1 -> 1 - 2^-20, which the SIMD paths run on 32-bit lanes;
  // 2 -> 0.5 and 0.3 alternating, so per-threshold tables are rebuilt.
  const int pKind = static_cast<int>(state.range(4));
  const uint64_t threshold = pKind == 1 ? 0xFFFFF000u : uint64_t{1} << 31;
  if (!SimdPathSupported(path)) {
    state.SkipWithError("path not supported on this CPU");
    return;
  }
  std::vector<double> out(m);
  uint32_t seed = 12345;
  for (auto _ : state) {
    for (int c = 0; c < calls; ++c)
      seed = CountBelowRowsWith(path, seed, pKind == 2 && (c & 1) ? 0x4CCCCCCDu : threshold,
                                n, m, out.data());
    benchmark::DoNotOptimize(seed);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * calls * n * m);
}

void Args(benchmark::internal::Benchmark* b) {
  for (int path = 0; path < 4; ++path) {
    b->Args({path, 1000, 1000, 500, 0});  // the heavy binomial case
    b->Args({path, 1000, 1000, 500, 1});
    b->Args({path, 1000, 1000, 500, 2});
    b->Args({path, 200, 1000, 500, 2});
    b->Args({path, 1, 1000, 500, 0});     // Bernoulli rows
    b->Args({path, 3, 1000, 500, 0});
  }
}

BENCHMARK(BM_CountBelowRows)
    ->ArgNames({"path", "n", "m", "calls", "p"})
    ->Apply(Args)
    ->Unit(benchmark::kMillisecond);

}  // namespace

