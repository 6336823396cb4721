/*
 * Defines the maximum as a set of texts, flags and two functions that StatisticTable takes in, so
 * it is reached through that table like the other statistics.
 */
#pragma once

#include "prob/statistics/TStatisticDef.h"

// The greatest of the sample's values.
struct TMaxStatistic {
  // The greatest value.
  static double Row(const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch);
  // Whole numbers from the least value up.
  static TStatisticLattice Lattice(int m, double least);

  // With both Needs flags false, StatisticProblem accepts samples of one value and populations
  // without a mean.
  static constexpr TStatisticDef Def{
      .Statistic = TStatistic::Max,
      .Key = "max",
      .MenuText = "Ma&ximum",
      .LegendTitle = "Maximum Histogram",
      .MeanLabel = "Mean of sample maxima",
      .Plural = "maxima",
      .Singular = "maximum",
      .Subject = "The maximum",
      .Group = TStatisticGroup::Order,
      .Rank = TOrderRank::Greatest,
      .NeedsTwoObservations = false,
      .NeedsStandardising = false,
      .AgainstStandardError = false,
      .SkewnessKnown = false,
      .OnValueAxis = true,
      .Row = &Row,
      .Lattice = &Lattice,
  };
};
