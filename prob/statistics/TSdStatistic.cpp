/*
 * Takes the mean from sum first, then the values' spread around it.
 */
#include "prob/statistics/TSdStatistic.h"

#include "prob/statistics/SampleMoments.h"

double TSdStatistic::Row(const double* values, int m, double sum, double, double, std::vector<double>&) {
  return SampleSd(values, m, SampleMean(sum, m));
}
