#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "prob/TStatisticTheory.h"
#include "prob/kinds/Beta.h"
#include "prob/kinds/Gamma.h"
#include "prob/kinds/NormalMixture.h"
#include "prob/kinds/StudentT.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRunLimits.h"

// What theory's law of a statistic costs at the largest sample size: the law
// with its moments and percentiles, its plotting range, and the curve's
// values over that range as a picture asks for them (a probability per few
// columns of a 1000-pixel histogram).
namespace {

TProbDist Dist(TDistType kind, std::initializer_list<std::pair<int, double>> params = {}) {
  TProbDist dist;
  dist.SetDistType(kind);
  dist.Params = StartParams;
  for (const auto& [slot, value] : params) dist.Params[slot] = value;
  return dist;
}

struct TCase {
  const char* Name;
  TProbDist Population;
  TStatistic Statistic;
  int M;
};

std::vector<TCase> Cases() {
  return {{"StudentT_median", Dist(dtStudentT), TStatistic::Median, MaxObservations},
          {"NormalMixture_median", Dist(dtNormalMixture), TStatistic::Median, MaxObservations},
          {"Gamma_median", Dist(dtGamma), TStatistic::Median, MaxObservations},
          {"Beta25_median", Dist(dtBeta, {{SlotAlpha, 2}, {SlotBeta, 5}}), TStatistic::Median, MaxObservations},
          {"Exponential_max", Dist(dtExponential), TStatistic::Max, MaxObservations},
          {"Gamma_range", Dist(dtGamma), TStatistic::Range, MaxObservations},
          {"StudentT_sd", Dist(dtStudentT, {{SlotNu, 5}}), TStatistic::Sd, MaxObservations},
          // Two humps far apart: a lesson's Min of 10 compared with its first 4.
          {"NormalMixtureApart_min10", Dist(dtNormalMixture, {{SlotMixW, 0.3}, {SlotMu2, 5}}), TStatistic::Min, 10},
          {"NormalMixtureApart_min4", Dist(dtNormalMixture, {{SlotMixW, 0.3}, {SlotMu2, 5}}), TStatistic::Min, 4}};
}

void BM_Law(benchmark::State& state, const TCase& c) {
  for (auto _ : state) {
    const TStatisticTheory theory(c.Population, c.Statistic, c.M);
    benchmark::DoNotOptimize(theory.PlotRange());
  }
}

// The edges of a smooth curve's cells: every 4 columns of 1000, worked out
// for a theory that has not seen them (it remembers them after).
void BM_CurveValues(benchmark::State& state, const TCase& c) {
  for (auto _ : state) {
    state.PauseTiming();
    const TStatisticTheory theory(c.Population, c.Statistic, c.M);
    const TStatisticRange range = theory.PlotRange();
    std::vector<double> edges;
    for (int i = 0; i <= 250; ++i) edges.push_back(range.Lower + (range.Upper - range.Lower) * (i / 250.0));
    state.ResumeTiming();
    benchmark::DoNotOptimize(theory.BinProbabilities(edges));
  }
}

// The same values asked for again, as every repaint does.
void BM_CurveValuesAgain(benchmark::State& state, const TCase& c) {
  const TStatisticTheory theory(c.Population, c.Statistic, c.M);
  const TStatisticRange range = theory.PlotRange();
  std::vector<double> edges;
  for (int i = 0; i <= 250; ++i) edges.push_back(range.Lower + (range.Upper - range.Lower) * (i / 250.0));
  benchmark::DoNotOptimize(theory.BinProbabilities(edges));
  for (auto _ : state) benchmark::DoNotOptimize(theory.BinProbabilities(edges));
}

const bool Registered = [] {
  static const std::vector<TCase> cases = Cases();
  for (const TCase& c : cases) {
    benchmark::RegisterBenchmark((std::string("BM_Law/") + c.Name).c_str(), BM_Law, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_CurveValues/") + c.Name).c_str(), BM_CurveValues, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_CurveValuesAgain/") + c.Name).c_str(), BM_CurveValuesAgain, c)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
