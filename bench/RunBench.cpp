/*
 * Times whole runs of TRun, from Reset to the last sample, and reports the memory held at the end
 * of each. One benchmark goes there in a single StepTo; the other sets a thread count, draws the
 * rows piece by piece and then calls StepTo. A static initializer registers both before main runs.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

#include "sim/TRun.h"

// The largest runs a teacher can ask for: 100,000 samples of 1000 values, on
// the run model alone (no window), with the process's resident memory after;
// and on 1, 2, 4 and every core.
namespace {

constexpr int LargeSamples = 100000;
constexpr int Observations = 1000;

// Multiplies the second number of statm, the resident pages, by the page size: 25600 pages of 4096
// bytes give 100. The result is 0 if the file can't be opened or read.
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
    // Read while run still exists, so its storage is counted.
    state.counters["rss_mb"] = ResidentMegabytes();
  }
}

// The same run on a given number of threads (0: every core, up to
// TRun::MaxTallyThreads), stepped in the pieces the session's long step takes.
void BM_LargeRunThreads(benchmark::State& state, TDistType kind) {
  TProbDist dist;
  dist.SetDistType(kind);
  dist.Params = StartParams;
  const int threads = int(state.range(0));
  for (auto _ : state) {
    // Restarted for each iteration, so every thread count works on the same draws.
    uint32_t stream = 1;
    TRun run;
    run.SetThreads(threads);
    run.Reset(dist, Observations, LargeSamples, 10, 10, stream);
    // The min cuts the last piece short: with pieces of 30,000 rows the targets would be 30,000,
    // 60,000, 90,000 and 100,000.
    while (run.Generated() < LargeSamples)
      run.DrawRowsUpTo(std::min(LargeSamples, run.Generated() + run.StepPieceRows()), stream);
    run.StepTo(LargeSamples, stream);
    benchmark::DoNotOptimize(run.StatHist.Bins[1].Count);
    state.counters["rss_mb"] = ResidentMegabytes();
  }
  // For argument 0 this is worked out here, not asked of the run.
  state.counters["threads"] = threads > 0 ? threads : std::min<int>(std::thread::hardware_concurrency(), TRun::MaxTallyThreads);
}

const bool LargeRunsRegistered = [] {
  const std::pair<const char*, TDistType> threaded[] = {
      {"Normal", dtNormal}, {"Uniform", dtUniform}, {"Exponential", dtExponential}};
  for (const auto& [name, kind] : threaded) {
    // Wall-clock time is used because the work is spread over threads, whose processor time would
    // hide the gain.
    benchmark::RegisterBenchmark((std::string("BM_LargeRunThreads/") + name).c_str(), BM_LargeRunThreads, kind)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(false)
        ->Arg(1)
        ->Arg(2)
        ->Arg(4)
        ->Arg(0)
        ->UseRealTime();
  }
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
