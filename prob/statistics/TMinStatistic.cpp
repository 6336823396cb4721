/*
 * Finds a row's least value in one pass; m must be at least 1, as the result is dereferenced.
 */
#include "prob/statistics/TMinStatistic.h"

#include <algorithm>

double TMinStatistic::Row(const double* values, int m, double, double, double, std::vector<double>&) {
  return *std::min_element(values, values + m);
}

TStatisticLattice TMinStatistic::Lattice(int, double least) { return {1, least, false}; }
