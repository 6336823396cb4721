#include "prob/StatisticSupport.h"

#include <cmath>
#include <limits>

#include "platform/EArithError.h"
#include "platform/FloatMath.h"
#include "prob/statistics/StatisticTable.h"

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The mean's interval standardised with the population's mu and sigma.
TSupport Standardised(const TProbDist& dist, TSupport values, int m) {
  try {
    if (!dist.HasMean() || !dist.HasFiniteVariance()) return {-Infinity, Infinity};
    const double mu = dist.Mean(), sigma = std::sqrt(dist.Variance());
    if (!(sigma > 0.0) || !std::isfinite(mu)) return {-Infinity, Infinity};
    const double root = std::sqrt(static_cast<double>(m));
    return {(values.Lower - mu) / sigma * root, (values.Upper - mu) / sigma * root};
  } catch (const EArithError&) {
    return {-Infinity, Infinity};
  }
}

// b - a, infinite where an end is. Rounded once from the extended
// difference: the plotting range's ceiling for the range, to the bit.
double Width(TSupport values) {
  if (!std::isfinite(values.Lower) || !std::isfinite(values.Upper)) return Infinity;
  try {
    return FStore(static_cast<TExtended>(values.Upper) - values.Lower);
  } catch (const EArithError&) {
    return Infinity;
  }
}

}  // namespace

TSupport StatisticSupport(const TProbDist& dist, TStatistic statistic, int m) {
  const TStatisticDef& row = StatisticRow(statistic);
  const TSupport values = KindRow(dist.DistType).Does->Support(dist);
  const double width = Width(values);
  switch (row.Group) {
    case TStatisticGroup::Location:
      switch (row.Location) {
        case TLocationLaw::Mean:
          if (row.TimesM) return {m * values.Lower, m * values.Upper};
          return values;
        case TLocationLaw::Standardised:
          return Standardised(dist, values, m);
        case TLocationLaw::Studentised:
          break;
      }
      return {-Infinity, Infinity};
    case TStatisticGroup::Spread: {
      if (m < 2) return {0.0, Infinity};
      // The widest sample puts j values at one end and m - j at the other.
      const double j = m / 2;
      const double variance = width * width * (j * (m - j) / (static_cast<double>(m) * (m - 1)));
      return {0.0, row.Squared ? variance : std::sqrt(variance)};
    }
    case TStatisticGroup::Order:
      return values;
    case TStatisticGroup::Range:
      return {0.0, width};
  }
  return {-Infinity, Infinity};
}
