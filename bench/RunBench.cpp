#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "sim/TRun.h"

// The largest runs a teacher can ask for: 100,000 samples of 1000 values, on
// the run model alone (no window), with the process's resident memory after.
namespace {

constexpr int LargeSamples = 100000;
constexpr int Observations = 1000;

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_FullRunLarge(benchmark::State& state, TDistType kind) {
  TProbDist dist;
  dist.SetDistType(kind);
  dist.Params[SlotA] = 0;
  dist.Params[SlotB] = 1;
  dist.Params[SlotSigmaSq] = 1;
  dist.Params[SlotN] = 10;
  dist.Params[SlotP] = 0.5;
  dist.Params[SlotLambda] = 1;
  uint32_t stream = 1;
  for (auto _ : state) {
    TRun run;
    run.Reset(dist, Observations, LargeSamples, 10, 10, stream);
    run.StepTo(LargeSamples, stream);
    benchmark::DoNotOptimize(run.StatHist.Bins[1].Count);
    state.counters["rss_mb"] = ResidentMegabytes();
  }
}

const bool LargeRunsRegistered = [] {
  const std::pair<const char*, TDistType> kinds[] = {
      {"Bernoulli", dtBernoulli}, {"Binomial", dtBinomial}, {"Exponential", dtExponential},
      {"Geometric", dtGeometric}, {"Lognormal", dtLognormal}, {"Normal", dtNormal}, {"Uniform", dtUniform}};
  for (const auto& [name, kind] : kinds) {
    benchmark::RegisterBenchmark((std::string("BM_FullRunLarge/") + name).c_str(), BM_FullRunLarge, kind)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
