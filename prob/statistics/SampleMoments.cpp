#include "prob/statistics/SampleMoments.h"

#include <cmath>

#include "platform/FloatMath.h"

double SampleMean(double sum, int m) {
  // Once a sum overflows it stays infinite (or NaN), so checking the end
  // suffices.
  if (!std::isfinite(sum)) throw EArithError(EArithError::TKind::Overflow);
  return static_cast<double>(FDiv(sum, m));
}

TExtended SampleVariance(const double* values, int m, double mean) {
  TExtended squares = 0.0L;
  for (int j = 0; j < m; ++j) {
    const TExtended deviation = static_cast<TExtended>(values[j]) - mean;
    squares += deviation * deviation;
  }
  return FDiv(squares, m - 1);
}

double SampleSd(const double* values, int m, double mean) { return FStore(FSqrt(SampleVariance(values, m, mean))); }
