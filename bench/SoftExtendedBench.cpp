/*
 * Times TSoftExtended arithmetic against the platform's long double, operation by operation. One
 * table of pseudo-random operands is built on first use and shared by the benchmarks, so both
 * types work on the same numbers in the same order. Templated loops run an operation or conversion
 * over that table, and registrations at the end pair each soft type's benchmark with its long
 * double twin.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/SoftExtended.h"

namespace {

// Operands as formulas see them: normal numbers between 2^-8 and 2^8 with
// full significands, the same values for both types.
struct TOperands {
  std::vector<TSoftExtended> soft;
  std::vector<long double> native;
};

const TOperands& Operands() {
  // Built once, at the first call; the benchmarks fetch their operands before their timed loops,
  // so this work is not measured.
  static const TOperands operands = [] {
    TOperands o;
    // A fixed, nonzero seed repeats the same operands in every run; from zero the xorshift steps
    // below would stay at zero.
    uint64_t s = 88172645463325252u;
    for (int i = 0; i < 4096; ++i) {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      const int exponent = static_cast<int>(s % 17) - 8;
      // Setting bit 63 makes the leading significand bit explicit, so no operand is zero and
      // division is always defined.
      const uint64_t significand = s | (uint64_t{1} << 63);
      const auto x =
          TSoftExtended::FromBits(static_cast<uint16_t>(TSoftExtended::ExponentBias + exponent), significand);
      o.soft.push_back(x);
      // The same number, exactly: the significand's top 53 bits and the rest.
      const double hi = std::ldexp(static_cast<double>(significand >> 11), exponent - 52);
      const double lo = std::ldexp(static_cast<double>(significand & 0x7FF), exponent - 63);
      o.native.push_back(static_cast<long double>(hi) + lo);
    }
    return o;
  }();
  return operands;
}

template <class T>
const std::vector<T>& Values();
template <>
const std::vector<TSoftExtended>& Values() {
  return Operands().soft;
}
template <>
const std::vector<long double>& Values() {
  return Operands().native;
}

// Op is a template argument rather than a run-time pointer, so the compiler can inline the
// operation into the loop.
template <class T, T (*Op)(T, T)>
void BM_Binary(benchmark::State& state) {
  const std::vector<T>& v = Values<T>();
  for (auto _ : state) {
    // Neighbours form the pairs: 4096 operands give 4095 operations a pass, hence the size less
    // one in the item count.
    for (size_t i = 0; i + 1 < v.size(); ++i) benchmark::DoNotOptimize(Op(v[i], v[i + 1]));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size() - 1));
}

template <class T, T (*Op)(T)>
void BM_Unary(benchmark::State& state) {
  const std::vector<T>& v = Values<T>();
  for (auto _ : state) {
    for (const T& x : v) benchmark::DoNotOptimize(Op(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}

// Conversions both ways and a comparison, as formulas mix doubles in.
template <class T>
void BM_ToDouble(benchmark::State& state) {
  const std::vector<T>& v = Values<T>();
  for (auto _ : state) {
    for (const T& x : v) benchmark::DoNotOptimize(static_cast<double>(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}

template <class T>
void BM_FromDouble(benchmark::State& state) {
  std::vector<double> d;
  // Both instantiations start from the soft operands rounded to double, so they convert identical
  // inputs; the rounding happens before timing starts.
  for (const TSoftExtended& x : Values<TSoftExtended>()) d.push_back(static_cast<double>(x));
  for (auto _ : state) {
    for (double x : d) benchmark::DoNotOptimize(static_cast<T>(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.size()));
}

template <class T>
void BM_Less(benchmark::State& state) {
  const std::vector<T>& v = Values<T>();
  for (auto _ : state) {
    for (size_t i = 0; i + 1 < v.size(); ++i) benchmark::DoNotOptimize(v[i] < v[i + 1]);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size() - 1));
}

TSoftExtended SoftAdd(TSoftExtended a, TSoftExtended b) { return a + b; }
TSoftExtended SoftMul(TSoftExtended a, TSoftExtended b) { return a * b; }
TSoftExtended SoftDiv(TSoftExtended a, TSoftExtended b) { return a / b; }
TSoftExtended SoftSqrt(TSoftExtended x) {
  // Sqrt takes a flags argument; the benchmark drops what it holds.
  TSoftExtended::TFlags ignored;
  return TSoftExtended::Sqrt(x, ignored);
}
long double NativeAdd(long double a, long double b) { return a + b; }
long double NativeMul(long double a, long double b) { return a * b; }
long double NativeDiv(long double a, long double b) { return a / b; }
long double NativeSqrt(long double x) { return std::sqrt(x); }

BENCHMARK(BM_Binary<TSoftExtended, SoftAdd>)->Name("SoftExtendedAdd");
BENCHMARK(BM_Binary<long double, NativeAdd>)->Name("LongDoubleAdd");
BENCHMARK(BM_Binary<TSoftExtended, SoftMul>)->Name("SoftExtendedMul");
BENCHMARK(BM_Binary<long double, NativeMul>)->Name("LongDoubleMul");
BENCHMARK(BM_Binary<TSoftExtended, SoftDiv>)->Name("SoftExtendedDiv");
BENCHMARK(BM_Binary<long double, NativeDiv>)->Name("LongDoubleDiv");
BENCHMARK(BM_Unary<TSoftExtended, SoftSqrt>)->Name("SoftExtendedSqrt");
BENCHMARK(BM_Unary<long double, NativeSqrt>)->Name("LongDoubleSqrt");
BENCHMARK(BM_ToDouble<TSoftExtended>)->Name("SoftExtendedToDouble");
BENCHMARK(BM_ToDouble<long double>)->Name("LongDoubleToDouble");
BENCHMARK(BM_FromDouble<TSoftExtended>)->Name("SoftExtendedFromDouble");
BENCHMARK(BM_FromDouble<long double>)->Name("LongDoubleFromDouble");
BENCHMARK(BM_Less<TSoftExtended>)->Name("SoftExtendedLess");
BENCHMARK(BM_Less<long double>)->Name("LongDoubleLess");

}  // namespace
