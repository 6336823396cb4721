#pragma once

#include <span>
#include <utility>
#include <vector>

#include "prob/TProbDistDef.h"

// Probabilities per bin of a histogram: the underflow bin, the regular bins,
// the overflow bin.
using TBinProbs = std::vector<double>;

// What theory says about one observation of a distribution, with the
// parameters a TProbDist holds (read once, at construction). Discrete kinds
// put their mass on whole numbers, so an interval holding none gets 0; From
// Data is the empirical distribution of its values.
// Parameters a kind cannot sample from (p outside [0, 1], sigma^2 < 0, NaN,
// ...) give probability 0 everywhere; boundary cases give point masses:
// p = 0 or 1, sigma^2 = 0, a == b, lambda = +inf. Nothing here throws.
class TProbDistCdf : public TCdf {
 public:
  explicit TProbDistCdf(const TProbDist& dist);

  // P(X < x), in [0, 1]; x may be -inf or +inf.
  double Below(double x) const override;

  // P(lo <= X < hi), in [0, 1]; 0 unless lo < hi.
  double Probability(double lo, double hi) const;

  // P(X in bin i) for i = 0 .. n + 1, where `edges` holds the n + 1 lower
  // edges of the regular bins and of the overflow bin: bin 0 is
  // (-inf, edges[0]), bin i is [edges[i-1], edges[i]), bin n + 1 is
  // [edges[n], +inf). No edges give no bins.
  TBinProbs BinProbabilities(std::span<const double> edges) const;

  // The normal density at x with mean mu and standard deviation sd; 0 unless
  // sd is positive and finite.
  static double NormalDensity(double x, double mu, double sd);

 private:
  // Data: the population's values, each with mass 1/N.
  using TShape = TMassShape;

  // How the parameters spread the mass, and where a point mass sits.
  static std::pair<TShape, double> Classify(const TProbDist& dist);

  TProbDist dist_;
  TShape shape_ = TShape::None;
  double point_ = 0.0;  // where a point mass sits
};
