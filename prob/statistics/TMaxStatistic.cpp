/*
 * Scans the row for its greatest value; m must be at least 1, as an empty row has no element to
 * read.
 */
#include "prob/statistics/TMaxStatistic.h"

#include <algorithm>

double TMaxStatistic::Row(const double* values, int m, double, double, double, std::vector<double>&) {
  return *std::max_element(values, values + m);
}

TStatisticLattice TMaxStatistic::Lattice(int, double least) { return {1, least, false}; }
