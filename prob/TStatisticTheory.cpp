#include "prob/TStatisticTheory.h"

#include <boost/math/distributions/cauchy.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/FloatMath.h"
#include "prob/BoostQuiet.h"
#include "prob/RangeGrid.h"
#include "prob/StatisticSupport.h"
#include "prob/theory/TLatticeSum.h"
#include "prob/theory/TOrderStatistics.h"
#include "prob/theory/TQuantileMemo.h"
#include "prob/theory/TStatisticLaw.h"
#include "prob/theory/TWorkBudget.h"

namespace {

namespace bm = boost::math;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The plotting range: mean +- this many sd, or these percentiles.
constexpr TExtended SpreadsShown = 3.0L;
constexpr double LowPercentile = 0.01, HighPercentile = 0.99;

// The integrand evaluations a statistic's law may take, its moments and
// percentiles together: five times what the most costly start values take
// (the normal mixture's even median), a second or two of work.
constexpr int64_t LawBudget = 1000000;

// A probability from Boost: NaN counts as nothing.
double Clamped(double p) { return p >= 0.0 ? std::min(p, 1.0) : 0.0; }

}  // namespace

TStatisticTheory::TStatisticTheory(const TProbDist& dist, TStatistic statistic, int m)
    : dist_(dist), row_(&StatisticRow(statistic)), m_(m) {
  auto law = std::make_shared<const TStatisticLaw>(dist);
  if (!law->Valid || m < 1) return;
  std::shared_ptr<const TStatisticLaw> orderLaw = law;
  const bool ordered = row_->Group == TStatisticGroup::Order || row_->Group == TStatisticGroup::Range;
  if (const auto locationScale = KindRow(dist.DistType).Does->LocationScale; ordered && locationScale) {
    // Far from 0, or on a tiny scale, the quantiles keep too few bits of the
    // spread for the integrals to converge: on the standard member they keep
    // them all.
    const TLocationScale standard = locationScale(dist.Params);
    if (std::isfinite(standard.Location) && std::isfinite(standard.Scale) && standard.Scale > 0 &&
        (standard.Location != 0 || standard.Scale != 1)) {
      TProbDist unit = dist;
      unit.Params = standard.Standard;
      auto unitLaw = std::make_shared<const TStatisticLaw>(unit);
      if (unitLaw->Valid) {
        orderLaw = std::move(unitLaw);
        standardised_ = true;
        shift_ = standard.Location;
        stretch_ = standard.Scale;
      }
    }
  }
  TWorkBudget budget(LawBudget);
  // The moments and percentiles ask for the same quantiles many times.
  const TQuantileMemo memo(*orderLaw);
  switch (row_->Group) {
    case TStatisticGroup::Location:
      SetLocation(*law);
      break;
    case TStatisticGroup::Spread:
      SetSpread(*law);
      break;
    case TStatisticGroup::Order:
      SetOrder(*orderLaw);
      break;
    case TStatisticGroup::Range:
      SetRange(*orderLaw);
      break;
  }
  if (exact_) meanExact_ = sdExact_ = true;
  skewnessExact_ = exact_ || (Known() && row_->SkewnessKnown);
  if (standardised_) {
    mean_ = row_->Group == TStatisticGroup::Range ? stretch_ * mean_ : shift_ + stretch_ * mean_;
    sd_ *= stretch_;
  }
  law_ = std::move(law);
  orderLaw_ = std::move(orderLaw);
  const bool runRange = row_->Group == TStatisticGroup::Location && row_->Location == TLocationLaw::Mean;
  if (Known() && !runRange && !(std::isfinite(mean_) && std::isfinite(sd_))) {
    lowPercentile_ = Percentile(LowPercentile);
    highPercentile_ = Percentile(HighPercentile);
  }
  if (budget.Spent()) {
    shape_ = TShape::None;
    exact_ = meanExact_ = sdExact_ = skewnessExact_ = false;
    mean_ = sd_ = skewness_ = lowPercentile_ = highPercentile_ = NaN;
  }
}

