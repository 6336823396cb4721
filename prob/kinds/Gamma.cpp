/*
 * Draws from the gamma distribution and describes it by shape k and scale theta. The private
 * functions are reached through the table at the end, and the Boost laws are built from the
 * parameters when needed. GammaBounds is outside the private part, in kind_math, and gives the
 * smallest and largest draw possible for a scale of 1. It mirrors how gamma values are drawn, so
 * it must change together with the sampler.
 */
#include "prob/kinds/Gamma.h"

#include <boost/math/distributions/gamma.hpp>

#include "prob/TKindFormulas.h"
#include "prob/TZiggurat.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

bm::gamma_distribution<double, TBoostQuiet> Law(const TParams& q) {
  // Boost takes the shape first and then the scale, not the rate, which agrees with a mean of k *
  // theta.
  return bm::gamma_distribution<double, TBoostQuiet>(q[SlotGammaK], q[SlotGammaTheta]);
}

// The law for theory's quantiles, evaluated in double (TBoostQuietInDouble).
bm::gamma_distribution<double, TBoostQuietInDouble> QuantileLaw(const TParams& q) {
  return bm::gamma_distribution<double, TBoostQuietInDouble>(q[SlotGammaK], q[SlotGammaTheta]);
}

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  // The shape object depends on k alone, so one serves the whole row; theta enters at each draw.
  const TGammaShape k(d.Params[SlotGammaK]);
  for (int j = 0; j < m; ++j) row[j] = GammaOf(state, k, d.Params[SlotGammaTheta]);
}

double Bound(const TDistParams& d, bool lower) {
  // There is no fallback here as there is in Beta.cpp, so an error thrown while the percentile is
  // computed reaches the caller. The support has no upper end, hence the limit Infinite.
  return PercentileBound(bm::gamma_distribution<double, TBoostInDouble>(d.Params[SlotGammaK], d.Params[SlotGammaTheta]),
                         lower, 0.0, Infinite);
}

double Mean(const TDistParams& d) {
  return FStore(static_cast<TExtended>(d.Params[SlotGammaK]) * d.Params[SlotGammaTheta]);
}

double Variance(const TDistParams& d) {
  // For k = 2 and theta = 3 the variance is 18 and the mean above is 6.
  return FStore(static_cast<TExtended>(d.Params[SlotGammaK]) * d.Params[SlotGammaTheta] * d.Params[SlotGammaTheta]);
}

double LargestMagnitude(const TDistParams& d) {
  // GammaBounds works for a scale of 1, so its largest value is multiplied by theta here.
  return FStore(GammaBounds(d.Params[SlotGammaK]).Largest * d.Params[SlotGammaTheta]);
}

std::optional<TParamProblem> ParamProblem(const TParams& q) {
  if (auto problem = PositiveProblem(GammaKind, q, SlotGammaK)) return problem;
  return PositiveProblem(GammaKind, q, SlotGammaTheta);
}

TRangeCulprit RangeCulprit(const TParams& p) {
  // A tiny k piles every value onto 0; otherwise the larger one spreads them too far.
  const int slot = p[SlotGammaK] < 1 || p[SlotGammaK] > p[SlotGammaTheta] ? SlotGammaK : SlotGammaTheta;
  // The wording repeats the k < 1 test that chose the slot, so the two must stay in step. With k =
  // 0.5 the message says k is too small; with k = 3 and theta = 7 it says theta is too large.
  return {slot, std::string(ParamIn(GammaKind, slot).Symbol) + (p[SlotGammaK] < 1 ? " is too small" : " is too large")};
}

TMass Mass(const TDistParams& d) {
  // Shape and scale must both pass the test for a positive value; otherwise a default TMass is
  // returned.
  return Positive(d.Params[SlotGammaK]) && Positive(d.Params[SlotGammaTheta]) ? TMass{TMassShape::Continuous} : TMass{};
}

double Cdf(const TDistParams& d, double x) {
  // Boost's gamma law reports an error for a negative x, so everything up to 0 is answered here.
  if (x <= 0.0) return 0.0;
  return Clamped(bm::cdf(Law(d.Params), x));
}

TSupport Support(const TDistParams&) { return {0.0, Infinity}; }

}  // namespace

namespace kind_math {

TGammaBounds GammaBounds(TExtended k) {
  // A gamma value of shape one half has the law of half a squared standard normal, so its bounds
  // come from the normal's and not from the general method below.
  if (k == 0.5L) {
    // z^2 / 2 with |z| at least the smallest x of the top layer.
    const TExtended z = SmallestZigguratNormal(ZigguratTables());
    return {z * z / 2.0L, LargestZigguratNormal * LargestZigguratNormal / 2.0L};
  }
  const TGammaShape g(k);
  const TExtended d = g.D;
  // The largest normal gives the largest cube root of v, which is why the upper bound is d times
  // the cube of this value.
  const TExtended top = 1.0L + LargestZigguratNormal * g.C;
  // An accepted v has ln U < z^2/2 + d (1 + ln v) for some U >= 2^-33 (the
  // squeeze accepts only |z| < 2.34, where v is larger still), and U^(1/k)
  // of k < 1 is at least 2^(-33/k).
  const TExtended lnSmallestV = (LnSmallestPositiveU - LargestZigguratNormal * LargestZigguratNormal / 2.0L - d) / d;
  TExtended smallest = d * FExp(lnSmallestV);
  // For k < 1 the draw is multiplied by U^(1/k), which can shrink it greatly: with k = 0.25 and U
  // = 2^-33 the factor is 2^-132. That factor does not exceed 1, so the upper bound needs no such
  // step.
  if (k < 1.0L) smallest *= FExp(LnSmallestPositiveU / k);
  return {smallest, d * top * top * top};
}

}  // namespace kind_math

// The moments use Law, but the quantiles use QuantileLaw, which differs from it in its Boost
// policy. Sample is null, so the draws are offered by the row.
const TKindFunctions GammaFunctions{.Sample = nullptr,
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
                                    .Quantile = LawQuantile<QuantileLaw>,
                                    .TailIndex = nullptr,
                                    .LocationScale = nullptr};
