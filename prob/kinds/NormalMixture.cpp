#include "prob/kinds/NormalMixture.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/tools/roots.hpp>
#include <stdexcept>
#include <tuple>

#include "prob/TKindFormulas.h"
#include "prob/TZiggurat.h"
#include "prob/kinds/KindMath.h"
#include "prob/theory/TWorkBudget.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  const TParams& q = d.Params;
  const TExtended sigma1 = FSqrt(q[SlotSigma1Sq]), sigma2 = FSqrt(q[SlotSigma2Sq]);
  const TZigguratTables& zig = ZigguratTables();
  for (int j = 0; j < m; ++j) row[j] = NormalMixtureOf(state, zig, q[SlotMixW], sigma1, q[SlotMu1], sigma2, q[SlotMu2]);
}

double Bound(const TDistParams& d, bool lower) {
  // Each hump's central 98 %: together they hold at least 98 % of the mixture.
  const TParams& q = d.Params;
  const TExtended spread1 = Percentile99 * FSqrt(q[SlotSigma1Sq]);
  const TExtended spread2 = Percentile99 * FSqrt(q[SlotSigma2Sq]);
  if (lower) return FStore(std::min(q[SlotMu1] - spread1, q[SlotMu2] - spread2));
  return FStore(std::max(q[SlotMu1] + spread1, q[SlotMu2] + spread2));
}

double Mean(const TDistParams& d) {
  const TExtended w = d.Params[SlotMixW];
  return FStore(w * d.Params[SlotMu1] + (1.0L - w) * d.Params[SlotMu2]);
}

double Variance(const TDistParams& d) {
  const TParams& q = d.Params;
  const TExtended w = q[SlotMixW], mu1 = q[SlotMu1], mu2 = q[SlotMu2];
  const TExtended mean = w * mu1 + (1.0L - w) * mu2;
  const TExtended d1 = mu1 - mean, d2 = mu2 - mean;
  return FStore(w * (q[SlotSigma1Sq] + d1 * d1) + (1.0L - w) * (q[SlotSigma2Sq] + d2 * d2));
}

double LargestMagnitude(const TDistParams& d) {
  const TParams& q = d.Params;
  return FStore(std::max(ExtAbs(q[SlotMu1]) + LargestZigguratNormal * FSqrt(q[SlotSigma1Sq]),
                         ExtAbs(q[SlotMu2]) + LargestZigguratNormal * FSqrt(q[SlotSigma2Sq])));
}

std::optional<TParamProblem> ParamProblem(const TParams& q) {
  if (!(q[SlotMixW] >= 0 && q[SlotMixW] <= 1)) return TParamProblem{SlotMixW, "w must be between 0 and 1."};
  if (auto problem = PositiveProblem(NormalMixtureKind, q, SlotSigma1Sq)) return problem;
  return PositiveProblem(NormalMixtureKind, q, SlotSigma2Sq);
}

TRangeCulprit RangeCulprit(const TParams& p) {
  // The hump whose values reach furthest.
  const double reach1 = std::fabs(p[SlotMu1]) + std::sqrt(p[SlotSigma1Sq]);
  const double reach2 = std::fabs(p[SlotMu2]) + std::sqrt(p[SlotSigma2Sq]);
  const int mu = reach1 >= reach2 ? SlotMu1 : SlotMu2, sigmaSq = mu == SlotMu1 ? SlotSigma1Sq : SlotSigma2Sq;
  const int slot = std::fabs(p[mu]) >= std::sqrt(p[sigmaSq]) ? mu : sigmaSq;
  return {slot,
          std::string(ParamIn(NormalMixtureKind, slot).Symbol) + (slot == mu ? " is too far from 0" : " is too large")};
}

TMass Mass(const TDistParams& d) {
  const TParams& q = d.Params;
  if (!(q[SlotMixW] >= 0.0 && q[SlotMixW] <= 1.0) || !std::isfinite(q[SlotMu1]) || !std::isfinite(q[SlotMu2]) ||
      !Positive(q[SlotSigma1Sq]) || !Positive(q[SlotSigma2Sq]))
    return {};
  return {TMassShape::Continuous};
}

