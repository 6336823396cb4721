#pragma once

#include <array>
#include <utility>

#include "app/Constants.h"
#include "prob/TProbDistDef.h"

class THistogram;

// Probabilities per histogram bin, index 0 .. MaxBins + 1 as a histogram's Bins.
using TBinProbs = std::array<double, MaxBins + 2>;

// What theory says about one observation of a distribution, with the
// parameters a TProbDist holds (read once, at construction). Discrete kinds
// put their mass on whole numbers, so an interval holding none gets 0.
// Parameters a kind cannot sample from (p outside [0, 1], sigma^2 < 0, NaN,
// ...) give probability 0 everywhere; boundary cases give point masses:
// p = 0 or 1, sigma^2 = 0, a == b, lambda = +inf. Nothing here throws.
class TProbDistCdf {
 public:
  explicit TProbDistCdf(const TProbDist& dist);

  // P(X < x), in [0, 1]; x may be -inf or +inf.
  double Below(double x) const;

  // P(lo <= X < hi), in [0, 1]; 0 unless lo < hi.
  double Probability(double lo, double hi) const;

  // P(X in bin i) for i = 0 .. hist.NumBins + 1: bin 0 is (-inf, edge 1),
  // bin i is [edge i, edge i+1), the overflow bin [edge NumBins+1, +inf).
  // Entries beyond NumBins + 1 are 0.
  TBinProbs BinProbabilities(const THistogram& hist) const;

  // The normal density at x with mean mu and standard deviation sd; 0 unless
  // sd is positive and finite.
  static double NormalDensity(double x, double mu, double sd);

 private:
  enum class TShape { None, Point, Discrete, Continuous };

  // How the parameters spread the mass, and where a point mass sits.
  static std::pair<TShape, double> Classify(const TProbDist& dist);

  TProbDist dist_;
  TShape shape_ = TShape::None;
  double point_ = 0.0;  // where a point mass sits
};
