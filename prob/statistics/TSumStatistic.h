#pragma once

#include "prob/statistics/TStatisticDef.h"

// The sum of the sample's values.
struct TSumStatistic {
  // The sum itself. Throws EArithError (Overflow) when it is not finite.
  static double Row(const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch);
  // Whole numbers from m times the least value up (rounded as a double),
  // aligned on theory's mean.
  static TStatisticLattice Lattice(int m, double least);

  static constexpr TStatisticDef Def{
      .Statistic = TStatistic::Sum,
      .Key = "sum",
      .MenuText = "&Sum",
      .LegendTitle = "Sum Histogram",
      .MeanLabel = "Mean of sample sums",
      .Plural = "sums",
      .Singular = "sum",
      .Subject = "The sum",
      .Group = TStatisticGroup::Location,
      .Location = TLocationLaw::Mean,
      .TimesM = true,
      .NeedsTwoObservations = false,
      .NeedsStandardising = false,
      .AgainstStandardError = false,
      .SkewnessKnown = true,
      .OnValueAxis = false,
      .Row = &Row,
      .Lattice = &Lattice,
  };
};