void TStatisticTheory::SetLocation(const TStatisticLaw& law) {
  const double root = std::sqrt(static_cast<double>(m_));
  const bool spread = law.Sigma > 0;
  switch (row_->Location) {
    case TLocationLaw::Standardised:
      if (!spread) return;
      shape_ = TShape::Normal;
      exact_ = law.Normal;
      meanExact_ = sdExact_ = true;
      location_ = mean_ = 0.0;
      scale_ = sd_ = 1.0;
      skewness_ = law.Gamma / root;
      return;
    case TLocationLaw::Studentised:
      if (!spread || m_ < 2) return;
      shape_ = TShape::StudentT;
      exact_ = law.Normal;
      degrees_ = m_ - 1.0;
      if (degrees_ > 1) mean_ = 0.0;
      if (degrees_ > 2) sd_ = std::sqrt(degrees_ / (degrees_ - 2));
      if (degrees_ > 3) skewness_ = 0.0;
      return;
    case TLocationLaw::Mean:
      break;
  }
  const double factor = row_->TimesM ? m_ : 1.0;
  if (law.Sigma >= 0) {
    exact_ = law.Normal || law.Sigma == 0;
    shape_ = law.Sigma == 0 ? TShape::Point : TShape::Normal;
    meanExact_ = sdExact_ = true;
    location_ = mean_ = factor * law.Mu;
    scale_ = sd_ = row_->TimesM ? law.Sigma * root : law.Sigma / root;
    skewness_ = law.Gamma / root;
    if (shape_ == TShape::Normal && !exact_) SetLattice(law);
  } else if (dist_.DistType == dtCauchy) {
    // The mean of Cauchy values has their own distribution: it never settles.
    shape_ = TShape::Cauchy;
    exact_ = true;
    location_ = factor * dist_.Params[SlotX0];
    scale_ = factor * dist_.Params[SlotCauchyGamma];
  }
}

void TStatisticTheory::SetLattice(const TStatisticLaw& law) {
  if (KindRow(dist_.DistType).Values != TKindValues::Whole) return;
  auto sum = std::make_shared<const TLatticeSum>(law, m_);
  if (!sum->Valid()) return;
  // The moments stay the normal's: they are the sum's exact ones.
  lattice_ = std::move(sum);
  shape_ = TShape::Lattice;
  exact_ = true;
}

void TStatisticTheory::SetSpread(const TStatisticLaw& law) {
  if (m_ < 2 || !(law.Sigma >= 0)) return;
  const bool variance = row_->Squared;
  const double sigmaSq = law.Sigma * law.Sigma;
  if (law.Sigma == 0) {
    shape_ = TShape::Point;
    exact_ = true;
    location_ = mean_ = sd_ = 0.0;
    return;
  }
  const double nu = m_ - 1.0;
  if (law.Normal) {
    exact_ = true;
    scale_ = sigmaSq;
    degrees_ = nu;
    if (variance) {
      shape_ = TShape::ChiSquare;
      mean_ = sigmaSq;
      sd_ = sigmaSq * std::sqrt(2.0 / nu);
      skewness_ = std::sqrt(8.0 / nu);
    } else {
      // sqrt(nu) S / sigma has the chi distribution with nu degrees.
      shape_ = TShape::Chi;
      const double chiMean = std::sqrt(2.0) * bm::tgamma_ratio((nu + 1) / 2, nu / 2, TBoostQuiet());
      const double chiVariance = nu - chiMean * chiMean;
      mean_ = law.Sigma * chiMean / std::sqrt(nu);
      sd_ = law.Sigma * std::sqrt(chiVariance / nu);
      skewness_ = chiMean * (1 - 2 * chiVariance) / (chiVariance * std::sqrt(chiVariance));
    }
    return;
  }
  // E[s^2] = sigma^2 for every population with a finite sigma, and the
  // variance of s^2 below is exact too; only the shapes are approximate.
  if (variance) {
    mean_ = sigmaSq;
    meanExact_ = true;
  }
  if (!std::isfinite(law.Mu4)) return;
  sdExact_ = variance;
  const double varianceOfVariance = (law.Mu4 - sigmaSq * sigmaSq * (m_ - 3.0) / (m_ - 1.0)) / m_;
  shape_ = TShape::Normal;
  location_ = mean_ = variance ? sigmaSq : law.Sigma;
  scale_ = sd_ = variance ? std::sqrt(varianceOfVariance) : std::sqrt(varianceOfVariance) / (2 * law.Sigma);
  skewness_ = 0.0;
}

