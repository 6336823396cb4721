#pragma once

#include "prob/statistics/TStatisticDef.h"

// The sample's standard deviation with the divisor m - 1.
struct TSdStatistic {
  // SampleSd around SampleMean: the square root of the variance's quotient in
  // extended, rounded. Throws EArithError (InvalidOp) for m < 2, (Overflow)
  // when the sum is not finite or the result lies beyond the double range.
  static double Row(const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch);

  static constexpr TStatisticDef Def{
      .Statistic = TStatistic::Sd,
      .Key = "sd",
      .MenuText = "Standard &Deviation (n \u2212 1)",
      .LegendTitle = "SD Histogram",
      .MeanLabel = "Mean of sample SDs",
      .Plural = "SDs",
      .Singular = "SD",
      .Subject = "The standard deviation",
      .Group = TStatisticGroup::Spread,
      .NeedsTwoObservations = true,
      .NeedsStandardising = false,
      .AgainstStandardError = false,
      .SkewnessKnown = false,
      .OnValueAxis = false,
      .Row = &Row,
      .Lattice = &NoLattice,
  };
};
