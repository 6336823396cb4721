/*
 * Passes the sum it is handed through once it is known to be finite.
 */
#include "prob/statistics/TSumStatistic.h"

#include <cmath>

#include "platform/FloatMath.h"

double TSumStatistic::Row(const double*, int, double sum, double, double, std::vector<double>&) {
  if (!std::isfinite(sum)) throw EArithError(EArithError::TKind::Overflow);
  return sum;
}

TStatisticLattice TSumStatistic::Lattice(int m, double least) {
  // With m = 3 and least = 2 the lattice starts at 6.
  return {1, static_cast<double>(FStore(static_cast<TExtended>(least) * m)), true};
}
