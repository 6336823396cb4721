/*
 * Draws from the beta distribution with two shapes and answers questions about it. The functions
 * are private to the file and are reached through the table at its end. Probabilities, quantiles
 * and higher moments go through a Boost law built afresh from the parameters, while mean and
 * variance use closed forms in extended arithmetic. The random state passed by the caller is the
 * one thing a draw changes.
 */
#include "prob/kinds/Beta.h"

#include <boost/math/distributions/beta.hpp>

#include "prob/TKindFormulas.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

bm::beta_distribution<double, TBoostQuiet> Law(const TParams& q) {
  return bm::beta_distribution<double, TBoostQuiet>(q[SlotAlpha], q[SlotBeta]);
}

// The law for theory's quantiles, evaluated in double (TBoostQuietInDouble).
bm::beta_distribution<double, TBoostQuietInDouble> QuantileLaw(const TParams& q) {
  return bm::beta_distribution<double, TBoostQuietInDouble>(q[SlotAlpha], q[SlotBeta]);
}

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  // Both shape objects depend on the parameters alone, so they are built once for the row and not
  // once for each value. The values are drawn in order of j from one state, so changing that order
  // changes the row.
  const TGammaShape alpha(d.Params[SlotAlpha]), beta(d.Params[SlotBeta]);
  for (int j = 0; j < m; ++j) row[j] = BetaOf(state, alpha, beta);
}

double Bound(const TDistParams& d, bool lower) {
  // Shapes so extreme that the percentiles cannot be computed still have
  // every value in [0, 1]: the whole support is plotted.
  try {
    return PercentileBound(bm::beta_distribution<double, TBoostInDouble>(d.Params[SlotAlpha], d.Params[SlotBeta]),
                           lower, 0.0, 1.0);
  } catch (const EArithError&) {
    return lower ? 0.0 : 1.0;
  }
}

double Mean(const TDistParams& d) {
  // One shape is widened before the addition, so the sum is formed in extended precision and
  // rounded once by FStore. Shapes 2 and 6 give 2 / 8 = 0.25.
  return FStore(FDiv(d.Params[SlotAlpha], static_cast<TExtended>(d.Params[SlotAlpha]) + d.Params[SlotBeta]));
}

double Variance(const TDistParams& d) {
  const TExtended a = d.Params[SlotAlpha], b = d.Params[SlotBeta];
  // Shapes 0.5 and 0.5 give 0.25 / (1 * 1 * 2) = 0.125.
  return FStore(FDiv(a * b, (a + b) * (a + b) * (a + b + 1.0L)));
}

double LargestMagnitude(const TDistParams&) { return 1.0; }

std::optional<TParamProblem> ParamProblem(const TParams& q) {
  // Alpha is tested first, so its problem is the one returned when both shapes are bad.
  if (auto problem = PositiveProblem(BetaKind, q, SlotAlpha)) return problem;
  return PositiveProblem(BetaKind, q, SlotBeta);
}

// Every value lies in [0, 1].
TRangeCulprit RangeCulprit(const TParams&) { return {}; }

TMass Mass(const TDistParams& d) {
  return Positive(d.Params[SlotAlpha]) && Positive(d.Params[SlotBeta]) ? TMass{TMassShape::Continuous} : TMass{};
}

double Cdf(const TDistParams& d, double x) {
  // The ends are answered here because Boost's beta law treats an x outside [0, 1] as a domain
  // error. A NaN fails both comparisons and goes on to Boost.
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  return Clamped(bm::cdf(Law(d.Params), x));
}

TSupport Support(const TDistParams&) { return {0.0, 1.0}; }

}  // namespace

// Sample is null, so this kind offers its draws by the row. Designated initializers must keep the
// order in which TKindFunctions declares its fields.
const TKindFunctions BetaFunctions{.Sample = nullptr,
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
