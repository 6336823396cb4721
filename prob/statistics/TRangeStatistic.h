#pragma once

#include "prob/statistics/TStatisticDef.h"

// The range of the sample: its greatest value less its least.
struct TRangeStatistic {
  // (extended)Max - Min, rounded. Throws EArithError (Overflow) when the
  // difference lies beyond the double range.
  static double Row(const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch);
  // Whole numbers from 0 up.
  static TStatisticLattice Lattice(int m, double least);

  static constexpr TStatisticDef Def{
      .Statistic = TStatistic::Range,
      .Key = "range",
      .MenuText = "&Range",
      .LegendTitle = "Range Histogram",
      .MeanLabel = "Mean of sample ranges",
      .Plural = "ranges",
      .Singular = "range",
      .Subject = "The range",
      .Group = TStatisticGroup::Range,
      .NeedsTwoObservations = false,
      .NeedsStandardising = false,
      .AgainstStandardError = false,
      .SkewnessKnown = false,
      .OnValueAxis = false,
      .Row = &Row,
      .Lattice = &Lattice,
  };
};
