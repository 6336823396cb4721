#pragma once

#include "prob/statistics/TStatisticDef.h"

// The sample's variance with the divisor m - 1.
struct TVarianceStatistic {
  // SampleVariance around SampleMean, rounded. Throws EArithError (InvalidOp)
  // for m < 2, (Overflow) when the sum is not finite or the result lies
  // beyond the double range.
  static double Row(const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch);

  static constexpr TStatisticDef Def{
      .Statistic = TStatistic::Variance,
      .Key = "variance",
      .MenuText = "&Variance (n \u2212 1)",
      .LegendTitle = "Variance Histogram",
      .MeanLabel = "Mean of sample variances",
      .Plural = "variances",
      .Singular = "variance",
      .Subject = "The variance",
      .Group = TStatisticGroup::Spread,
      .Squared = true,
      .NeedsTwoObservations = true,
      .NeedsStandardising = false,
      .AgainstStandardError = false,
      .SkewnessKnown = false,
      .OnValueAxis = false,
      .Row = &Row,
      .Lattice = &NoLattice,
  };
};
