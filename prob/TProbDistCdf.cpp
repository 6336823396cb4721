/*
 * Computes the probability that one observation falls below a bound or inside a bin, mostly
 * through Boost.Math. The constructor copies the distribution and classifies its parameters once.
 * Below then answers impossible parameters, point masses, infinite bounds and data sets itself,
 * and hands Boost only parameters that Classify has accepted. Probability and BinProbabilities are
 * built on Below, so they share its strict bound: a value equal to an edge belongs to the bin that
 * starts there.
 */
#include "prob/TProbDistCdf.h"

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/bernoulli.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/cauchy.hpp>
#include <boost/math/distributions/exponential.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/geometric.hpp>
#include <boost/math/distributions/lognormal.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/distributions/uniform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "prob/BoostQuiet.h"
#include "prob/TPopulation.h"

namespace {

namespace bm = boost::math;


constexpr double Infinity = std::numeric_limits<double>::infinity();

// A probability from Boost: NaN (a failed evaluation) counts as nothing.
double Clamped(double p) { return p >= 0.0 ? std::min(p, 1.0) : 0.0; }

}  // namespace

TProbDistCdf::TProbDistCdf(const TProbDist& dist) : dist_(dist) {
  const auto [shape, point] = Classify(dist_);
  shape_ = shape;
  point_ = point;
}

// The range tests are phrased so that NaN fails them and ends in none. Whatever is let through
// here reaches Boost unchecked, so a new kind needs its limits in this switch as well as a case in
// Below.
std::pair<TProbDistCdf::TShape, double> TProbDistCdf::Classify(const TProbDist& dist) {
  const TParams& q = dist.Params;
  const auto pointAt = [](double x) { return std::pair{TShape::Point, x}; };
  const std::pair none{TShape::None, 0.0};
  const std::pair discrete{TShape::Discrete, 0.0};
  const std::pair continuous{TShape::Continuous, 0.0};
  const auto positive = [](double x) { return x > 0.0 && x < Infinity; };
  const double p = q[SlotP];
  switch (dist.DistType) {
    case dtBernoulli:
      // The sampler gives 1 exactly when a draw in [0, 1) is below p.
      if (std::isnan(p)) return none;
      // A p outside [0, 1] is still a point mass for this kind: 1.5 puts everything at 1, -0.5
      // everything at 0.
      if (p <= 0.0) return pointAt(0.0);
      if (p >= 1.0) return pointAt(1.0);
      return discrete;
    case dtBinomial: {
      // Below must round n the same way. In the default rounding mode 2.5 becomes 2. Under the
      // limit of 1e15 whole numbers are still exact in a double.
      const double n = std::nearbyint(q[SlotN]);
      if (!(p >= 0.0 && p <= 1.0) || !(n >= 0.0 && n < 1e15)) return none;
      if (n == 0.0 || p == 0.0) return pointAt(0.0);
      if (p == 1.0) return pointAt(n);
      return discrete;
    }
    case dtGeometric:
      if (!(p >= 0.0 && p <= 1.0)) return none;
      if (p == 1.0) return pointAt(0.0);
      // Never a success: every value lies beyond any finite bound.
      if (p == 0.0) return pointAt(Infinity);
      return discrete;
    case dtExponential: {
      const double lambda = q[SlotLambda];
      if (!(lambda > 0.0)) return none;
      if (lambda == Infinity) return pointAt(0.0);
      return continuous;
    }
    case dtLognormal:
    case dtNormal: {
      const double mu = q[SlotMu], sigmaSq = q[SlotSigmaSq];
      if (!std::isfinite(mu) || !(sigmaSq >= 0.0 && sigmaSq < Infinity)) return none;
      // exp(mu) overflows to +inf for a mu such as 710; the point then lies beyond any finite
      // bound, as for a geometric p of 0.
      if (sigmaSq == 0.0) return pointAt(dist.DistType == dtNormal ? mu : std::exp(mu));
      return continuous;
    }
    case dtUniform: {
      const double a = q[SlotA], b = q[SlotB];
      if (!std::isfinite(a) || !std::isfinite(b)) return none;
      if (a == b) return pointAt(a);
      return continuous;
    }
    case dtPoisson:
      return q[SlotPoissonLambda] > 0.0 && q[SlotPoissonLambda] <= MaxPoissonLambda ? discrete : none;
    case dtDiscreteUniform: {
      const double a = q[SlotDieA], b = q[SlotDieB];
      // The ends must be in order here, unlike those of the continuous uniform, which may be
      // swapped.
      if (!(std::fabs(a) <= MaxDieEnd && std::fabs(b) <= MaxDieEnd && a <= b)) return none;
      return a == b ? pointAt(a) : discrete;
    }
    case dtGamma:
      return positive(q[SlotGammaK]) && positive(q[SlotGammaTheta]) ? continuous : none;
    case dtBeta:
      return positive(q[SlotAlpha]) && positive(q[SlotBeta]) ? continuous : none;
    case dtStudentT:
      return positive(q[SlotNu]) ? continuous : none;
    case dtCauchy:
      return std::isfinite(q[SlotX0]) && positive(q[SlotCauchyGamma]) ? continuous : none;
    case dtNormalMixture:
      if (!(q[SlotMixW] >= 0.0 && q[SlotMixW] <= 1.0) || !std::isfinite(q[SlotMu1]) || !std::isfinite(q[SlotMu2]) ||
          !positive(q[SlotSigma1Sq]) || !positive(q[SlotSigma2Sq]))
        return none;
      return continuous;
    case dtData:
      // Without a population the shape is None, which is why Below can use the pointer for Data
      // without a test.
      return dist.Population ? std::pair{TShape::Data, 0.0} : none;
  }
  return none;
}

