/*
 * Draws from the exponential distribution and describes it by its rate lambda. The draws, mean and
 * variance work with the scale 1 / lambda, while the Boost law takes the rate itself. A single
 * draw and a row of draws have separate routes, and LargestMagnitude follows the formula of the
 * single draw. Mass treats an infinite rate as a law of its own, with all the mass on 0.
 */
#include "prob/kinds/Exponential.h"

#include <boost/math/distributions/exponential.hpp>

#include "prob/TKindFormulas.h"
#include "prob/TKindRows.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

bm::exponential_distribution<double, TBoostQuiet> Law(const TParams& q) {
  return bm::exponential_distribution<double, TBoostQuiet>(q[SlotLambda]);
}

double Sample(const TDistParams& d, uint32_t& state) {
  const TExtended scale = FDiv(1.0L, d.Params[SlotLambda]);
  return ExponentialOf(state, scale);
}

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  // The scale is the one Sample uses, and it is divided out once for the row. BestKindPath selects
  // the routine that fills the row.
  const TExtended scale = FDiv(1.0L, d.Params[SlotLambda]);
  ExponentialRowWith(BestKindPath(), state, scale, m, row);
}

// The upper bound is the 99th percentile, where exp(-lambda * x) = 0.01. With lambda = 1 that is
// about 4.61, and doubling lambda halves it.
double Bound(const TDistParams& d, bool lower) { return lower ? 0.0 : FStore(FDiv(-FLn(0.01L), d.Params[SlotLambda])); }

double Mean(const TDistParams& d) { return FStore(FDiv(1.0L, d.Params[SlotLambda])); }

double Variance(const TDistParams& d) {
  const TExtended scale = FDiv(1.0L, d.Params[SlotLambda]);
  // The standard deviation equals the mean, so the variance is the scale squared: lambda = 2 gives
  // 0.25.
  return FStore(scale * scale);
}

double LargestMagnitude(const TDistParams& d) {
  // As ExponentialOf computes it, so that the smallest draw gives the bound.
  const TExtended lnSmallestU = FLn(SmallestPositiveU);
  // The draw grows as U falls, so the smallest positive U yields the largest value. A change to
  // the formula in ExponentialOf has to be matched here.
  return FStore(ExtAbs(-FDiv(1.0L, d.Params[SlotLambda]) * lnSmallestU));
}

std::optional<TParamProblem> ParamProblem(const TParams& q) { return PositiveProblem(ExponentialKind, q, SlotLambda); }

TRangeCulprit RangeCulprit(const TParams&) {
  // Lambda is the only parameter, and a small one is to blame because the values spread as 1 /
  // lambda.
  return {SlotLambda, std::string(ParamIn(ExponentialKind, SlotLambda).Symbol) + " is too small"};
}

TMass Mass(const TDistParams& d) {
  const double lambda = d.Params[SlotLambda];
  // The negated comparison catches a NaN as well as 0 and negative rates.
  if (!(lambda > 0.0)) return {};
  // An infinite rate makes the scale 0, so every value is 0. This has to be tested before the
  // continuous case, which would otherwise claim it.
  if (lambda == Infinity) return {TMassShape::Point, 0.0};
  return {TMassShape::Continuous};
}

double Cdf(const TDistParams& d, double x) {
  // Boost's exponential law reports an error for a negative x, so the region below the support is
  // answered here.
  if (x <= 0.0) return 0.0;
  return Clamped(bm::cdf(Law(d.Params), x));
}

TSupport Support(const TDistParams&) { return {0.0, Infinity}; }

}  // namespace

const TKindFunctions ExponentialFunctions{.Sample = Sample,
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
