#include "platform/ExactMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Arguments as the samplers produce them: draws k * 2^-32 for ln, values of
// a normal sample for exp.
std::vector<TExtended> Draws() {
  std::vector<TExtended> v(4096);
  uint32_t s = 12345;
  for (auto& x : v) {
    s = s * 134775813u + 1;
    x = (static_cast<TExtended>(s) + 1) * 0x1p-32_ext;
  }
  return v;
}

template <TExtended (*F)(TExtended), bool kExpArgs>
void BM_Scalar(benchmark::State& state) {
  std::vector<TExtended> args = Draws();
  if (kExpArgs) {
    for (auto& x : args) x = (x - 0.5_ext) * 6;
  }
  for (auto _ : state) {
    for (TExtended x : args) benchmark::DoNotOptimize(F(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}

BENCHMARK(BM_Scalar<ExactLn, false>)->Name("ExactLn");
BENCHMARK(BM_Scalar<ExactExp, true>)->Name("ExactExp");

#if !SAMPLORA_EXTENDED_IS_SOFT
// The C library's, for comparison, where they take the same type.
long double RuntimeLn(long double x) { return std::log(x); }
long double RuntimeExp(long double x) { return std::exp(x); }

BENCHMARK(BM_Scalar<RuntimeLn, false>)->Name("RuntimeLogl");
BENCHMARK(BM_Scalar<RuntimeExp, true>)->Name("RuntimeExpl");
#endif

}  // namespace
