/*
 * Implements the normal kind and, outside the unnamed namespace, the helpers it shares with the
 * lognormal. The parameters hold a variance, so each use that needs a standard deviation takes the
 * square root first. Draws and plotting limits use extended arithmetic, while the CDF, quantiles
 * and higher moments go through Boost.
 */
#include "prob/kinds/Normal.h"

#include <boost/math/distributions/normal.hpp>

#include "prob/TKindFormulas.h"
#include "prob/TKindRows.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

bm::normal_distribution<double, TBoostQuiet> Law(const TParams& q) {
  return bm::normal_distribution<double, TBoostQuiet>(q[SlotMu], std::sqrt(q[SlotSigmaSq]));
}

double Sample(const TDistParams& d, uint32_t& state) { return NormalOfParams(state, d.Params); }

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  // Sigma is worked out once for the row, where NormalOfParams takes the root again at each call.
  NormalRowWith(BestKindPath(), state, FSqrt(d.Params[SlotSigmaSq]), d.Params[SlotMu], m, row);
}

double Bound(const TDistParams& d, bool lower) {
  const TExtended spread = Percentile99 * FSqrt(d.Params[SlotSigmaSq]);
  // With mu = 10 and sigma^2 = 4 the spread is about 4.65, so the range runs from 5.35 to 14.65.
  return FStore(lower ? d.Params[SlotMu] - spread : d.Params[SlotMu] + spread);
}

double Mean(const TDistParams& d) { return d.Params[SlotMu]; }

double Variance(const TDistParams& d) { return d.Params[SlotSigmaSq]; }

double LargestMagnitude(const TDistParams& d) {
  // The furthest value lies on the side of 0 where mu is, hence the absolute value: mu = -3 and mu
  // = 3 give the same result.
  return FStore(ExtAbs(d.Params[SlotMu]) + LargestStdNormal * FSqrt(d.Params[SlotSigmaSq]));
}

std::optional<TParamProblem> ParamProblem(const TParams& q) { return SigmaSqProblem(q); }

TRangeCulprit RangeCulprit(const TParams& p) {
  // Compares mu with sigma, not sigma^2, so that both are in the units of the values: mu = -50 and
  // sigma^2 = 100 compare as 50 against 10, and mu is blamed.
  const int slot = std::fabs(p[SlotMu]) >= std::sqrt(p[SlotSigmaSq]) ? SlotMu : SlotSigmaSq;
  return {slot,
          std::string(ParamIn(NormalKind, slot).Symbol) + (slot == SlotMu ? " is too far from 0" : " is too large")};
}

TMass Mass(const TDistParams& d) { return LogMass(d.Params, false); }

double Cdf(const TDistParams& d, double x) { return Clamped(bm::cdf(Law(d.Params), x)); }

TLocationScale LocationScale(const TParams& q) {
  // Starts from a copy so that slots other than mu and sigma^2 pass through unchanged. For mu = 10
  // and sigma^2 = 4 the result is location 10, scale 2 and a standard normal.
  TParams standard = q;
  standard[SlotMu] = 0.0;
  standard[SlotSigmaSq] = 1.0;
  return {q[SlotMu], std::sqrt(q[SlotSigmaSq]), standard};
}

TSupport Support(const TDistParams&) { return {-Infinity, Infinity}; }

void HigherMoments(const TDistParams& d, double, double sigma, double& gamma, double& mu4) {
  // Builds the law from the caller's sigma, the same one that scales the kurtosis: sigma = 2 gives
  // mu4 = 3 * 16 = 48.
  BoostHigherMoments(bm::normal_distribution<double, TBoostQuiet>(d.Params[SlotMu], sigma), sigma, gamma, mu4);
}

}  // namespace

double NormalOfParams(uint32_t& state, const TParams& q) {
  const TExtended sigma = FSqrt(q[SlotSigmaSq]);
  return NormalOf(state, sigma, q[SlotMu]);
}

std::optional<TParamProblem> SigmaSqProblem(const TParams& q) {
  // A NaN fails this comparison and is reported as well. Zero is refused here, although LogMass
  // accepts it as a point.
  if (q[SlotSigmaSq] > 0) return std::nullopt;
  return TParamProblem{SlotSigmaSq, "sigma-squared must be greater than 0."};
}

TMass LogMass(const TParams& q, bool exponentiated) {
  const double mu = q[SlotMu], sigmaSq = q[SlotSigmaSq];
  // A non-finite mu, or a sigma^2 that is negative, infinite or NaN, gives the empty mass; this
  // has to come before the zero case, which relies on a finite mu.
  if (!std::isfinite(mu) || !(sigmaSq >= 0.0 && sigmaSq < Infinity)) return {};
  // Without variance all the mass sits on one value: mu = 0 gives a point at 0, or at 1 when
  // exponentiated.
  if (sigmaSq == 0.0) return {TMassShape::Point, exponentiated ? std::exp(mu) : mu};
  return {TMassShape::Continuous};
}

const TKindFunctions NormalFunctions{.Sample = Sample,
                                     .SampleRow = SampleRow,
                                     .Bound = Bound,
                                     .Mean = Mean,
                                     .Variance = Variance,
                                     .FiniteMoments = BothMoments,
                                     .LargestMagnitude = LargestMagnitude,
                                     .ParamProblem = ParamProblem,
                                     .RangeCulprit = RangeCulprit,
                                     .Mass = Mass,
                                     .Cdf = Cdf,
                                     .Support = Support,
                                     .HigherMoments = HigherMoments,
                                     .Atoms = nullptr,
                                     .Quantile = LawQuantile<Law>,
                                     .TailIndex = nullptr,
                                     .LocationScale = LocationScale};
