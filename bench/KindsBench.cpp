#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "prob/TPopulation.h"
#include "sim/TRun.h"

// A classroom's largest everyday run of every kind at its start values:
// 500 samples of 1000 values, reset and stepped to the end on the run model.
namespace {

void BM_KindRun(benchmark::State& state, TDistType kind) {
  TProbDist dist;
  dist.SetDistType(kind);
  dist.Params = StartParams;
  std::vector<double> values(1000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = double(i % 37) * 0.5;
  dist.Population = std::make_shared<const TPopulation>(values);
  uint32_t stream = 1;
  for (auto _ : state) {
    TRun run;
    run.Reset(dist, MaxObservations, MaxIterations, 10, 10, stream);
    run.StepTo(MaxIterations, stream);
    benchmark::DoNotOptimize(run.StatHist.Bins[1].Count);
  }
}

const bool KindRunsRegistered = [] {
  for (int kind = 0; kind < DistKindCount; ++kind)
    benchmark::RegisterBenchmark((std::string("BM_KindRun/") + DistNames[kind]).c_str(), BM_KindRun,
                                 static_cast<TDistType>(kind))
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
