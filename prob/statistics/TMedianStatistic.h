#pragma once

#include "prob/statistics/TStatisticDef.h"

// The median: the middle of the sample's values.
struct TMedianStatistic {
  // The middle of the values sorted (a copy in scratch); for even m the two
  // middle values a <= b as ((extended)a + b) / 2, rounded, so that huge
  // values do not overflow.
  static double Row(const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch);
  // Whole numbers for an odd m, multiples of 1 / 2 for an even m, from the
  // least value up.
  static TStatisticLattice Lattice(int m, double least);

  static constexpr TStatisticDef Def{
      .Statistic = TStatistic::Median,
      .Key = "median",
      .MenuText = "Medi&an",
      .LegendTitle = "Median Histogram",
      .MeanLabel = "Mean of sample medians",
      .Plural = "medians",
      .Singular = "median",
      .Subject = "The median",
      .Group = TStatisticGroup::Order,
      .Rank = TOrderRank::Middle,
      .NeedsTwoObservations = false,
      .NeedsStandardising = false,
      .AgainstStandardError = false,
      .SkewnessKnown = false,
      .OnValueAxis = true,
      .Row = &Row,
      .Lattice = &Lattice,
  };
};