void TStatisticTheory::SetOrder(const TStatisticLaw& law) {
  if (row_->Rank == TOrderRank::Middle && m_ % 2 == 0) {
    if (law.Stepped && !law.HasAtoms()) return;
    const int k = m_ / 2;
    shape_ = TShape::EvenMedian;
    exact_ = true;
    // The mean is the middle two's, each a single integral.
    const auto meanOf = [&] {
      return (TOrderStatistics::OrderMoment(law, k, m_, 0.0, 1) + TOrderStatistics::OrderMoment(law, k + 1, m_, 0.0, 1)) /
             2;
    };
    TOrderStatistics::SetMomentsFrom(
        meanOf, [&](double c, int p) { return TOrderStatistics::EvenMedianMoment(law, k, c, p); }, law.TailIndex * k,
        mean_, sd_, skewness_);
    return;
  }
  switch (row_->Rank) {
    case TOrderRank::Least:
      order_ = 1;
      break;
    case TOrderRank::Middle:
      order_ = (m_ + 1) / 2;
      break;
    case TOrderRank::Greatest:
      order_ = m_;
      break;
  }
  shape_ = TShape::Order;
  exact_ = true;
  // Without the atoms a discrete population's quantile function has too
  // many steps to integrate over.
  if (law.Stepped && !law.HasAtoms()) return;
  // X_(r)'s tails are those of the population to the power min(r, m - r + 1).
  const double tailPower = std::min(order_, m_ - order_ + 1);
  TOrderStatistics::SetMomentsFrom([&] { return TOrderStatistics::OrderMoment(law, order_, m_, 0.0, 1); },
                                   [&](double c, int p) { return TOrderStatistics::OrderMoment(law, order_, m_, c, p); },
                                   law.TailIndex * tailPower, mean_, sd_, skewness_);
}

void TStatisticTheory::SetRange(const TStatisticLaw& law) {
  if (m_ == 1) {
    shape_ = TShape::Point;
    exact_ = true;
    location_ = mean_ = sd_ = 0.0;
    return;
  }
  if (law.Stepped && !law.HasAtoms()) return;
  shape_ = TShape::Range;
  exact_ = true;
  const auto meanOf = [&] {
    return TOrderStatistics::OrderMoment(law, m_, m_, 0.0, 1) - TOrderStatistics::OrderMoment(law, 1, m_, 0.0, 1);
  };
  const bool pairsFit = law.Atom.size() <= TOrderStatistics::MaxPairAtoms;
  TOrderStatistics::SetMomentsFrom(
      meanOf, [&](double c, int p) { return pairsFit ? TOrderStatistics::RangeMoment(law, m_, c, p) : NaN; },
      law.TailIndex, mean_, sd_, skewness_);
}

double TStatisticTheory::Below(double x) const { return StandardBelow(Standard(x)); }

double TStatisticTheory::Standard(double x) const {
  if (!standardised_) return x;
  return shape_ == TShape::Range ? x / stretch_ : (x - shift_) / stretch_;
}

double TStatisticTheory::Unstandard(double z) const {
  if (!standardised_) return z;
  return shape_ == TShape::Range ? stretch_ * z : shift_ + stretch_ * z;
}

double TStatisticTheory::StandardBelow(double x) const {
  if (std::isnan(x) || shape_ == TShape::None || x == -Infinity) return 0.0;
  if (x == Infinity) return 1.0;
  switch (shape_) {
    case TShape::None:
      return 0.0;
    case TShape::Point:
      return x > location_ ? 1.0 : 0.0;
    case TShape::Normal:
      return Clamped(bm::cdf(bm::normal_distribution<double, TBoostQuiet>(location_, scale_), x));
    case TShape::Cauchy:
      return Clamped(bm::cdf(bm::cauchy_distribution<double, TBoostQuiet>(location_, scale_), x));
    case TShape::ChiSquare:
      if (x <= 0) return 0.0;
      return Clamped(bm::cdf(bm::chi_squared_distribution<double, TBoostQuiet>(degrees_), degrees_ * x / scale_));
    case TShape::Chi:
      if (x <= 0) return 0.0;
      return Clamped(bm::cdf(bm::chi_squared_distribution<double, TBoostQuiet>(degrees_), degrees_ * x * x / scale_));
    case TShape::StudentT:
      return Clamped(bm::cdf(bm::students_t_distribution<double, TBoostQuiet>(degrees_), x));
    case TShape::Order:
      return TOrderStatistics::OrderBelow(*orderLaw_, order_, m_, x);
    case TShape::EvenMedian:
      return TOrderStatistics::EvenMedianBelow(*orderLaw_, m_ / 2, x);
    case TShape::Range:
      return TOrderStatistics::RangeBelow(*orderLaw_, m_, x);
    case TShape::Lattice:
      return lattice_->Below(row_->TimesM ? x : x * m_);
  }
  return 0.0;
}

