/*
 * Reduces one row of m sample values to a single number, and says in words when a distribution or
 * a sample size cannot support that number. StatisticProblem is the gate and RowStatistic the
 * calculation: the latter repeats none of the gate's tests, so a caller has to ask first, or a row
 * of one value would divide by m - 1 = 0. Nothing is kept between calls; the only buffer is the
 * caller's scratch, which the median overwrites.
 */
#include "sim/TStatistic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/FloatMath.h"
#include "prob/TProbDistDef.h"

namespace {

// The mean exactly as the run computes it. Once a sum overflows it stays
// infinite (or NaN), so checking the end suffices.
double MeanOf(double sum, int m) {
  if (!std::isfinite(sum)) throw EArithError(EArithError::TKind::Overflow);
  return static_cast<double>(FDiv(sum, m));
}

// The sum of squared deviations from `mean` divided by m - 1, in extended.
TExtended SampleVariance(const double* values, int m, double mean) {
  TExtended squares = 0.0L;
  for (int j = 0; j < m; ++j) {
    const TExtended deviation = static_cast<TExtended>(values[j]) - mean;
    squares += deviation * deviation;
  }
  return FDiv(squares, m - 1);
}

// Works on a copy, since nth_element reorders what it is given. For 7, 1, 5, 3 the upper middle
// value is 5, the largest before it is 3, and the result is 4. Needs m of at least 1.
double Median(const double* values, int m, std::vector<double>& scratch) {
  scratch.assign(values, values + m);
  const auto upper = scratch.begin() + m / 2;
  std::nth_element(scratch.begin(), upper, scratch.end());
  if (m % 2 == 1) return *upper;
  // Everything before the upper middle value is at most it; the lower middle
  // value is the largest of them.
  const double lower = *std::max_element(scratch.begin(), upper);
  // Added in extended, so two middle values near the largest double do not overflow before the
  // halving.
  return FStore((static_cast<TExtended>(lower) + *upper) / 2.0L);
}

// The kind's name as its list entry starts, without the parameters: "Cauchy".
std::string KindName(TDistType kind) {
  const std::string text = DistListTexts[kind];
  // A text without " (" is returned whole, as substr takes npos for the rest.
  return text.substr(0, text.find(" ("));
}

// Why the population cannot standardise a mean, or nothing.
std::string StandardisingProblem(const std::string& what, const TProbDist& dist) {
  const std::string needs = what + " needs a population with a finite mean and variance; ";
  if (KindRow(dist.DistType).Values == TKindValues::Population && !dist.Population)
    return needs + "no population has been opened.";
  const std::string article = KindRow(dist.DistType).Article;
  const std::string kind = article + KindName(dist.DistType) + " distribution";
  if (!dist.HasMean()) return needs + kind + " has neither.";
  if (!dist.HasFiniteVariance()) return needs + kind + " has an infinite variance.";
  double variance = 0.0;
  try {
    variance = dist.Variance();
    // Computed only to learn whether it throws.
    static_cast<void>(dist.Mean());
  } catch (const EArithError&) {
    return needs + "the moments of " + kind + " are too large to compute.";
  }
  // Sigma would be 0, and z divides by sigma / sqrt(m).
  if (variance == 0.0) return what + " needs a population whose values vary; this one has variance 0.";
  return {};
}

std::string TooFewObservations(const std::string& what) {
  return what + " needs at least 2 observations per sample.";
}

}  // namespace

std::optional<TStatistic> StatisticNamed(std::string_view key) {
  // Folds ASCII letters of the key only, so the entries of StatisticKeys must be lower case to
  // match.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (int s = 0; s < StatisticCount; ++s) {
    const std::string_view candidate = StatisticKeys[s];
    // Equal sizes are required first: equal() is given no end for the candidate and would
    // otherwise read past it.
    if (key.size() == candidate.size() &&
        std::equal(key.begin(), key.end(), candidate.begin(), [&](char a, char b) { return lower(a) == b; }))
      return static_cast<TStatistic>(s);
  }
  return std::nullopt;
}

double RowStatistic(TStatistic s, const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch) {
  switch (s) {
    case TStatistic::Mean:
      return MeanOf(sum, m);
    case TStatistic::Sum:
      if (!std::isfinite(sum)) throw EArithError(EArithError::TKind::Overflow);
      return sum;
    case TStatistic::Median:
      return Median(values, m, scratch);
    case TStatistic::Sd:
      return FStore(FSqrt(SampleVariance(values, m, MeanOf(sum, m))));
    case TStatistic::Variance:
      return FStore(SampleVariance(values, m, MeanOf(sum, m)));
    case TStatistic::Min:
      return *std::min_element(values, values + m);
    case TStatistic::Max:
      return *std::max_element(values, values + m);
    case TStatistic::Range: {
      const auto [lo, hi] = std::minmax_element(values, values + m);
      return FStore(static_cast<TExtended>(*hi) - *lo);
    }
    case TStatistic::Z: {
      // With sigma 6 and m 9 this is 2, so a mean of 13 against mu 10 gives z = 1.5.
      const TExtended standardError = FDiv(sigma, FSqrt(m));
      return FStore(FDiv(static_cast<TExtended>(MeanOf(sum, m)) - mu, standardError));
    }
    case TStatistic::T: {
      const double mean = MeanOf(sum, m);
      const double sd = FStore(FSqrt(SampleVariance(values, m, mean)));
      const TExtended deviation = static_cast<TExtended>(mean) - mu;
      // Settled before the division: a row 5, 5, 5 gives plus infinity for mu 4 and NaN for mu 5,
      // so callers must expect values that are not finite.
      if (sd == 0.0) {
        if (deviation == 0) return std::numeric_limits<double>::quiet_NaN();
        return deviation > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
      }
      // Rounded without a check: a t beyond the double range becomes the
      // infinity of its sign, as a row without spread does.
      return static_cast<double>(deviation / (sd / FSqrt(m)));
    }
  }
  return 0.0;
}

std::string StatisticProblem(TStatistic s, const TProbDist& dist, int m) {
  switch (s) {
    case TStatistic::Sd:
      return m < 2 ? TooFewObservations("The standard deviation") : std::string();
    case TStatistic::Variance:
      return m < 2 ? TooFewObservations("The variance") : std::string();
    case TStatistic::Z:
      return StandardisingProblem("The standardised mean z", dist);
    case TStatistic::T: {
      std::string problem = StandardisingProblem("The t statistic", dist);
      // Z has no such limit, because its spread comes from sigma and not from the row.
      if (problem.empty() && m < 2) problem = TooFewObservations("The t statistic");
      return problem;
    }
    default:
      return {};
  }
}
