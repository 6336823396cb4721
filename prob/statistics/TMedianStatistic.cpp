#include "prob/statistics/TMedianStatistic.h"

#include <algorithm>

#include "platform/FloatMath.h"

double TMedianStatistic::Row(const double* values, int m, double, double, double, std::vector<double>& scratch) {
  scratch.assign(values, values + m);
  const auto upper = scratch.begin() + m / 2;
  std::nth_element(scratch.begin(), upper, scratch.end());
  if (m % 2 == 1) return *upper;
  // Everything before the upper middle value is at most it; the lower middle
  // value is the largest of them.
  const double lower = *std::max_element(scratch.begin(), upper);
  return FStore((static_cast<TExtended>(lower) + *upper) / 2.0L);
}

TStatisticLattice TMedianStatistic::Lattice(int m, double least) { return {m % 2 == 0 ? 2 : 1, least, false}; }
