/*
 * Turns a distribution into probabilities of intervals and histogram bins. The constructor copies
 * the distribution and classifies its parameters once. Below then settles the massless and
 * point-mass cases itself and hands only finite x to the kind's Cdf; interval and bin
 * probabilities are differences of Below.
 */
#include "prob/TProbDistCdf.h"

#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "prob/BoostQuiet.h"
#include "prob/TPopulation.h"

namespace {

namespace bm = boost::math;


constexpr double Infinity = std::numeric_limits<double>::infinity();

}  // namespace

TProbDistCdf::TProbDistCdf(const TProbDist& dist) : dist_(dist) {
  const auto [shape, point] = Classify(dist_);
  shape_ = shape;
  point_ = point;
}

std::pair<TProbDistCdf::TShape, double> TProbDistCdf::Classify(const TProbDist& dist) {
  const TMass mass = KindRow(dist.DistType).Does->Mass(dist);
  return {mass.Shape, mass.Point};
}

double TProbDistCdf::Below(double x) const {
  if (std::isnan(x) || shape_ == TShape::None) return 0.0;
  // The comparison is strict because this is P(X < x): a point at 2 gives Below(2) = 0 and
  // Below(3) = 1, so the bin [2, 3) gets it.
  if (shape_ == TShape::Point) return x > point_ ? 1.0 : 0.0;
  if (x == -Infinity) return 0.0;
  if (x == Infinity) return 1.0;
  return KindRow(dist_.DistType).Does->Cdf(dist_, x);
}

double TProbDistCdf::Probability(double lo, double hi) const {
  if (!(lo < hi)) return 0.0;
  return std::max(0.0, Below(hi) - Below(lo));
}

TBinProbs TProbDistCdf::BinProbabilities(std::span<const double> edges) const {
  if (edges.empty()) return {};
  const size_t n = edges.size() - 1;
  TBinProbs probs(n + 2);
  probs[0] = Below(edges[0]);
  for (size_t i = 1; i <= n; ++i) probs[i] = Probability(edges[i - 1], edges[i]);
  probs[n + 1] = 1.0 - Below(edges[n]);
  // Below is 0 everywhere for this shape, so the complement would put probability 1 in the
  // overflow bin.
  if (shape_ == TShape::None) probs[n + 1] = 0.0;
  return probs;
}

double TProbDistCdf::NormalDensity(double x, double mu, double sd) {
  if (!(sd > 0.0 && sd < Infinity) || !std::isfinite(mu) || !std::isfinite(x)) return 0.0;
  const double density = bm::pdf(bm::normal_distribution<double, TBoostQuiet>(mu, sd), x);
  return density >= 0.0 ? density : 0.0;
}
