#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/FloatMath.h"
#include "prob/TBernoulliRows.h"
#include "prob/TKindRows.h"
#include "prob/TProbDistDef.h"
#include "prob/TRowSum.h"

// BM_SampleKind/<Kind>/<Path>: 500 rows of 1000 observations, row after row
// as the program samples them. Path Scalar is one Sample call per value, the
// reference every other path matches bit for bit.
namespace {

constexpr int Rows = 500;
constexpr int Columns = 1000;

struct TKindSetup {
  const char* Name;
  TDistType Kind;
  double P1, P2;  // (a, b), lambda, p or (mu, sigma^2): the start values of the program
};

const TKindSetup kKinds[] = {{"Exponential", dtExponential, 1.0, 0},
                             {"Geometric", dtGeometric, 0.2, 0},
                             {"Lognormal", dtLognormal, 0.0, 1.0},
                             {"Normal", dtNormal, 0.0, 1.0},
                             {"Uniform", dtUniform, 0.0, 1.0}};

// `rows` rows of `columns` values, one kernel call per row.
void SampleRows(TSimdPath path, const TKindSetup& k, uint32_t& state, double* out, int rows,
                int columns) {
  const int Columns = columns;
  for (int r = 0; r < rows; ++r, out += Columns) {
    switch (k.Kind) {
      case dtExponential:
        ExponentialRowWith(path, state, FDiv(1.0_ext, k.P1), Columns, out);
        break;
      case dtGeometric:
        GeometricRowWith(path, state, FLn(1.0_ext - k.P1), Columns, out);
        break;
      case dtLognormal:
        LognormalRowWith(path, state, FSqrt(k.P2), k.P1, Columns, out);
        break;
      case dtNormal:
        NormalRowWith(path, state, FSqrt(k.P2), k.P1, Columns, out);
        break;
      default:
        UniformRowWith(path, state, k.P1, k.P2, Columns, out);
        break;
    }
  }
}

void BM_SampleKind(benchmark::State& state, const TKindSetup& k, int path, bool oneCall) {
  std::vector<double> rows(size_t{Rows} * Columns);
  uint32_t seed = 1;
  if (path < 0) {
    TProbDist dist;
    dist.SetDistType(k.Kind);
    dist.Params[SlotA] = dist.Params[SlotMu] = k.P1;
    dist.Params[SlotB] = dist.Params[SlotSigmaSq] = k.P2;
    dist.Params[SlotP] = dist.Params[SlotLambda] = k.P1;
    for (auto _ : state) {
      for (double& x : rows) x = dist.Sample(seed);
      benchmark::DoNotOptimize(rows.data());
    }
  } else {
    for (auto _ : state) {
      SampleRows(static_cast<TSimdPath>(path), k, seed, rows.data(), oneCall ? 1 : Rows,
                 oneCall ? Rows * Columns : Columns);
      benchmark::DoNotOptimize(rows.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * Rows * Columns);
}

// The row sums of 500 rows of 1000 observations, normal(10, 4) (values 0),
// Bernoulli(0.5) (1) or binomial(10, 0.5) (2): the long double chain as
// defined (path 0), ColumnSum row by row (1) and ColumnSums over all rows (2),
// which give the same bits.
void BM_RowSum(benchmark::State& state) {
  std::vector<double> rows(size_t{Rows} * Columns);
  uint32_t seed = 1;
  switch (state.range(1)) {
    case 0:
      NormalRowWith(BestKindPath(), seed, 2.0_ext, 10.0, Rows * Columns, rows.data());
      break;
    default:  // Bernoulli(0.5) or binomial(10, 0.5): whole numbers
      CountBelowRows(seed, uint64_t{1} << 31, state.range(1) == 1 ? 1 : 10, Rows * Columns, rows.data());
      break;
  }
  const bool chain = state.range(0) == 0;
  std::vector<double> sums(Rows);
  for (auto _ : state) {
    if (state.range(0) == 2) {
      ColumnSums(rows.data(), Rows, Columns, sums.data());
      benchmark::DoNotOptimize(sums.data());
      continue;
    }
    double total = 0;
    for (int r = 0; r < Rows; ++r) {
      const double* row = &rows[size_t(r) * Columns];
      double sum = 0.0;
      if (chain) {
        for (int j = 0; j < Columns; ++j) sum = static_cast<double>(static_cast<TExtended>(sum) + row[j]);
      } else {
        sum = ColumnSum(row, Columns);
      }
      total += sum;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * Rows * Columns);
}
BENCHMARK(BM_RowSum)
    ->ArgNames({"path", "values"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// BM_KindRows/<kind>[/<lambda>]: 500 rows of 1000 values through the kind's
// row function, row after row as a run draws them, without the run's counting:
// Poisson for means across its range (its thresholds are built once per mean),
// and the kinds whose normals come from the ziggurat at their start values.
void BM_KindRows(benchmark::State& state, TDistType kind, double lambda) {
  TProbDist dist;
  dist.SetDistType(kind);
  dist.Params = StartParams;
  if (kind == dtPoisson) dist.Params[SlotPoissonLambda] = lambda;
  std::vector<double> rows(size_t{Rows} * Columns);
  uint32_t seed = 1;
  for (auto _ : state) {
    for (int r = 0; r < Rows; ++r) dist.SampleRowFrom(seed, &rows[size_t(r) * Columns], Columns);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * Rows * Columns);
}

const bool kKindRowsRegistered = [] {
  for (const double lambda : {0.3, 1.0, 4.0, 30.0, 100.0, 900.0, 10000.0}) {
    char name[64];
    std::snprintf(name, sizeof name, "BM_KindRows/Poisson/%g", lambda);
    benchmark::RegisterBenchmark(name, BM_KindRows, dtPoisson, lambda)->Unit(benchmark::kMillisecond);
  }
  for (const TDistType kind : {dtStudentT, dtGamma, dtNormalMixture})
    benchmark::RegisterBenchmark((std::string("BM_KindRows/") + DistNames[kind]).c_str(), BM_KindRows, kind, 0.0)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

const bool kRegistered = [] {
  const char* const paths[] = {"Plain", "Portable", "Sse", "Avx2", "Avx512"};
  for (const TKindSetup& k : kKinds) {
    benchmark::RegisterBenchmark((std::string("BM_SampleKind/") + k.Name + "/Scalar").c_str(),
                                 BM_SampleKind, k, -1, false)
        ->Unit(benchmark::kMillisecond);
    for (int p = 0; p < 5; ++p) {
      if (!SimdPathSupported(static_cast<TSimdPath>(p))) continue;
      benchmark::RegisterBenchmark((std::string("BM_SampleKind/") + k.Name + "/" + paths[p]).c_str(),
                                   BM_SampleKind, k, p, false)
          ->Unit(benchmark::kMillisecond);
      // The same values as one row of 500,000: one-draw kinds share it with a
      // second thread, so this one is timed on the wall clock.
      if (p != 0)
        benchmark::RegisterBenchmark(
            (std::string("BM_SampleKindOneCall/") + k.Name + "/" + paths[p]).c_str(),
            BM_SampleKind, k, p, true)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
