#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include "prob/TProbDistCdf.h"
#include "prob/TProbDistDef.h"
#include "prob/statistics/StatisticTable.h"
#include "prob/theory/TBinProbsMemo.h"

// The population as the order statistics see it (prob/theory/TStatisticLaw.h).
class TStatisticLaw;
// The exact law of a sum of whole numbers (prob/theory/TLatticeSum.h).
class TLatticeSum;

// Where a statistic's histogram lies: its regular bins cover [Lower, Upper).
struct TStatisticRange {
  double Lower = 0.0;
  double Upper = 1.0;
};

// What theory says about one statistic of a sample of m values drawn from a
// distribution (parameters read once, at construction), by the law of the
// statistic's group and what its row of StatisticTable says of it:
//  - mean and sum: the normal of the central limit theorem, N(mu, sigma^2 / m)
//    scaled, exact for a normal population; a Cauchy population's mean has
//    exactly the population's own law, its sum that law scaled by m; a
//    whole-number kind's sum, and its mean, the sum over m, have their exact
//    law by convolution where the sum takes at most TLatticeSum::MaxValues
//    values (the normal beyond);
//  - median, minimum, maximum: the exact order-statistic law from the
//    population's CDF F: 1 - (1 - F)^m, F^m, and for the median of m = 2k + 1
//    the incomplete beta I_F(k + 1, k + 1). The median of m = 2k, the mean of
//    the two middle values, is exact too: its CDF is one integral over the
//    joint law of those two (given the k-th, the next is the least of k
//    values above it), evaluated numerically, for a discrete population a
//    finite sum over its values;
//  - range: exact likewise, one integral over the least value's law;
//  - variance and sd: sigma^2 chi^2(m-1) / (m-1) and its root for a normal
//    population; otherwise the normal with the variance's exact mean sigma^2
//    and variance (mu4 - sigma^4 (m-3)/(m-1)) / m (for the sd by the delta
//    method), which needs a finite fourth moment;
//  - z: N(0, 1); t: Student t(m - 1); exact for a normal population only.
// A population of a single point gives every statistic as a single point.
// Discrete populations put the order statistics on their own values (the
// even median on midpoints too), so those CDFs are steps. Numerical
// integrals are good to about 1e-10, the double ones behind the sd and
// skewness of the even median and the range to about 1e-7; those take
// milliseconds, up to a second for the normal mixture, whose quantiles are
// found by iteration. A kind of location and scale has its order statistics
// worked out on its standard member and moved, so that a centre far from 0
// or a tiny scale costs no more than the start values. The integrals a
// statistic's law needs are bounded by a count of integrand evaluations
// (TWorkBudget): where its moments and percentiles would take more, theory
// gives it no distribution (Known false). A single integral (one Below)
// stops at its depth, a few hundred thousand evaluations. A discrete
// population on more than 65536 values keeps
// its exact order-statistic CDFs but not their moments, and its even median
// and range are unknown; on more than 1024 values the range's sd and
// skewness are not computed. Nothing here throws but PlotRange. The bin
// probabilities asked for are remembered (the last few sets of edges), so
// that a picture's curve costs its integrals once; a theory may be read from
// several threads at once.
class TStatisticTheory : public std::enable_shared_from_this<TStatisticTheory> {
 public:
  // Requires 1 <= m <= 10000.
  TStatisticTheory(const TProbDist& dist, TStatistic statistic, int m);
  TStatisticTheory(const TStatisticTheory&) = delete;
  TStatisticTheory& operator=(const TStatisticTheory&) = delete;

  // The theory of `statistic` of m values of `dist`, shared with those asked
  // for lately with the same kind, parameters, population, statistic and m
  // (with the bin probabilities they remember), else built anew.
  static std::shared_ptr<const TStatisticTheory> Shared(const TProbDist& dist, TStatistic statistic, int m);
  // Shared's theory when it is remembered or its law takes at most
  // `evaluations` integrand evaluations (it is then remembered as Shared's);
  // null, having spent about that much work, when it would take more: for an
  // owner that builds a costly law elsewhere.
  static std::shared_ptr<const TStatisticTheory> SharedWithin(const TProbDist& dist, TStatistic statistic, int m,
                                                              int64_t evaluations);

  // False when theory gives this statistic no distribution here (the mean of
  // a Student t with nu <= 2, z of a Cauchy, the variance of a population
  // without a fourth moment, parameters no kind can sample, a law whose
  // integrals would not end within their budget); Below is then 0.
  bool Known() const { return shape_ != TShape::None; }

  // True when Below is the statistic's exact distribution, false for an
  // approximation (or when nothing is known). The law and the moments are
  // separate facts: the mean of uniforms has an approximate law, the normal,
  // but its exact mean and SD (MeanExact, SdExact).
  bool Exact() const { return exact_; }

  // True when Below is exactly the normal with Mean() and Sd(): the mean,
  // sum and z of a normal population.
  bool NormalExact() const { return exact_ && shape_ == TShape::Normal; }

  // True when Below is the exact law of the mean or sum of a whole-number
  // kind's values: a step at each value the statistic can take.
  bool OnLattice() const { return shape_ == TShape::Lattice; }

  // The mean, standard deviation and skewness of the distribution Below
  // describes, NaN where one does not exist, is infinite or is not computed
  // (see above). For the mean, sum and z the skewness is the statistic's
  // own, gamma / sqrt(m) with gamma the population's skewness, also where
  // Below is the normal.
  double Mean() const { return mean_; }
  double Sd() const { return sd_; }

