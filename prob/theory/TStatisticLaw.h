#pragma once

#include <limits>
#include <vector>

#include "prob/TProbDistCdf.h"
#include "prob/TProbDistDef.h"
#include "prob/theory/TUnit.h"

// The population as the order statistics see it: its moments, CDF, quantile
// function and, when there are few, the values its mass sits on. The kind's
// own parts come from its row of the kind table. Parameters are read once, at
// construction; nothing here throws.
class TStatisticLaw {
 public:
  explicit TStatisticLaw(const TProbDist& dist);

  // P(X < x).
  double Below(double x) const;
  // The least x with P(X <= x) >= v, 0 < v < 1; continuous kinds read the
  // upper tail from the complement. NaN for a kind without a quantile
  // function and without atoms.
  double Quantile(TUnit v) const;
  double Quantile(double v) const { return Quantile(TUnit{v, 1.0 - v}); }
  // True when the values the mass sits on are listed in Atom.
  bool HasAtoms() const { return !Atom.empty(); }

  TProbDist Dist;
  TProbDistCdf Cdf;
  bool Valid = false;    // the parameters describe a distribution
  bool Normal = false;   // a normal with positive variance
  bool Stepped = false;  // discrete: a discrete kind, data or a single point
  // The moments, NaN where unknown or not finite: mean, sd, skewness and the
  // fourth central moment.
  double Mu = NaN, Sigma = NaN, Gamma = NaN, Mu4 = NaN;
  // Moments of order below this exist (Student t: nu; Cauchy: 1).
  double TailIndex = Infinity;
  // No value lies below SupportLower or above SupportUpper.
  double SupportLower = -Infinity;
  double SupportUpper = Infinity;
  // The least distance between two values a discrete population takes (1
  // for the whole-number kinds and a single point); 0 when continuous.
  double Step = 0.0;
  // The values a discrete population's mass sits on, ascending, and
  // Cum[i] = P(X <= Atom[i]), the last 1; empty when there are too many.
  std::vector<double> Atom, Cum;

 private:
  static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  static constexpr double Infinity = std::numeric_limits<double>::infinity();

  void SetHigherMoments();
  void SetAtoms();
};