TBinProbs TStatisticTheory::BinProbabilities(std::span<const double> edges) const {
  if (edges.empty()) return {};
  if (std::optional<TBinProbs> remembered = memo_.Find(edges)) return std::move(*remembered);
  std::vector<double> below(edges.size());
  for (size_t i = 0; i < edges.size(); ++i) below[i] = Below(edges[i]);
  return KeepBinProbabilities(edges, below);
}

TBinProbs TStatisticTheory::KeepBinProbabilities(std::span<const double> edges, std::span<const double> below) const {
  const size_t n = edges.size() - 1;
  TBinProbs probs(n + 2);
  double previous = below[0];
  probs[0] = previous;
  for (size_t i = 1; i <= n; ++i) {
    probs[i] = std::max(0.0, below[i] - previous);
    previous = below[i];
  }
  probs[n + 1] = Known() ? std::max(0.0, 1.0 - previous) : 0.0;
  memo_.Keep(edges, probs);
  return probs;
}

TBinProbs TStatisticTheory::PopulationBinProbabilities(std::span<const double> edges) const {
  if (std::optional<TBinProbs> remembered = populationMemo_.Find(edges)) return std::move(*remembered);
  TBinProbs probs = TProbDistCdf(dist_).BinProbabilities(edges);
  populationMemo_.Keep(edges, probs);
  return probs;
}

namespace {

// Theories lately asked for: a lesson opened again, a statistic chosen
// again or a Reset of the same settings finds its law built.
struct TSharedEntry {
  TDistType Kind;
  TParams Params;
  std::shared_ptr<const TPopulation> Population;
  TStatistic Statistic;
  int M;
  std::shared_ptr<const TStatisticTheory> Theory;
};

class TSharedTheories {
  static constexpr size_t Capacity = 8;
  static auto Same(const TProbDist& dist, TStatistic statistic, int m) -> std::function<bool(const TSharedEntry&)> {
    return [&dist, statistic, m](const TSharedEntry& e) {
      return e.Kind == dist.DistType && e.Statistic == statistic && e.M == m && e.Population == dist.Population &&
             std::memcmp(&e.Params, &dist.Params, sizeof(TParams)) == 0;
    };
  }

 public:
  std::shared_ptr<const TStatisticTheory> Find(const TProbDist& dist, TStatistic statistic, int m) {
    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(cache_.begin(), cache_.end(), Same(dist, statistic, m));
    if (found == cache_.end()) return nullptr;
    std::rotate(found, found + 1, cache_.end());
    return cache_.back().Theory;
  }
  // Keeps `theory`, or gives the one another thread kept meanwhile.
  std::shared_ptr<const TStatisticTheory> Keep(const TProbDist& dist, TStatistic statistic, int m,
                                               std::shared_ptr<const TStatisticTheory> theory) {
    const std::lock_guard lock(mutex_);
    if (const auto found = std::find_if(cache_.begin(), cache_.end(), Same(dist, statistic, m)); found != cache_.end())
      return found->Theory;
    if (cache_.size() >= Capacity) cache_.erase(cache_.begin());
    cache_.push_back({dist.DistType, dist.Params, dist.Population, statistic, m, theory});
    return theory;
  }

 private:
  std::mutex mutex_;
  std::vector<TSharedEntry> cache_;
};

TSharedTheories& SharedTheories() {
  static TSharedTheories theories;
  return theories;
}

}  // namespace

std::shared_ptr<const TStatisticTheory> TStatisticTheory::Shared(const TProbDist& dist, TStatistic statistic, int m) {
  if (auto found = SharedTheories().Find(dist, statistic, m)) return found;
  auto theory = std::make_shared<const TStatisticTheory>(dist, statistic, m);
  // Cut short by a budget around it, the law is not the statistic's: not kept.
  if (TWorkBudget::AnySpent()) return theory;
  return SharedTheories().Keep(dist, statistic, m, std::move(theory));
}

std::shared_ptr<const TStatisticTheory> TStatisticTheory::SharedWithin(const TProbDist& dist, TStatistic statistic,
                                                                       int m, int64_t evaluations) {
  // Every integral inside takes from this budget too.
  const TWorkBudget trial(evaluations);
  auto theory = Shared(dist, statistic, m);
  return trial.Spent() ? nullptr : theory;
}

