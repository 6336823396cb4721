/*
 * Treats the binomial as a count of successes in n trials: draws add up Bernoulli trials, and the
 * law comes from Boost. The parameter n is held as a double, so the draws, the law, Mass and Cdf
 * each round it to a whole number. ParamProblem is stricter and admits just whole n from 1 to
 * MaxTrials. Atoms and Quantile work on the cdf handed to them and use the law beside it.
 */
#include "prob/kinds/Binomial.h"

#include <boost/math/distributions/binomial.hpp>

#include "platform/TextConv.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

bm::binomial_distribution<double, TBoostQuiet> Law(const TParams& q) {
  // Rounding here matches the rounding in Cdf, so that the law and the cut-off at n agree on the
  // count.
  return bm::binomial_distribution<double, TBoostQuiet>(std::nearbyint(q[SlotN]), q[SlotP]);
}

double Sample(const TDistParams& d, uint32_t& state) {
  const int64_t n = FRound(d.Params[SlotN]);
  const double p = d.Params[SlotP];
  double sum = 0.0;
  // Each trial advances the state, so the cost grows with n. With n of 0 or less the loop does not
  // run, the result is 0 and the state is left as it was.
  for (int64_t i = 0; i < n; ++i) sum += BernoulliTrial(state, p);
  return sum;
}

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  TrialsRow(state, d.Params[SlotP], FRound(d.Params[SlotN]), m, row);
}

// The upper bound lies a little past n, so that a count of exactly n is still below it: n = 10
// gives 10.01.
double Bound(const TDistParams& d, bool lower) { return lower ? 0.0 : FStore(d.Params[SlotN] + 0.01_ext); }

double Mean(const TDistParams& d) {
  const TExtended p = d.Params[SlotP];
  return FStore(static_cast<TExtended>(d.Params[SlotN]) * p);
}

double Variance(const TDistParams& d) {
  const TExtended p = d.Params[SlotP];
  // The extended p carries the whole product into extended precision. For n = 10 and p = 0.5 the
  // result is 2.5.
  return FStore(d.Params[SlotN] * p * (1.0L - p));
}

double LargestMagnitude(const TDistParams& d) {
  // A count cannot exceed n, and the maximum with 0 keeps a negative n from giving a negative
  // magnitude.
  return static_cast<double>(std::max<int64_t>(FRound(d.Params[SlotN]), 0));
}

std::optional<TParamProblem> ParamProblem(const TParams& q) {
  // The test is written as a negation so that a NaN, which fails both comparisons, is refused too.
  if (!(q[SlotP] >= 0 && q[SlotP] <= 1)) return TParamProblem{SlotP, "p must be between 0 and 1."};
  // The range comes first: a whole-number test fails beyond the 64-bit range.
  const double n = q[SlotN];
  // The comparisons run from left to right, so a NaN or huge n is refused before FTrunc sees it.
  // An n of 2.5 truncates to 2, differs from itself and is refused.
  if (n >= 1 && n <= MaxTrials && static_cast<TExtended>(FTrunc(n)) == n) return std::nullopt;
  return TParamProblem{SlotN, "n must be an integer between 1 and " + IntToStr(MaxTrials) + "."};
}

TRangeCulprit RangeCulprit(const TParams&) { return {SlotN, "n is too large"}; }

TMass Mass(const TDistParams& d) {
  const double p = d.Params[SlotP];
  const double n = std::nearbyint(d.Params[SlotN]);
  // This accepts more than ParamProblem does: n may be 0 and may exceed MaxTrials.
  if (!(p >= 0.0 && p <= 1.0) || !(n >= 0.0 && n < 1e15)) return {};
  // With no trials, or no chance of success, the count is 0 for certain, so the law is a single
  // point. In the same way p = 1 puts all the mass on n.
  if (n == 0.0 || p == 0.0) return {TMassShape::Point, 0.0};
  if (p == 1.0) return {TMassShape::Point, n};
  return {TMassShape::Discrete};
}

double Cdf(const TDistParams& d, double x) {
  const double k = WholeBelow(x);
  if (k < 0.0) return 0.0;
  // Both cut-offs come before Boost, whose binomial cdf reports an error for a count below 0 or
  // above n.
  if (k >= std::nearbyint(d.Params[SlotN])) return 1.0;
  return Clamped(bm::cdf(Law(d.Params), k));
}

TSupport Support(const TDistParams& d) { return {0.0, d.Params[SlotN]}; }

TAtoms Atoms(const TDistParams& d, const TCdf& cdf) { return WholeAtomsWithin(cdf, Law(d.Params)); }

double Quantile(const TDistParams& d, const TCdf& cdf, double v, double) {
  // Boost's quantile is not returned directly: it goes with the cdf to WholeQuantile, which gives
  // the answer.
  return WholeQuantile(cdf, v, bm::quantile(Law(d.Params), v));
}

}  // namespace

const TKindFunctions BinomialFunctions{.Sample = Sample,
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
