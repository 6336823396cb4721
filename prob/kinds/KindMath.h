#pragma once

#include <boost/math/distributions/complement.hpp>
#include <boost/math/distributions/fwd.hpp>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include "platform/FloatMath.h"
#include "prob/BoostQuiet.h"
#include "prob/kinds/TKindRow.h"

// What the kinds' files share: the stand-ins for moments that do not exist,
// the rounding of plotting ranges, the whole-number atoms and quantiles, and
// the usual parameter checks.

namespace kind_math {

inline constexpr double Infinite = 1e300;  // stands in for an infinite moment
inline constexpr double NoMean = std::numeric_limits<double>::quiet_NaN();
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Infinity = std::numeric_limits<double>::infinity();
inline constexpr TExtended Percentile99 = 2.3263L;  // of the standard normal
// A discrete kind's range ends a little past its largest value, so that the
// value falls inside the last bin.
inline constexpr TExtended PastLastValue = 0.01L;
// The tail mass a discrete kind's list of values may leave out on either
// side; it is given to the outermost value kept.
inline constexpr double TailMass = 1e-18;

// The mean and variance of the kinds that always have both.
int BothMoments(const TDistParams&);

// x rounded away from the inside of a range to three significant digits
// (down for the lower end), so that a quantile that differs in its last bits
// from one C library to another gives the same range everywhere.
double RoundOutward(double x, bool down);

// (Boost.Math's functions are found by argument-dependent lookup: each kind
// includes the header of its own distribution.)

// A quantile from Boost.Math, or EArithError when it cannot be computed.
template <class TDist>
double QuantileOf(const TDist& dist, double p) {
  double q;
  try {
    q = quantile(dist, p);
  } catch (const std::exception&) {
    throw EArithError(EArithError::TKind::Overflow);
  }
  if (!std::isfinite(q)) throw EArithError(EArithError::TKind::Overflow);
  return q;
}

// The 1st or 99th percentile, rounded outward; a lower end close to the
// support's end (within a tenth of the range) moves onto it, so that a
// skewed shape shows where it starts.
template <class TDist>
double PercentileBound(const TDist& dist, bool lower, double supportLow, double supportHigh) {
  const double lo = RoundOutward(QuantileOf(dist, 0.01), true);
  double hi = RoundOutward(QuantileOf(dist, 0.99), false);
  // A shape so narrow that both ends round alike still gets a range to plot.
  if (!(hi > lo)) hi = lo == 0.0 ? 1.0 : RoundOutward(std::nextafter(lo, INFINITY), false);
  const double near = (hi - lo) / 10;
  if (lower) return lo - supportLow < near ? supportLow : lo;
  return supportHigh - hi < near ? supportHigh : hi;
}

// A probability from Boost: NaN (a failed evaluation) counts as nothing.
inline double Clamped(double p) { return p >= 0.0 ? std::min(p, 1.0) : 0.0; }

// The largest whole number below x: P(X < x) = P(X <= WholeBelow(x)).
inline double WholeBelow(double x) { return std::ceil(x) - 1.0; }

// The whole numbers lo .. hi with P(X <= t) from the kind's CDF, the last 1;
// nothing when there are MaxListedAtoms or more.
TAtoms WholeAtoms(const TCdf& cdf, double lo, double hi);

// The whole numbers between the quantiles of the tail mass left out.
template <class TDist>
TAtoms WholeAtomsWithin(const TCdf& cdf, const TDist& d) {
  return WholeAtoms(cdf, quantile(d, TailMass), quantile(boost::math::complement(d, TailMass)));
}

// The least whole number t with P(X <= t) >= v, searched from `guess`.
double WholeQuantile(const TCdf& cdf, double v, double guess);

// ln(1 - v) from whichever of v and vc = 1 - v is exact.
inline double LogOfComplement(double v, double vc) { return v < 0.5 ? std::log1p(-v) : std::log(vc); }

// A continuous quantile, the upper half read from the complement.
template <class TDist>
double TailQuantile(const TDist& d, double v, double vc) {
  return v > 0.5 ? quantile(boost::math::complement(d, vc)) : quantile(d, v);
}

// "k must be greater than 0." laid on `slot` of `kind` unless its value is.
std::optional<TParamProblem> PositiveProblem(const TKindRow& kind, const TParams& q, int slot);

// The skewness and fourth central moment of a Boost.Math distribution whose
// sd is `sigma`.
template <class TDist>
void BoostHigherMoments(const TDist& d, double sigma, double& gamma, double& mu4) {
  const double variance = sigma * sigma;
  gamma = skewness(d);
  mu4 = kurtosis(d) * variance * variance;
}

// HigherMoments and Quantile of a kind whose law is Boost.Math's `Law(params)`.
template <auto Law>
void LawHigherMoments(const TDistParams& d, double, double sigma, double& gamma, double& mu4) {
  BoostHigherMoments(Law(d.Params), sigma, gamma, mu4);
}
template <auto Law>
double LawQuantile(const TDistParams& d, const TCdf&, double v, double vc) {
  return TailQuantile(Law(d.Params), v, vc);
}

// True for a positive finite x.
inline bool Positive(double x) { return x > 0.0 && x < Infinity; }

// Bounds on the Gamma(k, 1) variates of GammaParts (prob/TKindFormulas.h).
struct TGammaBounds {
  TExtended Smallest;
  TExtended Largest;
};
TGammaBounds GammaBounds(TExtended k);

}  // namespace kind_math
