#pragma once

#include "prob/statistics/TStatisticDef.h"

// The mean of the sample, the statistic the central limit theorem is about.
struct TMeanStatistic {
  // SampleMean: FDiv(sum, m) rounded to double, as the run has always
  // computed it. Throws EArithError (Overflow) when the sum is not finite.
  static double Row(const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch);
  // Multiples of 1 / m from the least value up, aligned on theory's mean.
  static TStatisticLattice Lattice(int m, double least);

  static constexpr TStatisticDef Def{
      .Statistic = TStatistic::Mean,
      .Key = "mean",
      .MenuText = "&Mean",
      .LegendTitle = "x-Mean Histogram",
      .MeanLabel = "Mean of sample means",
      .Plural = "means",
      .Singular = "mean",
      .Subject = "The mean",
      .Group = TStatisticGroup::Location,
      .Location = TLocationLaw::Mean,
      .NeedsTwoObservations = false,
      .NeedsStandardising = false,
      .AgainstStandardError = true,
      .SkewnessKnown = true,
      .OnValueAxis = true,
      .Row = &Row,
      .Lattice = &Lattice,
  };
};
