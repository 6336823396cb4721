#include "prob/kinds/Poisson.h"

#include <algorithm>
#include <boost/math/distributions/poisson.hpp>
#include <vector>

#include "platform/TextConv.h"
#include "prob/TKindFormulas.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

bm::poisson_distribution<double, TBoostQuiet> Law(const TParams& q) {
  return bm::poisson_distribution<double, TBoostQuiet>(q[SlotPoissonLambda]);
}

// The Poisson probabilities one whole number at a time, F(0) .. F(Last - 1);
// the last whole number a draw can give is the table's size.
std::vector<TExtended> PoissonTable(TExtended lambda) {
  TPoissonSums sums(lambda);
  std::vector<TExtended> table{sums.Sum};
  while (sums.Next()) table.push_back(sums.Sum);
  return table;
}

// The smallest whole number k with F(k) >= p.
double PoissonQuantile(TExtended lambda, TExtended p) {
  TPoissonSums sums(lambda);
  while (sums.Sum < p && sums.Next()) {
  }
  return static_cast<double>(sums.K);
}

// The row's table is the fast path; this search is the reference.
double Sample(const TDistParams& d, uint32_t& state) { return PoissonOf(state, d.Params[SlotPoissonLambda]); }

// As m calls of PoissonOf: the smallest k with U < F(k), found by bisection.
void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  const std::vector<TExtended> table = PoissonTable(d.Params[SlotPoissonLambda]);
  for (int j = 0; j < m; ++j) {
    const TExtended u = DrawU(state);
    row[j] = static_cast<double>(std::upper_bound(table.begin(), table.end(), u) - table.begin());
  }
}

double Bound(const TDistParams& d, bool lower) {
  const TExtended lambda = d.Params[SlotPoissonLambda];
  const double lo = PoissonQuantile(lambda, 0.01L), hi = PoissonQuantile(lambda, 0.99L);
  if (!lower) return FStore(hi + PastLastValue);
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
  return lambda > 0.0 && lambda <= MaxPoissonLambda ? TMass{TMassShape::Discrete} : TMass{};
}

double Cdf(const TDistParams& d, double x) {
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
