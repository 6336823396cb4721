#pragma once

#include "prob/statistics/TStatisticDef.h"

// Student's t: the sample mean standardised with the population's mean and
// the sample's own standard deviation.
struct TTStatistic {
  // As z with SampleSd in place of sigma. A row whose sd is 0 has no t: it
  // gives +inf or -inf by the sign of mean - mu (the limit as the spread
  // shrinks), NaN when mean == mu, and a quotient beyond the double range
  // gives the infinity of its sign; the histogram counts these outside its
  // regular bins. Throws EArithError when the sum is not finite and
  // (InvalidOp) for m < 2.
  static double Row(const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch);

  static constexpr TStatisticDef Def{
      .Statistic = TStatistic::T,
      .Key = "t",
      .MenuText = "Studentised Mean &t",
      .LegendTitle = "t Histogram",
      .MeanLabel = "Mean of sample t values",
      .Plural = "t values",
      .Singular = "t value",
      .Subject = "The t statistic",
      .Group = TStatisticGroup::Location,
      .Location = TLocationLaw::Studentised,
      .NeedsTwoObservations = true,
      .NeedsStandardising = true,
      .AgainstStandardError = false,
      .SkewnessKnown = false,
      .OnValueAxis = false,
      .Row = &Row,
      .Lattice = &NoLattice,
  };
};
