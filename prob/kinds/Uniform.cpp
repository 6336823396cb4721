/*
 * Supplies the uniform kind's functions, computed from the two ends a and b. ParamProblem insists
 * on a < b for sampling, yet Law, Cdf, Support and Variance also accept the ends in reverse order.
 * Mean and Variance work in extended and round once at the end, and RangeCulprit names the end to
 * blame when a result leaves the double range.
 */
#include "prob/kinds/Uniform.h"

#include <boost/math/distributions/uniform.hpp>

#include "prob/TKindFormulas.h"
#include "prob/TKindRows.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

// a > b samples between b and a just the same.
bm::uniform_distribution<double, TBoostQuiet> Law(const TParams& q) {
  return bm::uniform_distribution<double, TBoostQuiet>(std::min(q[SlotA], q[SlotB]), std::max(q[SlotA], q[SlotB]));
}

double Sample(const TDistParams& d, uint32_t& state) { return UniformOf(state, d.Params[SlotA], d.Params[SlotB]); }

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  UniformRowWith(BestKindPath(), state, d.Params[SlotA], d.Params[SlotB], m, row);
}

double Bound(const TDistParams& d, bool lower) { return lower ? d.Params[SlotA] : d.Params[SlotB]; }

// The cast makes the sum extended, so 1e308 + 1.5e308, beyond a double, can still be halved to
// 1.25e308.
double Mean(const TDistParams& d) { return FStore((static_cast<TExtended>(d.Params[SlotA]) + d.Params[SlotB]) / 2.0L); }

double Variance(const TDistParams& d) {
  const TExtended width = static_cast<TExtended>(d.Params[SlotB]) - d.Params[SlotA];
  // Ends 0 and 1 give 1/12. A width of 1e200 squares to 1e400, which does not fit a double even
  // after the division.
  return FStore(width * width / 12.0L);
}

double LargestMagnitude(const TDistParams& d) {
  return std::max(std::fabs(d.Params[SlotA]), std::fabs(d.Params[SlotB]));
}

std::optional<TParamProblem> ParamProblem(const TParams& q) {
  if (q[SlotA] < q[SlotB]) return std::nullopt;
  return TParamProblem{SlotA, "a must be less than b."};
}

TRangeCulprit RangeCulprit(const TParams& p) {
  // The end farther from 0 is blamed, b on a tie: a = -1e200 with b = 1 blames a.
  const int slot = std::fabs(p[SlotB]) >= std::fabs(p[SlotA]) ? SlotB : SlotA;
  return {slot, slot == SlotB ? "b is too far from a" : "a is too far from b"};
}

TMass Mass(const TDistParams& d) {
  const double a = d.Params[SlotA], b = d.Params[SlotB];
  // Must come before the equality test, as two equal infinities would otherwise count as a point
  // mass.
  if (!std::isfinite(a) || !std::isfinite(b)) return {};
  if (a == b) return {TMassShape::Point, a};
  return {TMassShape::Continuous};
}

double Cdf(const TDistParams& d, double x) {
  const double lo = std::min(d.Params[SlotA], d.Params[SlotB]), hi = std::max(d.Params[SlotA], d.Params[SlotB]);
  // With a == b one of these two tests settles any x that is not NaN, so the law is not built on
  // an empty interval.
  if (x <= lo) return 0.0;
  if (x >= hi) return 1.0;
  return Clamped(bm::cdf(Law(d.Params), x));
}

TSupport Support(const TDistParams& d) {
  return {std::min(d.Params[SlotA], d.Params[SlotB]), std::max(d.Params[SlotA], d.Params[SlotB])};
}

}  // namespace

const TKindFunctions UniformFunctions{.Sample = Sample,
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
