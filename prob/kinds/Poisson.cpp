/*
 * Supplies the Poisson kind's functions, gathered in the table at the end through which they are
 * called. Draws go through PoissonOf or a table kept per thread, while the plotting range and the
 * largest value come from walking running sums. Probabilities, quantiles and higher moments rest
 * on Boost's law instead. ParamProblem and Mass apply the same limits to lambda, the single
 * parameter.
 */
#include "prob/kinds/Poisson.h"

#include <boost/math/distributions/poisson.hpp>

#include "platform/TextConv.h"
#include "prob/TKindFormulas.h"
#include "prob/TPoissonTable.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

bm::poisson_distribution<double, TBoostQuiet> Law(const TParams& q) {
  return bm::poisson_distribution<double, TBoostQuiet>(q[SlotPoissonLambda]);
}

// The smallest whole number k with F(k) >= p.
double PoissonQuantile(TExtended lambda, TExtended p) {
  TPoissonSums sums(lambda);
  // Ends too when Next reports no further term, so a p the sums never reach gives the last K
  // instead of looping forever.
  while (sums.Sum < p && sums.Next()) {
  }
  return static_cast<double>(sums.K);
}

// The row's thresholds are the fast path; this search is the reference.
double Sample(const TDistParams& d, uint32_t& state) { return PoissonOf(state, d.Params[SlotPoissonLambda]); }

// As m calls of PoissonOf, through the thread's table of the mean. A mean it
// cannot sample fails as PoissonOf does, after the first draw.
void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  const TPoissonTable* table;
  try {
    table = &TPoissonTable::ForThread(d.Params[SlotPoissonLambda]);
  } catch (const EArithError&) {
    // ForThread was not given state, so the draw PoissonOf would have made is made here before
    // rethrowing.
    DrawState(state);
    throw;
  }
  table->Fill(state, row, m);
}

double Bound(const TDistParams& d, bool lower) {
  const TExtended lambda = d.Params[SlotPoissonLambda];
  const double lo = PoissonQuantile(lambda, 0.01L), hi = PoissonQuantile(lambda, 0.99L);
  if (!lower) return FStore(hi + PastLastValue);
  // A lower end close to 0 compared with the width is pulled to 0. For lambda = 6 the quantiles
  // are 1 and 12, and 1 < 1.1 gives 0; for lambda = 10 they are 3 and 18, and 3 is not below 1.5,
  // so 3 stays.
  return lo < (hi - lo) / 10 ? 0.0 : lo;
}

double Mean(const TDistParams& d) { return d.Params[SlotPoissonLambda]; }

double Variance(const TDistParams& d) { return d.Params[SlotPoissonLambda]; }

// The last whole number a draw can give: where its sums end.
double LargestMagnitude(const TDistParams& d) {
  TPoissonSums sums(d.Params[SlotPoissonLambda]);
  while (sums.Next()) {
  }
  return static_cast<double>(sums.K);
}

std::optional<TParamProblem> ParamProblem(const TParams& q) {
  if (auto problem = PositiveProblem(PoissonKind, q, SlotPoissonLambda)) return problem;
  if (q[SlotPoissonLambda] <= MaxPoissonLambda) return std::nullopt;
  return TParamProblem{SlotPoissonLambda, "lambda must be at most " + IntToStr(int64_t(MaxPoissonLambda)) + "."};
}

// Its field's limits keep every value and sum within range.
TRangeCulprit RangeCulprit(const TParams&) { return {}; }

TMass Mass(const TDistParams& d) {
  const double lambda = d.Params[SlotPoissonLambda];
  // A NaN lambda fails the first comparison and so gives no mass.
  return lambda > 0.0 && lambda <= MaxPoissonLambda ? TMass{TMassShape::Discrete} : TMass{};
}

double Cdf(const TDistParams& d, double x) {
  // P(X < x) leaves out x itself: for x = 3 it is F(2), so the law is asked at the whole number
  // below.
  const double k = WholeBelow(x);
  if (k < 0.0) return 0.0;
  return Clamped(bm::cdf(Law(d.Params), k));
}

TSupport Support(const TDistParams&) { return {0.0, Infinity}; }

TAtoms Atoms(const TDistParams& d, const TCdf& cdf) { return WholeAtomsWithin(cdf, Law(d.Params)); }

double Quantile(const TDistParams& d, const TCdf& cdf, double v, double) {
  return WholeQuantile(cdf, v, bm::quantile(Law(d.Params), v));
}

}  // namespace

const TKindFunctions PoissonFunctions{.Sample = Sample,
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
