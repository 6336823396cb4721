/*
 * Gets a row's range from a single pass over its values.
 */
#include "prob/statistics/TRangeStatistic.h"

#include <algorithm>

#include "platform/FloatMath.h"

double TRangeStatistic::Row(const double* values, int m, double, double, double, std::vector<double>&) {
  const auto [lo, hi] = std::minmax_element(values, values + m);
  return FStore(static_cast<TExtended>(*hi) - *lo);
}

// The least value cancels in a difference: 7 and 5 give 2, equal values give 0.
TStatisticLattice TRangeStatistic::Lattice(int, double) { return {1, 0.0, false}; }
