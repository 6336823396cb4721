#pragma once

#include "prob/statistics/TStatisticDef.h"

// The sample mean standardised with the population's mean and standard
// deviation: how many standard errors it lies from mu.
struct TZStatistic {
  // ((extended)SampleMean - mu) / (sigma / sqrt(m)) in extended, rounded.
  // Throws EArithError when the sum is not finite, when sigma is 0 or when
  // the result lies beyond the double range.
  static double Row(const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch);

  static constexpr TStatisticDef Def{
      .Statistic = TStatistic::Z,
      .Key = "z",
      .MenuText = "Standardised Mean &z",
      .LegendTitle = "z Histogram",
      .MeanLabel = "Mean of sample z values",
      .Plural = "z values",
      .Singular = "z value",
      .Subject = "The standardised mean z",
      .Group = TStatisticGroup::Location,
      .Location = TLocationLaw::Standardised,
      .NeedsTwoObservations = false,
      .NeedsStandardising = true,
      .AgainstStandardError = false,
      .SkewnessKnown = true,
      .OnValueAxis = false,
      .Row = &Row,
      .Lattice = &NoLattice,
  };
};
