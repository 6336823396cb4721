#include "prob/kinds/Bernoulli.h"

#include <boost/math/distributions/bernoulli.hpp>

#include "platform/Random.h"
#include "prob/TBernoulliRows.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

// A draw U is below p exactly when the new state is below ceil(p * 2^32).
// NaN compares like p >= 1: "U >= p" is false, so every trial succeeds.
uint64_t BernoulliThreshold(double p) {
  if (!(p < 1.0)) return uint64_t{1} << 32;
  if (p <= 0.0) return 0;
  return static_cast<uint64_t>(std::ceil(p * 4294967296.0));
}

double Sample(const TDistParams& d, uint32_t& state) { return BernoulliTrial(state, d.Params[SlotP]); }

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  TrialsRow(state, d.Params[SlotP], 1, m, row);
}

double Bound(const TDistParams&, bool lower) { return lower ? 0.0 : 1.01; }

double Mean(const TDistParams& d) { return d.Params[SlotP]; }

double Variance(const TDistParams& d) {
  const TExtended p = d.Params[SlotP];
  return FStore(p * (1.0L - p));
}

double LargestMagnitude(const TDistParams&) { return 1.0; }

std::optional<TParamProblem> ParamProblem(const TParams& q) {
  if (q[SlotP] >= 0 && q[SlotP] <= 1) return std::nullopt;
  return TParamProblem{SlotP, "p must be between 0 and 1."};
}

TRangeCulprit RangeCulprit(const TParams&) {
  return {SlotP, "p is too small"};  // only a p below about 2.7e-20 fails: ln(1 - p) is 0
}

TMass Mass(const TDistParams& d) {
  // The sampler gives 1 exactly when a draw in [0, 1) is below p.
  const double p = d.Params[SlotP];
  if (std::isnan(p)) return {};
  if (p <= 0.0) return {TMassShape::Point, 0.0};
  if (p >= 1.0) return {TMassShape::Point, 1.0};
  return {TMassShape::Discrete};
}

double Cdf(const TDistParams& d, double x) {
  const double k = WholeBelow(x);
  if (k < 0.0) return 0.0;
  return Clamped(bm::cdf(bm::bernoulli_distribution<double, TBoostQuiet>(d.Params[SlotP]), std::min(k, 1.0)));
}

TSupport Support(const TDistParams&) { return {0.0, 1.0}; }

void HigherMoments(const TDistParams& d, double, double sigma, double& gamma, double& mu4) {
  BoostHigherMoments(bm::bernoulli_distribution<double, TBoostQuiet>(d.Params[SlotP]), sigma, gamma, mu4);
}

TAtoms Atoms(const TDistParams&, const TCdf& cdf) { return WholeAtoms(cdf, 0.0, 1.0); }

}  // namespace

double BernoulliTrial(uint32_t& state, double p) { return DrawU(state) >= p ? 0.0 : 1.0; }

void TrialsRow(uint32_t& state, double p, int64_t n, int m, double* row) {
  // Only comparisons of draws with p: count them many at a time and jump the
  // stream past the whole row.
  if (n <= 0) {
    std::fill(row, row + m, 0.0);
    return;
  }
  state = CountBelowRows(state, BernoulliThreshold(p), n, m, row);
}

const TKindFunctions BernoulliFunctions{.Sample = Sample,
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
                                        .Quantile = nullptr,  // always has atoms
                                        .TailIndex = nullptr,
                                        .LocationScale = nullptr};