double Cdf(const TDistParams& d, double x) {
  const TParams& q = d.Params;
  const double w = q[SlotMixW];
  const double first = bm::cdf(bm::normal_distribution<double, TBoostQuiet>(q[SlotMu1], std::sqrt(q[SlotSigma1Sq])), x);
  const double second =
      bm::cdf(bm::normal_distribution<double, TBoostQuiet>(q[SlotMu2], std::sqrt(q[SlotSigma2Sq])), x);
  return Clamped(w * first + (1.0 - w) * second);
}

TSupport Support(const TDistParams&) { return {-Infinity, Infinity}; }

void HigherMoments(const TDistParams& d, double mean, double sigma, double& gamma, double& mu4) {
  // The central moments of each normal about the mixture's mean, weighted.
  const TParams& q = d.Params;
  const double variance = sigma * sigma;
  const double w = q[SlotMixW];
  const auto third = [&](double mu, double sigmaSq) {
    const double dm = mu - mean;
    return dm * dm * dm + 3 * dm * sigmaSq;
  };
  const auto fourth = [&](double mu, double sigmaSq) {
    const double dm = mu - mean;
    return dm * dm * dm * dm + 6 * dm * dm * sigmaSq + 3 * sigmaSq * sigmaSq;
  };
  gamma = (w * third(q[SlotMu1], q[SlotSigma1Sq]) + (1 - w) * third(q[SlotMu2], q[SlotSigma2Sq])) / (variance * sigma);
  mu4 = w * fourth(q[SlotMu1], q[SlotSigma1Sq]) + (1 - w) * fourth(q[SlotMu2], q[SlotSigma2Sq]);
}

// Evaluations a quantile may take, and those of them not charged to the work budget.
constexpr int MaxQuantileSteps = 300, FreeQuantileSteps = 12;

double Quantile(const TDistParams& d, const TCdf&, double v, double vc) {
  const TParams& q = d.Params;
  const double w = q[SlotMixW];
  const bm::normal_distribution<double, TBoostQuietInDouble> first(q[SlotMu1], std::sqrt(q[SlotSigma1Sq])),
      second(q[SlotMu2], std::sqrt(q[SlotSigma2Sq]));
  // The mixture's CDF lies between its two normals', so its quantile lies
  // between theirs; above the median all is read from the upper tail.
  const bool upper = v > 0.5;
  const auto quantile = [&](const auto& n) { return upper ? bm::quantile(bm::complement(n, vc)) : bm::quantile(n, v); };
  const double q1 = quantile(first), q2 = quantile(second);
  const double lo = std::min(q1, q2), hi = std::max(q1, q2);
  if (!(lo < hi)) return lo;
  // Halley's steps with the density and its slope, from the weighted
  // quantiles; Boost keeps them within [lo, hi] and bisects where they stray.
  // Boost brackets the root by evaluations of its own when a step strays,
  // unbounded (from 0 it never moves): the evaluations are bounded here,
  // and those beyond the few a quantile usually takes are charged to
  // theory's work budget (a quantile on a vast hump far from the other may
  // take them all at every node of an integral).
  int evaluations = 0;
  const auto step = [&](double x) {
    if (++evaluations > MaxQuantileSteps) throw std::domain_error("quantile not found");
    if (evaluations > FreeQuantileSteps && !TWorkBudget::Take()) throw std::domain_error("quantile out of budget");
    const double gap = upper
                           ? vc - (w * bm::cdf(bm::complement(first, x)) + (1 - w) * bm::cdf(bm::complement(second, x)))
                           : w * bm::cdf(first, x) + (1 - w) * bm::cdf(second, x) - v;
    const double d1 = w * bm::pdf(first, x), d2 = (1 - w) * bm::pdf(second, x);
    const double slope = -d1 * (x - first.mean()) / (first.standard_deviation() * first.standard_deviation()) -
                         d2 * (x - second.mean()) / (second.standard_deviation() * second.standard_deviation());
    return std::tuple{gap, d1 + d2, slope};
  };
  try {
    boost::uintmax_t iterations = 100;
    return bm::tools::halley_iterate(step, std::clamp(w * q1 + (1 - w) * q2, lo, hi), lo, hi, 50, iterations);
  } catch (const std::exception&) {
    return NaN;
  }
}

}  // namespace

const TKindFunctions NormalMixtureFunctions{.Sample = nullptr,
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
                                            .Atoms = nullptr,
                                            .Quantile = Quantile,
                                            .TailIndex = nullptr,
                                            .LocationScale = nullptr};
