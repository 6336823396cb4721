/*
 * Draws and describes whole numbers from a to b, all equally likely, as with a die. The law needs
 * no library: moments, cdf and quantile start come from closed forms in a, b and the count b - a +
 * 1. ParamProblem keeps both ends whole, within MaxDieEnd and in order, and the other functions
 * rely on that. A range of one value is allowed, and Mass reports it as a point.
 */
#include "prob/kinds/DiscreteUniform.h"

#include "platform/TextConv.h"
#include "prob/TKindFormulas.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

// The count of values: b - a + 1.
uint64_t DieCount(const TParams& q) { return static_cast<uint64_t>(FRound(q[SlotDieB]) - FRound(q[SlotDieA]) + 1); }

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  const int64_t a = FRound(d.Params[SlotDieA]);
  // The count includes both ends, so 1 to 6 gives 6. It is the same for the whole row and is
  // worked out once.
  const uint64_t count = DieCount(d.Params);
  for (int j = 0; j < m; ++j) row[j] = DiscreteUniformOf(state, a, count);
}

double Bound(const TDistParams& d, bool lower) {
  // The upper bound is moved past b so that b itself lies below it; the lower bound is a
  // unchanged.
  return lower ? d.Params[SlotDieA] : FStore(d.Params[SlotDieB] + PastLastValue);
}

double Mean(const TDistParams& d) {
  // Widening a first makes the sum in extended precision. The ends 1 and 6 give 3.5.
  return FStore((static_cast<TExtended>(d.Params[SlotDieA]) + d.Params[SlotDieB]) / 2.0L);
}

double Variance(const TDistParams& d) {
  const TExtended count = static_cast<TExtended>(d.Params[SlotDieB]) - d.Params[SlotDieA] + 1.0L;
  // The variance depends on the count alone, not on where the range lies: six values give (36 - 1)
  // / 12, about 2.92.
  return FStore((count * count - 1.0L) / 12.0L);
}

double LargestMagnitude(const TDistParams& d) {
  return std::max(std::fabs(d.Params[SlotDieA]), std::fabs(d.Params[SlotDieB]));
}

std::optional<TParamProblem> ParamProblem(const TParams& q) {
  // The ends are tested in the order a, b, and the first bad one is reported. Their order is
  // compared only after both have passed.
  for (int slot : {SlotDieA, SlotDieB}) {
    // The range comes first: a whole-number test fails beyond the 64-bit range.
    const double end = q[slot];
    // The negated test also refuses a NaN, and the limit is checked before FTrunc runs. An end of
    // 2.5 truncates to 2 and is refused.
    if (!(std::fabs(end) <= MaxDieEnd && static_cast<TExtended>(FTrunc(end)) == end))
      return TParamProblem{slot, std::string(ParamIn(DiscreteUniformKind, slot).Key) +
                                     " must be a whole number between -" + IntToStr(int64_t(MaxDieEnd)) + " and " +
                                     IntToStr(int64_t(MaxDieEnd)) + "."};
  }
  if (q[SlotDieA] <= q[SlotDieB]) return std::nullopt;
  return TParamProblem{SlotDieA, "a must not be greater than b."};
}

// Its fields' limits keep every value and sum within range.
TRangeCulprit RangeCulprit(const TParams&) { return {}; }

TMass Mass(const TDistParams& d) {
  const double a = d.Params[SlotDieA], b = d.Params[SlotDieB];
  // Limits and order are tested again here, but not whether the ends are whole. Default mass is
  // returned when they fail.
  if (!(std::fabs(a) <= MaxDieEnd && std::fabs(b) <= MaxDieEnd && a <= b)) return {};
  return a == b ? TMass{TMassShape::Point, a} : TMass{TMassShape::Discrete};
}

double Cdf(const TDistParams& d, double x) {
  const double k = WholeBelow(x);
  const double a = d.Params[SlotDieA], b = d.Params[SlotDieB];
  // These cut-offs keep the fraction below within 0 and 1.
  if (k < a) return 0.0;
  if (k >= b) return 1.0;
  // The numerator counts the values from a to k, both included: for 1 to 6 and k = 4 it is 4,
  // giving 4/6.
  return (k - a + 1.0) / (b - a + 1.0);
}

TSupport Support(const TDistParams& d) { return {d.Params[SlotDieA], d.Params[SlotDieB]}; }

void HigherMoments(const TDistParams& d, double, double sigma, double& gamma, double& mu4) {
  // Boost has no discrete uniform: n equally likely whole numbers have
  // kurtosis 3 - 6 (n^2 + 1) / (5 (n^2 - 1)).
  const double variance = sigma * sigma;
  // With n = 6 the kurtosis is 3 - 6 * 37 / (5 * 35), about 1.73, and mu4 is about 14.73. The
  // formula needs n of at least 2, as n = 1 makes its divisor 0. The skewness is 0 because the
  // values lie evenly about their mean.
  const double n = d.Params[SlotDieB] - d.Params[SlotDieA] + 1.0;
  gamma = 0.0;
  mu4 = variance * variance * (3.0 - 6.0 * (n * n + 1.0) / (5.0 * (n * n - 1.0)));
}

TAtoms Atoms(const TDistParams& d, const TCdf& cdf) { return WholeAtoms(cdf, d.Params[SlotDieA], d.Params[SlotDieB]); }

double Quantile(const TDistParams& d, const TCdf& cdf, double v, double) {
  const double a = d.Params[SlotDieA], b = d.Params[SlotDieB];
  // The share v of the count is rounded up and then counted from a. For 1 to 6 and v = 0.5 this is
  // 1 + 3 - 1 = 3, which WholeQuantile receives along with the cdf.
  return WholeQuantile(cdf, v, a + std::ceil(v * (b - a + 1.0)) - 1.0);
}

}  // namespace

const TKindFunctions DiscreteUniformFunctions{.Sample = nullptr,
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
                                              .Atoms = Atoms,
                                              .Quantile = Quantile,
                                              .TailIndex = nullptr,
                                              .LocationScale = nullptr};
