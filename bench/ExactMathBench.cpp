/*
 * Times ExactLn and ExactExp against the runtime's std::log and std::exp on 4096 fixed arguments,
 * which are prepared before the timed loop so that only the calls are measured.
 */
#include "platform/ExactMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Arguments as the samplers produce them: draws k * 2^-32 for ln, values of
// a normal sample for exp.
std::vector<long double> Draws() {
  std::vector<long double> v(4096);
  uint32_t s = 12345;
  for (auto& x : v) {
    // Wraps modulo 2^32. The + 1 below is done in long double, so x lies in (0, 1] and ln never
    // gets 0.
    s = s * 134775813u + 1;
    x = (static_cast<long double>(s) + 1) * 0x1p-32L;
  }
  return v;
}

template <long double (*F)(long double), bool kExpArgs>
void BM_Scalar(benchmark::State& state) {
  std::vector<long double> args = Draws();
  if (kExpArgs) {
    // Maps (0, 1] to (-3, 3]; 0.75 becomes 1.5.
    for (auto& x : args) x = (x - 0.5L) * 6;
  }
  for (auto _ : state) {
    for (long double x : args) benchmark::DoNotOptimize(F(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}

long double RuntimeLn(long double x) { return std::log(x); }
long double RuntimeExp(long double x) { return std::exp(x); }

BENCHMARK(BM_Scalar<ExactLn, false>)->Name("ExactLn");
BENCHMARK(BM_Scalar<RuntimeLn, false>)->Name("RuntimeLogl");
BENCHMARK(BM_Scalar<ExactExp, true>)->Name("ExactExp");
BENCHMARK(BM_Scalar<RuntimeExp, true>)->Name("RuntimeExpl");

}  // namespace
