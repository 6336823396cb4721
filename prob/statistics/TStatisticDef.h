#pragma once

#include <cstdint>
#include <vector>

#include "prob/statistics/TStatistic.h"

// Where the values of a statistic of m whole numbers lie, so that bins can
// hold the same number of them each (histogram/WholeNumberBins.h).
struct TStatisticLattice {
  // The values are multiples of 1 / PerUnit; 0 when they lie on no lattice
  // the bins follow.
  int64_t PerUnit = 0;
  // The least value the statistic can take when every value is a whole
  // number of at least the `least` the lattice was asked for.
  double Least = 0.0;
  // True when the bins are aligned on theory's mean of the statistic (where
  // it lies on the lattice), false for the middle of the range.
  bool OnTheoryMean = false;
};

// Which of theory's laws describes the statistic: the central limit
// theorem's normal and its relatives (mean, sum, z, t), the law of the
// sample's spread (sd, variance), an order statistic (median, minimum,
// maximum) or the range of the sample.
enum class TStatisticGroup : uint8_t { Location, Spread, Order, Range };

// Which law of the location group: the values' mean, N(mu, sigma^2 / m)
// (for the sum times m); the mean standardised with sigma, N(0, 1) (z); or
// with the sample's own sd, Student t(m - 1) (t).
enum class TLocationLaw : uint8_t { Mean, Standardised, Studentised };

// Which of the sorted values an order statistic is: the least, the middle
// one (for an even m the mean of the middle two) or the greatest.
enum class TOrderRank : uint8_t { Least, Middle, Greatest };

// The statistic of one row of m values (1 <= m) whose ColumnSum is sum; mu and
// sigma are the population's mean and standard deviation. The contract of
// RowStatistic (StatisticTable.h).
using TRowStatistic = double (*)(const double* values, int m, double sum, double mu, double sigma,
                                 std::vector<double>& scratch);

// The lattice of the statistic of m whole numbers of at least `least`.
using TLatticeOf = TStatisticLattice (*)(int m, double least);

// Everything the program knows of one statistic: a row of StatisticTable,
// written in the statistic's own file (TMeanStatistic.h and its neighbours).
struct TStatisticDef {
  TStatistic Statistic;
  // Its name on the command line and in lesson files, lower case.
  const char* Key;
  // Its entry in the menu (UTF-8), '&' before the letter that chooses it.
  const char* MenuText;
  // The title of its histogram's legend.
  const char* LegendTitle;
  // The label of the mean of its values among the run's statistics.
  const char* MeanLabel;
  // Its values in the plural, inside a sentence ("Outside the range: ... medians").
  const char* Plural;
  // One of its values, inside a sentence ("Outside the range: ... 1 median").
  const char* Singular;
  // Its name at the start of a sentence saying why it cannot be shown.
  const char* Subject;
  TStatisticGroup Group;
  // What theory's law of its group needs to know of it (TStatisticTheory),
  // each read in its own group only. Location: which law, and whether law
  // and plotting range are the mean's times m.
  TLocationLaw Location = TLocationLaw::Mean;
  bool TimesM = false;
  // Spread: the variance, the square of the sd.
  bool Squared = false;
  // Order: which of the sorted values.
  TOrderRank Rank = TOrderRank::Middle;
  // Needs at least 2 observations per sample.
  bool NeedsTwoObservations;
  // Needs a population with a finite mean and a variance that is not 0: it
  // reads mu (and sigma) of the population.
  bool NeedsStandardising;
  // Shown against mu and the standard error sigma / sqrt(m): the
  // statistics' own lines (the shares within 1 and 2 standard errors) and the
  // normal curve N(mu, sigma^2 / m) instead of theory's curve.
  bool AgainstStandardError;
  // Theory's skewness is the statistic's own (gamma / sqrt(m)) also where its
  // law is only the normal approximation.
  bool SkewnessKnown;
  // Its values lie between the sample's least and greatest value, so that it
  // can be drawn on the population's axis (View > Same Axis).
  bool OnValueAxis;
  TRowStatistic Row;
  TLatticeOf Lattice;

  // True for the statistics of the sorted values: the median, minimum,
  // maximum and range. A population of separate values gives them separate values.
  constexpr bool OrderStatistic() const {
    return Group == TStatisticGroup::Order || Group == TStatisticGroup::Range;
  }

  // True for the sample mean itself: its values average to the population's
  // mean mu wherever that exists, also where theory gives it no law.
  constexpr bool AveragesToMu() const {
    return Group == TStatisticGroup::Location && Location == TLocationLaw::Mean && !TimesM;
  }
};

// The lattice of a statistic whose values lie on none.
inline TStatisticLattice NoLattice(int, double) { return {}; }
