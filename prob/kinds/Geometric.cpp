/*
 * Implements the count of failures before the first success for a success probability p. Draws
 * invert the tail in extended arithmetic as floor(ln U / ln(1 - p)), while the CDF, atoms and
 * higher moments go through Boost's law. Sample and SampleRow must use the generator alike, even
 * when they fail. The degenerate p of 0 and 1 are refused by ParamProblem, yet Mass still
 * describes them as single points.
 */
#include "prob/kinds/Geometric.h"

#include <boost/math/distributions/geometric.hpp>

#include "prob/TKindFormulas.h"
#include "prob/TKindRows.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

// Boost's geometric counts failures before the first success, as the sampler does.
bm::geometric_distribution<double, TBoostQuiet> Law(const TParams& q) {
  return bm::geometric_distribution<double, TBoostQuiet>(q[SlotP]);
}

// Since P(X >= k) = (1 - p)^k, the draw is the last k whose tail still reaches U: at p = 0.5, U =
// 0.2 gives floor(-1.609 / -0.693) = floor(2.32) = 2.
double Sample(const TDistParams& d, uint32_t& state) {
  // The draw comes before ln(1 - p), which fails for p >= 1.
  const TExtended lnU = FLn(DrawPositiveU(state));
  return FStore(FFloor(FDiv(lnU, FLn(1.0_ext - d.Params[SlotP]))));
}

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  TExtended lnQ;
  try {
    // One logarithm serves the whole row, so here it comes before any draw, the reverse of
    // Sample's order.
    lnQ = FLn(1.0_ext - d.Params[SlotP]);
  } catch (const EArithError&) {
    DrawPositiveU(state);  // the scalar path fails after its first draw
    throw;
  }
  GeometricRowWith(BestKindPath(), state, lnQ, m, row);
}

double Bound(const TDistParams& d, bool lower) {
  // The upper end solves (1 - p)^x = 0.01 and is left unrounded: p = 0.5 gives about 6.64.
  return lower ? 0.0 : FStore(FDiv(FLn(0.01_ext), FLn(1.0_ext - d.Params[SlotP])));
}

// Failures before the first success, the count the sampler draws.
double Mean(const TDistParams& d) {
  const TExtended p = d.Params[SlotP];
  return p > 0 ? FStore(FDiv(1.0L - p, p)) : Infinite;
}

double Variance(const TDistParams& d) {
  const TExtended p = d.Params[SlotP];
  return p > 0 ? FStore(FDiv(1.0L - p, p * p)) : Infinite;
}

double LargestMagnitude(const TDistParams& d) {
  // The ratio grows as U falls, so the smallest U gives the sampler's largest draw; the law itself
  // has no upper limit.
  const TExtended lnSmallestU = FLn(SmallestPositiveU);
  return FStore(ExtAbs(FFloor(FDiv(lnSmallestU, FLn(1.0_ext - d.Params[SlotP])))));
}

std::optional<TParamProblem> ParamProblem(const TParams& q) {
  // p = 0 never succeeds and p = 1 leaves nothing to count.
  if (q[SlotP] > 0 && q[SlotP] < 1) return std::nullopt;
  return TParamProblem{SlotP, "p must be greater than 0 and less than 1."};
}

TRangeCulprit RangeCulprit(const TParams&) {
  return {SlotP, "p is too small"};  // only a p below about 2.7e-20 fails: ln(1 - p) is 0
}

TMass Mass(const TDistParams& d) {
  const double p = d.Params[SlotP];
  // The test is negated so that a NaN p also ends in the empty mass.
  if (!(p >= 0.0 && p <= 1.0)) return {};
  if (p == 1.0) return {TMassShape::Point, 0.0};
  // Never a success: every value lies beyond any finite bound.
  if (p == 0.0) return {TMassShape::Point, Infinity};
  return {TMassShape::Discrete};
}

double Cdf(const TDistParams& d, double x) {
  // The CDF is strict, P(X < x): x = 3 and x = 2.5 both give k = 2, so an atom at 3 is not counted
  // until x passes it.
  const double k = WholeBelow(x);
  if (k < 0.0) return 0.0;
  if (k > 1e300) return 1.0;
  return Clamped(bm::cdf(Law(d.Params), k));
}

TSupport Support(const TDistParams&) { return {0.0, Infinity}; }

TAtoms Atoms(const TDistParams& d, const TCdf& cdf) { return WholeAtomsWithin(cdf, Law(d.Params)); }

double Quantile(const TDistParams& d, const TCdf& cdf, double v, double vc) {
  // Solves 1 - (1 - p)^(t + 1) >= v for the least whole t. With p = 0.5 and v = 0.9 the guess is
  // ceil(3.32 - 1) = 3, where the CDF is 0.9375 against 0.875 at 2. WholeQuantile then corrects a
  // guess that rounding put a step off.
  return WholeQuantile(cdf, v, std::ceil(LogOfComplement(v, vc) / std::log1p(-d.Params[SlotP]) - 1.0));
}

}  // namespace

const TKindFunctions GeometricFunctions{.Sample = Sample,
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
                                        .Atoms = Atoms,
                                        .Quantile = Quantile,
                                        .TailIndex = nullptr,
                                        .LocationScale = nullptr};
