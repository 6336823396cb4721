// Theory of the mean and sum of whole numbers: the exact law by convolution,
// at the largest sums it is worked out for (TLatticeSum::MaxValues).
#include <benchmark/benchmark.h>

#include "prob/TStatisticTheory.h"
#include "prob/kinds/KindTable.h"

namespace {

TProbDist Kind(TDistType kind, int slot, double value) {
  TProbDist dist;
  dist.SetDistType(kind);
  dist.Params = StartParams;
  dist.Params[slot] = value;
  return dist;
}

// Two values summed 4095 times: the most convolution steps.
void BM_ExactSumOfBernoulli(benchmark::State& state) {
  const TProbDist dist = Kind(dtBernoulli, SlotP, 0.3);
  for (auto _ : state) {
    const TStatisticTheory theory(dist, TStatistic::Sum, 4095);
    benchmark::DoNotOptimize(theory.Below(1200.5));
  }
}
BENCHMARK(BM_ExactSumOfBernoulli)->Unit(benchmark::kMillisecond);

// Six values 819 times, the two dice's law for a class of 819 dice.
void BM_ExactMeanOfDice(benchmark::State& state) {
  TProbDist dist = Kind(dtDiscreteUniform, SlotDieA, 1);
  dist.Params[SlotDieB] = 6;
  for (auto _ : state) {
    const TStatisticTheory theory(dist, TStatistic::Mean, 819);
    benchmark::DoNotOptimize(theory.Below(3.5));
  }
}
BENCHMARK(BM_ExactMeanOfDice)->Unit(benchmark::kMillisecond);

// A geometric's long tail: about 120 listed values, 34 times.
void BM_ExactSumOfGeometric(benchmark::State& state) {
  const TProbDist dist = Kind(dtGeometric, SlotP, 0.3);
  for (auto _ : state) {
    const TStatisticTheory theory(dist, TStatistic::Sum, 34);
    benchmark::DoNotOptimize(theory.Below(70.5));
  }
}
BENCHMARK(BM_ExactSumOfGeometric)->Unit(benchmark::kMillisecond);

}  // namespace