double TProbDistCdf::Below(double x) const {
  if (std::isnan(x) || shape_ == TShape::None) return 0.0;
  // This comes before the tests for infinite x because the point may itself be +inf. Nothing is
  // below it then, not even for x = +inf, and BinProbabilities puts the whole mass in the overflow
  // bin.
  if (shape_ == TShape::Point) return x > point_ ? 1.0 : 0.0;
  if (x == -Infinity) return 0.0;
  if (x == Infinity) return 1.0;
  const TParams& q = dist_.Params;
  if (shape_ == TShape::Data) {
    const std::vector<double>& sorted = dist_.Population->Sorted();
    // lower_bound finds how many values are strictly less than x, duplicates included: for 1, 2,
    // 2, 5, x = 2 gives 1/4 and x = 5 gives 3/4.
    return double(std::lower_bound(sorted.begin(), sorted.end(), x) - sorted.begin()) / double(sorted.size());
  }
  if (shape_ == TShape::Discrete) {
    // Mass sits on whole numbers: below x means at most ceil(x) - 1.
    const double k = std::ceil(x) - 1.0;
    if (dist_.DistType == dtDiscreteUniform) {
      const double a = q[SlotDieA], b = q[SlotDieB];
      if (k < a) return 0.0;
      if (k >= b) return 1.0;
      // For a = 1, b = 6, x = 3.5 gives k = 3 and 3/6, while x = 3 gives k = 2 and 2/6, leaving
      // out the 3 itself.
      return (k - a + 1.0) / (b - a + 1.0);
    }
    if (k < 0.0) return 0.0;
    switch (dist_.DistType) {
      case dtBernoulli:
        // Boost accepts only 0 or 1 as a Bernoulli outcome, so a larger k, such as 6 for x = 7, is
        // capped at 1.
        return Clamped(bm::cdf(bm::bernoulli_distribution<double, TBoostQuiet>(q[SlotP]), std::min(k, 1.0)));
      case dtBinomial: {
        const double n = std::nearbyint(q[SlotN]);
        // Boost treats k > n as a domain error, so the certain case is answered first.
        if (k >= n) return 1.0;
        return Clamped(bm::cdf(bm::binomial_distribution<double, TBoostQuiet>(n, q[SlotP]), k));
      }
      case dtGeometric:
        // Boost's geometric counts failures before the first success, as the sampler does.
        if (k > 1e300) return 1.0;
        return Clamped(bm::cdf(bm::geometric_distribution<double, TBoostQuiet>(q[SlotP]), k));
      case dtPoisson:
        return Clamped(bm::cdf(bm::poisson_distribution<double, TBoostQuiet>(q[SlotPoissonLambda]), k));
      default:
        return 0.0;
    }
  }
  switch (dist_.DistType) {
    case dtExponential:
      if (x <= 0.0) return 0.0;
      return Clamped(bm::cdf(bm::exponential_distribution<double, TBoostQuiet>(q[SlotLambda]), x));
    case dtLognormal:
      // The logarithm needs a positive x, and the distribution has no mass at or below 0.
      if (x <= 0.0) return 0.0;
      return Clamped(
          bm::cdf(bm::lognormal_distribution<double, TBoostQuiet>(q[SlotMu], std::sqrt(q[SlotSigmaSq])), x));
    case dtNormal:
      return Clamped(bm::cdf(bm::normal_distribution<double, TBoostQuiet>(q[SlotMu], std::sqrt(q[SlotSigmaSq])), x));
    case dtUniform: {
      // a > b samples between b and a just the same.
      const double lo = std::min(q[SlotA], q[SlotB]), hi = std::max(q[SlotA], q[SlotB]);
      if (x <= lo) return 0.0;
      if (x >= hi) return 1.0;
      return Clamped(bm::cdf(bm::uniform_distribution<double, TBoostQuiet>(lo, hi), x));
    }
    case dtGamma:
      if (x <= 0.0) return 0.0;
      return Clamped(bm::cdf(bm::gamma_distribution<double, TBoostQuiet>(q[SlotGammaK], q[SlotGammaTheta]), x));
    case dtBeta:
      if (x <= 0.0) return 0.0;
      if (x >= 1.0) return 1.0;
      return Clamped(bm::cdf(bm::beta_distribution<double, TBoostQuiet>(q[SlotAlpha], q[SlotBeta]), x));
    case dtStudentT:
      return Clamped(bm::cdf(bm::students_t_distribution<double, TBoostQuiet>(q[SlotNu]), x));
    case dtCauchy:
      return Clamped(bm::cdf(bm::cauchy_distribution<double, TBoostQuiet>(q[SlotX0], q[SlotCauchyGamma]), x));
    case dtNormalMixture: {
      // The parts are clamped only after weighting, so a NaN from either makes the whole result 0.
      const double w = q[SlotMixW];
      const double first = bm::cdf(bm::normal_distribution<double, TBoostQuiet>(q[SlotMu1], std::sqrt(q[SlotSigma1Sq])), x);
      const double second = bm::cdf(bm::normal_distribution<double, TBoostQuiet>(q[SlotMu2], std::sqrt(q[SlotSigma2Sq])), x);
      return Clamped(w * first + (1.0 - w) * second);
    }
    default:
      return 0.0;
  }
}

