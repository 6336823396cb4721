/*
 * Times the counting alone: both benchmarks build their values and histogram first, then hand them
 * to CountRows, which holds the one timed loop. Paths chooses the instruction sets, and each
 * benchmark is registered once for each of them. Registration and the report's context happen in
 * static initializers, so both are in place before main starts the library.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "histogram/THistogram.h"
#include "prob/TPopulation.h"
#include "prob/TProbDistDef.h"
#include "sim/TRun.h"

// The counting of a full start-size run, 500 rows of 1000 values, on every
// instruction set this processor has (plain: the search of the edges alone).
// BM_CountValues: standard normal values into 10 or 50 bins over [-4, 4);
// BM_CountKind: each kind's values at its start parameters into the bins its
// run gives them.
namespace {

constexpr int Rows = 500;
constexpr int Columns = 1000;

const char* PathName(TSimdPath path) {
  switch (path) {
    case TSimdPath::Plain: return "plain";
    case TSimdPath::Portable: return "portable";
    case TSimdPath::Sse: return "sse4.1";
    case TSimdPath::Avx2: return "avx2";
    case TSimdPath::Avx512: return "avx512";
  }
  return "?";
}

std::string ProcessorName() {
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);) {
    // From "model name : X" this returns X, as the 2 skips the colon and the space after it. If
    // the file can't be opened, the loop body never runs.
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown";
}

const bool ContextAdded = [] {
  benchmark::AddCustomContext("processor", ProcessorName());
  benchmark::AddCustomContext("counting vector level", PathName(TBinArithmetic::BestPath()));
  return true;
}();

void CountRows(benchmark::State& state, const THistogram& hist, const std::vector<double>& values, TSimdPath path) {
  for (auto _ : state) {
    // Zeroed for each iteration, so counts don't pile up from one pass to the next.
    TBinCounts counts{};
    for (int r = 0; r < Rows; ++r) hist.CountValuesOn(path, values.data() + size_t(r) * Columns, Columns, counts);
    benchmark::DoNotOptimize(counts);
  }
  state.SetItemsProcessed(state.iterations() * Rows * Columns);
  state.SetLabel(PathName(path));
}

std::vector<TSimdPath> Paths() {
  std::vector<TSimdPath> paths;
  // A path stays only if Effective gives it back unchanged; otherwise another path's time would
  // stand under its name.
  for (TSimdPath path : {TSimdPath::Plain, TSimdPath::Portable, TSimdPath::Sse, TSimdPath::Avx2, TSimdPath::Avx512})
    if (TBinArithmetic::Effective(path) == path) paths.push_back(path);
  return paths;
}

void BM_CountValues(benchmark::State& state, int bins, TSimdPath path) {
  TProbDist dist;
  dist.SetDistType(dtNormal);
  dist.Params[SlotMu] = 0;
  dist.Params[SlotSigmaSq] = 1;
  // Each call starts the stream at 1, so all paths and bin counts are timed on the same values.
  uint32_t stream = 1;
  std::vector<double> values(size_t{Rows} * Columns);
  for (double& x : values) x = dist.Sample(stream);
  THistogram hist;
  hist.SetMinValue(-4);
  hist.SetMaxValue(4);
  hist.SetNumBins(bins);
  CountRows(state, hist, values, path);
}

void BM_CountKind(benchmark::State& state, TDistType kind, TSimdPath path) {
  TProbDist dist;
  dist.SetDistType(kind);
  dist.Params = StartParams;
  std::vector<double> population(1000);
  // 37 distinct values from 0 to 18: i = 36 gives 18, and i = 37 starts again at 0.
  for (size_t i = 0; i < population.size(); ++i) population[i] = double(i % 37) * 0.5;
  dist.Population = std::make_shared<const TPopulation>(population);
  uint32_t stream = 1;
  TRun run;
  // Reset is here for the bins it gives CumHist; the run is never stepped.
  run.Reset(dist, Columns, Rows, 10, 10, stream);
  std::vector<double> values(size_t{Rows} * Columns);
  for (double& x : values) x = dist.Sample(stream);
  CountRows(state, run.CumHist, values, path);
}

const bool CountsRegistered = [] {
  for (TSimdPath path : Paths()) {
    for (int bins : {10, 50})
      benchmark::RegisterBenchmark(("BM_CountValues/bins:" + std::to_string(bins) + "/" + PathName(path)).c_str(),
                                   BM_CountValues, bins, path)
          ->Unit(benchmark::kMillisecond);
    // The number is both the index into DistNames and the TDistType, so the two must keep the same
    // order.
    for (int kind = 0; kind < DistKindCount; ++kind)
      benchmark::RegisterBenchmark((std::string("BM_CountKind/") + DistNames[kind] + "/" + PathName(path)).c_str(),
                                   BM_CountKind, static_cast<TDistType>(kind), path)
          ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
