/*
 * Describes the sample minimum as one constant TStatisticDef, whose Row and Lattice pointers lead
 * a caller to the two static functions.
 */
#pragma once

#include "prob/statistics/TStatisticDef.h"

// The least of the sample's values.
struct TMinStatistic {
  // The least value.
  static double Row(const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch);
  // Whole numbers from the least value up.
  static TStatisticLattice Lattice(int m, double least);

  // Rank selects the law within the Order group; Location, TimesM and Squared keep their defaults,
  // being read in other groups only. One observation is enough: it is its own minimum.
  static constexpr TStatisticDef Def{
      .Statistic = TStatistic::Min,
      .Key = "min",
      .MenuText = "M&inimum",
      .LegendTitle = "Minimum Histogram",
      .MeanLabel = "Mean of sample minima",
      .Plural = "minima",
      .Singular = "minimum",
      .Subject = "The minimum",
      .Group = TStatisticGroup::Order,
      .Rank = TOrderRank::Least,
      .NeedsTwoObservations = false,
      .NeedsStandardising = false,
      .AgainstStandardError = false,
      .SkewnessKnown = false,
      .OnValueAxis = true,
      .Row = &Row,
      .Lattice = &Lattice,
  };
};
