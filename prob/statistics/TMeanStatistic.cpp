/*
 * Divides the sum it is handed by m, so the row's values are not read again.
 */
#include "prob/statistics/TMeanStatistic.h"

#include "prob/statistics/SampleMoments.h"

double TMeanStatistic::Row(const double*, int m, double sum, double, double, std::vector<double>&) {
  return SampleMean(sum, m);
}

TStatisticLattice TMeanStatistic::Lattice(int m, double least) { return {m, least, true}; }
