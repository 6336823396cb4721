#include <benchmark/benchmark.h>

#include <vector>

#include "histogram/THistogram.h"
#include "prob/TProbDistDef.h"

// BM_CountValues: the counting of a full start-size run, 500 rows of 1000
// standard normal values into the program's 10 bins over [-4, 4).
namespace {

constexpr int Rows = 500;
constexpr int Columns = 1000;

void BM_CountValues(benchmark::State& state) {
  TProbDist dist;
  dist.SetDistType(dtNormal);
  dist.Params[SlotMu] = 0;
  dist.Params[SlotSigmaSq] = 1;
  uint32_t stream = 1;
  std::vector<double> values(size_t{Rows} * Columns);
  for (double& x : values) x = dist.Sample(stream);
  THistogram hist;
  hist.SetMinValue(-4);
  hist.SetMaxValue(4);
  hist.SetNumBins(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TBinCounts counts{};
    for (int r = 0; r < Rows; ++r) hist.CountValues(values.data() + size_t(r) * Columns, Columns, counts);
    benchmark::DoNotOptimize(counts);
  }
  state.SetItemsProcessed(state.iterations() * Rows * Columns);
}
BENCHMARK(BM_CountValues)->ArgName("bins")->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
