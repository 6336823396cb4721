#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "prob/TStatisticTheory.h"
#include "prob/kinds/Cauchy.h"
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

// What choosing the median costs on a Cauchy far from 0 or on a tiny scale:
// its law, its plotting range and the probabilities of 50 bins over it, as a
// run lays them out.
void BM_FarCauchyMedian(benchmark::State& state, double x0, double gamma, int m) {
  TProbDist dist;
  dist.SetDistType(dtCauchy);
  dist.Params = StartParams;
  dist.Params[SlotX0] = x0;
  dist.Params[SlotCauchyGamma] = gamma;
  for (auto _ : state) {
    const TStatisticTheory theory(dist, TStatistic::Median, m);
    const TStatisticRange range = theory.PlotRange();
    std::vector<double> edges;
    for (int i = 0; i <= 50; ++i) edges.push_back(range.Lower + (range.Upper - range.Lower) * (i / 50.0));
    benchmark::DoNotOptimize(theory.BinProbabilities(edges));
  }
}
BENCHMARK_CAPTURE(BM_FarCauchyMedian, x0_0_m2, 0.0, 1.0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FarCauchyMedian, x0_1e5_m4, 1e5, 1.0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FarCauchyMedian, x0_1e9_m2, 1e9, 1.0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FarCauchyMedian, gamma_1e-300_m2, 0.0, 1e-300, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FarCauchyMedian, x0_1e300_m2, 1e300, 1.0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