double TProbDistCdf::Probability(double lo, double hi) const {
  // Also catches a NaN bound, since the comparison is then false.
  if (!(lo < hi)) return 0.0;
  // Rounding, or a failed evaluation counted as 0, could make the difference negative.
  return std::max(0.0, Below(hi) - Below(lo));
}

TBinProbs TProbDistCdf::BinProbabilities(std::span<const double> edges) const {
  if (edges.empty()) return {};
  const size_t n = edges.size() - 1;
  // Edges 0, 1, 2 give four entries: underflow, [0, 1), [1, 2) and overflow.
  TBinProbs probs(n + 2);
  probs[0] = Below(edges[0]);
  for (size_t i = 1; i <= n; ++i) probs[i] = Probability(edges[i - 1], edges[i]);
  probs[n + 1] = 1.0 - Below(edges[n]);
  // Below is 0 everywhere for None, so the complement above would have claimed a probability of 1.
  if (shape_ == TShape::None) probs[n + 1] = 0.0;
  return probs;
}

double TProbDistCdf::NormalDensity(double x, double mu, double sd) {
  if (!(sd > 0.0 && sd < Infinity) || !std::isfinite(mu) || !std::isfinite(x)) return 0.0;
  const double density = bm::pdf(bm::normal_distribution<double, TBoostQuiet>(mu, sd), x);
  // Turns NaN into 0 but sets no upper limit, because a density may exceed 1: with sd = 0.1 it is
  // about 3.99 at the mean.
  return density >= 0.0 ? density : 0.0;
}