double TStatisticTheory::Percentile(double p) const {
  double lo = -1.0, hi = 1.0;
  while (StandardBelow(lo) > p && lo > -std::numeric_limits<double>::max()) lo *= 2;
  while (StandardBelow(hi) <= p && hi < std::numeric_limits<double>::max()) hi *= 2;
  // Enough halvings for a plotting range: relative accuracy 1e-7.
  for (int step = 0; step < 200 && hi - lo > 1e-7 * std::max(std::fabs(lo), std::fabs(hi)); ++step) {
    const double mid = lo / 2 + hi / 2;
    (StandardBelow(mid) > p ? hi : lo) = mid;
  }
  return Unstandard(hi);
}

TStatisticRange TStatisticTheory::PlotRange() const {
  const TStatisticGroup group = row_->Group;
  if (group == TStatisticGroup::Location && row_->Location == TLocationLaw::Mean) {
    // Exactly the run's range of the means, so that today's picture stays.
    const TExtended factor = row_->TimesM ? m_ : 1;
    if (!dist_.HasFiniteVariance())
      return {FStore(factor * dist_.GetBound(true)), FStore(factor * dist_.GetBound(false))};
    const auto rangeEnd = [&](int sign) {
      const TExtended standardError = FSqrt(FDiv(dist_.Variance(), m_));
      return FStore(factor * (dist_.Mean() + sign * 3 * standardError));
    };
    const double lower = rangeEnd(-1);
    return {lower, rangeEnd(+1)};
  }
  // Never beyond the values the statistic can take. z's and t's ranges and
  // the spread's upper end stay where the moments put them, past those
  // values for a few bounded populations: the picture shades that part.
  double floor = -Infinity, ceiling = Infinity;
  if (group != TStatisticGroup::Location) {
    const TSupport support = StatisticSupport(dist_, row_->Statistic, m_);
    floor = support.Lower;
    if (group != TStatisticGroup::Spread) ceiling = support.Upper;
  }
  // A discrete statistic may sit on its greatest value: the range reaches
  // half a step past it, as the discrete kinds' own ranges end past theirs.
  if (law_ && law_->Stepped && std::isfinite(ceiling)) ceiling = FStore(ceiling + law_->Step / 2.0_ext);
  // The moments and percentiles come from Boost, libm and long double, which
  // differ between platforms in their last bits: on the grid the range is
  // the same everywhere, bins and picture with it.
  const auto onGrid = [](double lower, double upper) {
    const auto [down, up] = OutwardOnGrid(lower, upper);
    return TStatisticRange{down, up};
  };
  TStatisticRange range;
  if (std::isfinite(mean_) && std::isfinite(sd_)) {
    range = onGrid(FStore(mean_ - SpreadsShown * sd_), FStore(mean_ + SpreadsShown * sd_));
  } else if (Known()) {
    range = onGrid(lowPercentile_, highPercentile_);
  } else {
    return UnknownRange();
  }
  // A statistic of a discrete population may sit on one value, or on a few
  // closer together than the spread suggests: the range spans at least one
  // step between the population's values around its centre, so that they
  // fall inside it rather than on its ends; a single point gets width 1.
  double step = law_ ? law_->Step : 0.0;
  if (!(range.Upper > range.Lower) && step == 0.0) step = 1.0;
  if (range.Upper - range.Lower < step) {
    const double centre = std::isfinite(mean_) ? mean_ : range.Lower / 2 + range.Upper / 2;
    range = onGrid(FStore(centre - step / 2.0_ext), FStore(centre + step / 2.0_ext));
  }
  range.Lower = std::max(range.Lower, floor);
  if (ceiling > range.Lower) range.Upper = std::min(range.Upper, ceiling);
  return range;
}

TStatisticRange TStatisticTheory::UnknownRange() const {
  // The mean and the sum never come here: their range is the run's.
  if (row_->Group == TStatisticGroup::Location) return {-3.0, 3.0};
  const TExtended lower = dist_.GetBound(true), upper = dist_.GetBound(false);
  const TExtended halfWidth = (upper - lower) / 2;
  switch (row_->Group) {
    case TStatisticGroup::Spread:
      return {0.0, FStore(row_->Squared ? halfWidth * halfWidth : halfWidth)};
    case TStatisticGroup::Range:
      return {0.0, FStore(upper - lower)};
    case TStatisticGroup::Location:
    case TStatisticGroup::Order:
      break;
  }
  return {static_cast<double>(lower), static_cast<double>(upper)};
}
