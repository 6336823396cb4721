/*
 * Implements the exponential of a normal variable, with mu and sigma^2 describing its logarithm.
 * Draws, limits, mean and variance come from exponentials taken in extended arithmetic, while the
 * CDF, quantiles and higher moments go through Boost. The scalar draw, the parameter check and the
 * mass test are the normal kind's own helpers, so a change to those reaches this kind too.
 */
#include "prob/kinds/Lognormal.h"

#include <boost/math/distributions/lognormal.hpp>

#include "prob/TKindFormulas.h"
#include "prob/TKindRows.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

// Boost takes the standard deviation of the logarithm, while the slot holds its variance.
bm::lognormal_distribution<double, TBoostQuiet> Law(const TParams& q) {
  return bm::lognormal_distribution<double, TBoostQuiet>(q[SlotMu], std::sqrt(q[SlotSigmaSq]));
}

double Sample(const TDistParams& d, uint32_t& state) { return FStore(FExp(NormalOfParams(state, d.Params))); }

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  LognormalRowWith(BestKindPath(), state, FSqrt(d.Params[SlotSigmaSq]), d.Params[SlotMu], m, row);
}

double Bound(const TDistParams& d, bool lower) {
  // The lower end is the support's end, not a percentile; the upper is the 99th, about 10.24 for
  // mu = 0 and sigma^2 = 1.
  return lower ? 0.0 : FStore(FExp(Percentile99 * FSqrt(d.Params[SlotSigmaSq]) + d.Params[SlotMu]));
}

double Mean(const TDistParams& d) { return FStore(FExp(d.Params[SlotMu] + d.Params[SlotSigmaSq] / 2.0_ext)); }

double Variance(const TDistParams& d) {
  const TExtended sigmaSq = d.Params[SlotSigmaSq];
  // For mu = 0 and sigma^2 = 1 this is e (e - 1), about 4.67.
  return FStore(FExp(2.0_ext * d.Params[SlotMu] + sigmaSq) * (FExp(sigmaSq) - 1.0_ext));
}

double LargestMagnitude(const TDistParams& d) {
  // Here mu keeps its sign, unlike in the normal's version: the exponential is increasing, so a
  // negative mu makes the largest value smaller.
  return FStore(FExp(d.Params[SlotMu] + LargestStdNormal * FSqrt(d.Params[SlotSigmaSq])));
}

std::optional<TParamProblem> ParamProblem(const TParams& q) { return SigmaSqProblem(q); }

TRangeCulprit RangeCulprit(const TParams& p) {
  // The variance grows as e^(2 mu + 2 sigma^2), the values as e^(mu + 9.3 sigma).
  const int slot = p[SlotMu] >= p[SlotSigmaSq] ? SlotMu : SlotSigmaSq;
  // With mu = 400 and sigma^2 = 9 the message blames mu; a negative mu is never blamed while
  // sigma^2 is positive.
  return {slot, std::string(ParamIn(LognormalKind, slot).Symbol) + " is too large"};
}

TMass Mass(const TDistParams& d) { return LogMass(d.Params, true); }

double Cdf(const TDistParams& d, double x) {
  if (x <= 0.0) return 0.0;
  return Clamped(bm::cdf(Law(d.Params), x));
}

TSupport Support(const TDistParams&) { return {0.0, Infinity}; }

}  // namespace

// LocationScale stays null because sigma^2 changes the shape of a lognormal, not just its position
// and width.
const TKindFunctions LognormalFunctions{.Sample = Sample,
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
                                        .HigherMoments = LawHigherMoments<Law>,
                                        .Atoms = nullptr,
                                        .Quantile = LawQuantile<Law>,
                                        .TailIndex = nullptr,
                                        .LocationScale = nullptr};
