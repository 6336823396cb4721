#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

class TStatisticLaw;

// The exact laws and moments of the statistics of the sorted values of m
// draws from a population: the r-th smallest, the mean of the middle two of
// 2k (the even median) and the range. Over a population's atoms they are
// finite sums; otherwise integrals of its quantile function against the laws
// of uniforms' order statistics (TQuadrature), good to about 1e-10, the
// double ones behind the even median's and the range's moments to about 1e-7.
// A moment E[(T - c)^p] is asked for p of at most 3.
class TOrderStatistics {
 public:
  // A population on more atoms than this gets no sd and skewness of its
  // range: their sums take time quadratic in the count.
  static constexpr size_t MaxPairAtoms = 1024;

  // P(X_(r) < x) for the r-th smallest of m, 1 <= r <= m.
  static double OrderBelow(const TStatisticLaw& law, int r, int m, double x);
  // E[(X_(r) - c)^p]. Needs atoms or a quantile function.
  static double OrderMoment(const TStatisticLaw& law, int r, int m, double c, int p);

  // P(M < x) and E[(M - c)^p] for M the mean of the k-th and (k+1)-th
  // smallest of 2k values. Need atoms or a quantile function.
  static double EvenMedianBelow(const TStatisticLaw& law, int k, double x);
  static double EvenMedianMoment(const TStatisticLaw& law, int k, double c, int p);

  // P(R < r) and E[(R - c)^p] for the range R of m >= 2 values. Need atoms
  // or a quantile function.
  static double RangeBelow(const TStatisticLaw& law, int m, double r);
  static double RangeMoment(const TStatisticLaw& law, int m, double c, int p);

  // Mean, sd and skewness from meanOf() and central(c, p) = E[(T - c)^p],
  // each where moments of that order exist (p < existsBelow); the others are
  // left as they are.
  template <class M, class F>
  static void SetMomentsFrom(M meanOf, F central, double existsBelow, double& mean, double& sd, double& skewness);
};

template <class M, class F>
void TOrderStatistics::SetMomentsFrom(M meanOf, F central, double existsBelow, double& mean, double& sd,
                                      double& skewness) {
  if (!(existsBelow > 1)) return;
  mean = meanOf();
  if (!(existsBelow > 2)) return;
  const double variance = central(mean, 2);
  sd = variance >= 0 ? std::sqrt(variance) : std::numeric_limits<double>::quiet_NaN();
  if (existsBelow > 3 && variance > 0) skewness = central(mean, 3) / (variance * sd);
}
