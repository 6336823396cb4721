#include <benchmark/benchmark.h>

#include <string>

#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

// What each statistic costs a classroom's largest everyday run: 500 samples
// of 1000 exponential values, reset and stepped to the end, with the
// statistic of the first 30 values compared; and a change of statistic on
// such a run, which counts every row again from its start state.
namespace {

TProbDist Exponential() {
  TProbDist dist;
  dist.SetDistType(dtExponential);
  dist.Params = StartParams;
  return dist;
}

void BM_StatisticRun(benchmark::State& state, TStatistic statistic) {
  const TProbDist dist = Exponential();
  uint32_t stream = 1;
  for (auto _ : state) {
    TRun run;
    run.Reset(dist, MaxObservations, MaxIterations, 10, 10, stream, {statistic, 30});
    run.StepTo(MaxIterations, stream);
    benchmark::DoNotOptimize(run.StatHist.Bins[1].Count);
  }
}

void BM_Reshape(benchmark::State& state) {
  TRun run;
  uint32_t stream = 1;
  run.Reset(Exponential(), MaxObservations, MaxIterations, 10, 10, stream);
  run.StepTo(MaxIterations, stream);
  bool median = false;
  for (auto _ : state) {
    median = !median;
    run.Reshape({median ? TStatistic::Median : TStatistic::Mean});
    benchmark::DoNotOptimize(run.StatHist.Bins[1].Count);
  }
}
BENCHMARK(BM_Reshape)->Unit(benchmark::kMillisecond);

const bool StatisticRunsRegistered = [] {
  for (int s = 0; s < StatisticCount; ++s)
    benchmark::RegisterBenchmark((std::string("BM_StatisticRun/") + StatisticKeys[s]).c_str(), BM_StatisticRun,
                                 static_cast<TStatistic>(s))
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
