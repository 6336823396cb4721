/*
 * Takes the variance around the mean got from sum and rounds it to double last.
 */
#include "prob/statistics/TVarianceStatistic.h"

#include "platform/FloatMath.h"
#include "prob/statistics/SampleMoments.h"

double TVarianceStatistic::Row(const double* values, int m, double sum, double, double, std::vector<double>&) {
  return FStore(SampleVariance(values, m, SampleMean(sum, m)));
}