  // True when Mean(), Sd() or Skewness() is the statistic's own, always where
  // the law is exact and also where it is only an approximation: the mean and
  // sum (mu, sigma / sqrt(m) scaled), z (0 and 1) and the skewness of the
  // three (TStatisticDef::SkewnessKnown), the variance's mean sigma^2, which
  // is known for every population with a finite sigma, and its sd where the
  // fourth moment is finite. False for the sd's and t's moments of a
  // population that is not normal, and for an approximate law's skewness.
  bool MeanExact() const { return meanExact_; }
  bool SdExact() const { return sdExact_; }
  bool SkewnessExact() const { return skewnessExact_; }
  double Skewness() const { return skewness_; }

  // P(statistic < x), in [0, 1]; x may be -inf or +inf.
  double Below(double x) const;

  // The probability of each histogram bin, in the shape of
  // TProbDistCdf::BinProbabilities: `edges` holds the n + 1 lower edges of
  // the regular bins and of the overflow bin; the result is the underflow
  // bin, the n regular bins and the overflow bin. No edges give no bins.
  // Remembered for these edges, as are the last few others.
  TBinProbs BinProbabilities(std::span<const double> edges) const;
  // True when BinProbabilities(edges) is remembered and so costs no integral.
  bool Remembers(std::span<const double> edges) const { return memo_.Holds(edges); }
  // BinProbabilities from Below at each of the edges (which are at least
  // one), remembered for them: for work that finds Below in pieces.
  TBinProbs KeepBinProbabilities(std::span<const double> edges, std::span<const double> below) const;

  // The population's own probability of each bin (TProbDistCdf), in the same
  // shape and remembered in the same way.
  TBinProbs PopulationBinProbabilities(std::span<const double> edges) const;

  // The histogram's range. The mean keeps the run's range, mean +- 3
  // standard errors or, without a finite variance, the population's plotting
  // range (TProbDist::GetBound); the sum that range scaled by m. The others:
  // mean +- 3 sd where that is finite, otherwise the 1st and 99th
  // percentiles, as the heavy-tailed kinds' own ranges, and where theory
  // knows nothing as far as the statistic spreads within the population's
  // range; never below the least value the statistic can take, and at least
  // one step between a discrete population's values wide. Those ends from
  // moments or percentiles lie on a grid (prob/RangeGrid.h), so that they
  // are the same bits on every platform. Throws EArithError where the
  // population's moments or bounds cannot be computed.
  TStatisticRange PlotRange() const;

 private:
  // Normal: Location, Scale are mean and sd. Cauchy: location and scale.
  // ChiSquare, Chi: the variance sigma^2 chi^2(nu) / nu (Scale = sigma^2,
  // Degrees = nu) and its root. StudentT: t(Degrees). Order: the Order-th
  // smallest of m. Point: all mass at Location. Lattice: the sum's law in
  // lattice_, over m for the mean.
  enum class TShape : uint8_t { None, Point, Normal, Cauchy, ChiSquare, Chi, StudentT, Order, EvenMedian, Range, Lattice };
  // The theory of each group of statistics (TStatisticDef::Group).
  void SetLocation(const TStatisticLaw& law);
  void SetSpread(const TStatisticLaw& law);
  void SetOrder(const TStatisticLaw& law);
  void SetRange(const TStatisticLaw& law);
  // The exact law of the mean or sum where the population is a whole-number
  // kind's and the sum takes few values; leaves the normal otherwise.
  void SetLattice(const TStatisticLaw& law);
  // Below on the standard member's scale (see Standard).
  double StandardBelow(double z) const;
  // The p-quantile of Below, by bisection on the standard member's scale.
  double Percentile(double p) const;
  // x on the scale of the standard member the order statistics are worked
  // out on, and back; the identity for all other shapes.
  double Standard(double x) const;
  double Unstandard(double z) const;
  // PlotRange where theory knows nothing: as far as the statistic can spread
  // within the population's own plotting range.
  TStatisticRange UnknownRange() const;

  TProbDist dist_;
  const TStatisticDef* row_;
  int m_;
  TShape shape_ = TShape::None;
  bool exact_ = false;
  bool meanExact_ = false;
  bool sdExact_ = false;
  bool skewnessExact_ = false;
  double location_ = 0.0;
  double scale_ = 1.0;
  double degrees_ = 1.0;
  int order_ = 1;
  double mean_ = std::numeric_limits<double>::quiet_NaN();
  double sd_ = std::numeric_limits<double>::quiet_NaN();
  double skewness_ = std::numeric_limits<double>::quiet_NaN();
  // PlotRange's 1st and 99th percentiles where it needs them, found at
  // construction within the budget.
  double lowPercentile_ = std::numeric_limits<double>::quiet_NaN();
  double highPercentile_ = std::numeric_limits<double>::quiet_NaN();
  std::shared_ptr<const TStatisticLaw> law_;
  std::shared_ptr<const TLatticeSum> lattice_;
  // The law the order statistics and the range are worked out on: law_, or
  // for a kind of location and scale its standard member, the population
  // being shift_ + stretch_ Z.
  std::shared_ptr<const TStatisticLaw> orderLaw_;
  bool standardised_ = false;
  double shift_ = 0.0;
  double stretch_ = 1.0;
  mutable TBinProbsMemo memo_;
  mutable TBinProbsMemo populationMemo_;
};
