#pragma once

#include <algorithm>
#include <vector>

#include "platform/Extended.h"
#include "prob/TRowSum.h"
#include "prob/statistics/TStatistic.h"

// Every statistic of one row computed from the definitions, with the
// documented order of operations but none of the statistics' own code: the
// reference their computations are held to. Unchecked: a sum or spread
// beyond the double range gives an infinity or NaN here, where the
// statistics throw.
struct TExpected {
  double Mean, Sum, Median, Sd, Variance, Min, Max, Range, Z, T;
};

// The statistics of `row` (at least one value) for a population of mean mu
// and standard deviation sigma; Sd, Variance and T are 0 for a single value.
inline TExpected Expected(const std::vector<double>& row, double mu, double sigma) {
  const int m = static_cast<int>(row.size());
  TExpected e{};
  e.Sum = ColumnSum(row.data(), m);
  e.Mean = static_cast<double>(static_cast<TExtended>(e.Sum) / m);
  std::vector<double> sorted = row;
  std::sort(sorted.begin(), sorted.end());
  e.Median = m % 2 == 1 ? sorted[m / 2]
                        : static_cast<double>((static_cast<TExtended>(sorted[m / 2 - 1]) + sorted[m / 2]) / 2);
  e.Min = sorted.front();
  e.Max = sorted.back();
  e.Range = static_cast<double>(static_cast<TExtended>(e.Max) - e.Min);
  const TExtended root = ExtSqrt(m);
  e.Z = static_cast<double>((static_cast<TExtended>(e.Mean) - mu) / (sigma / root));
  if (m >= 2) {
    TExtended squares = 0;
    for (double x : row) squares += (static_cast<TExtended>(x) - e.Mean) * (static_cast<TExtended>(x) - e.Mean);
    e.Variance = static_cast<double>(squares / (m - 1));
    e.Sd = static_cast<double>(ExtSqrt(squares / (m - 1)));
    e.T = static_cast<double>((static_cast<TExtended>(e.Mean) - mu) / (e.Sd / root));
  }
  return e;
}

// Statistic s of the reference.
constexpr double ExpectedOf(const TExpected& e, TStatistic s) {
  switch (s) {
    case TStatistic::Mean:
      return e.Mean;
    case TStatistic::Sum:
      return e.Sum;
    case TStatistic::Median:
      return e.Median;
    case TStatistic::Sd:
      return e.Sd;
    case TStatistic::Variance:
      return e.Variance;
    case TStatistic::Min:
      return e.Min;
    case TStatistic::Max:
      return e.Max;
    case TStatistic::Range:
      return e.Range;
    case TStatistic::Z:
      return e.Z;
    case TStatistic::T:
      return e.T;
  }
  return 0.0;
}
