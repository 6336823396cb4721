#include "prob/statistics/TTStatistic.h"

#include <limits>

#include "platform/FloatMath.h"
#include "prob/statistics/SampleMoments.h"

double TTStatistic::Row(const double* values, int m, double sum, double mu, double, std::vector<double>&) {
  const double mean = SampleMean(sum, m);
  const double sd = SampleSd(values, m, mean);
  const TExtended deviation = static_cast<TExtended>(mean) - mu;
  if (sd == 0.0) {
    if (deviation == 0) return std::numeric_limits<double>::quiet_NaN();
    return deviation > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  }
  // Rounded without a check: a t beyond the double range becomes the
  // infinity of its sign, as a row without spread does.
  return static_cast<double>(deviation / (sd / FSqrt(m)));
}
