/*
 * Measures the mean's distance from mu in standard errors.
 */
#include "prob/statistics/TZStatistic.h"

#include "platform/FloatMath.h"
#include "prob/statistics/SampleMoments.h"

double TZStatistic::Row(const double*, int m, double sum, double mu, double sigma, std::vector<double>&) {
  // With sigma = 6 and m = 9 this is 2, so a mean 3 above mu gives 1.5.
  const TExtended standardError = FDiv(sigma, FSqrt(m));
  return FStore(FDiv(static_cast<TExtended>(SampleMean(sum, m)) - mu, standardError));
}
