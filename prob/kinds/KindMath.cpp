/*
 * Holds the kinds' shared helpers that need no template: the rounding of plotting limits, the
 * listing and searching of whole numbers through a CDF, and a check for positive parameters.
 */
#include "prob/kinds/KindMath.h"

namespace kind_math {

int BothMoments(const TDistParams&) { return 2; }

double RoundOutward(double x, bool down) {
  // Zero and non-finite values have no leading digits to scale into 100 .. 1000. Otherwise 12345
  // gets scale 100 and digits 123.45, giving 12300 down or 12400 up.
  if (x == 0.0 || !std::isfinite(x)) return x;
  TExtended scale = 1;
  const TExtended size = ExtAbs(x);
  while (size / scale >= 1000) scale *= 10;
  while (size / scale < 100) scale /= 10;
  const TExtended digits = x / scale;
  return FStore((down ? ExtFloor(digits) : ExtCeil(digits)) * scale);
}

TAtoms WholeAtoms(const TCdf& cdf, double lo, double hi) {
  TAtoms atoms;
  // Negating the comparison also turns away NaN ends.
  if (!(lo <= hi) || hi - lo >= static_cast<double>(MaxListedAtoms)) return atoms;
  for (double t = lo; t <= hi; ++t) {
    atoms.Atom.push_back(t);
    atoms.Cum.push_back(cdf.Below(t + 1.0));  // P(X < t + 1) = P(X <= t)
  }
  atoms.Cum.back() = 1.0;
  return atoms;
}

double WholeQuantile(const TCdf& cdf, double v, double guess) {
  if (!std::isfinite(guess)) return guess;
  double t = guess;
  // A guess within a few steps of the answer is all this needs to be quick.
  for (int step = 0; step < 1000 && cdf.Below(t + 1.0) < v; ++step) ++t;
  // Below(t) is P(X <= t - 1), so this steps down while the next lower number still reaches v.
  for (int step = 0; step < 1000 && cdf.Below(t) >= v; ++step) --t;
  return t;
}

std::optional<TParamProblem> PositiveProblem(const TKindRow& kind, const TParams& q, int slot) {
  if (q[slot] > 0) return std::nullopt;
  return TParamProblem{slot, std::string(ParamIn(kind, slot).Key) + " must be greater than 0."};
}

}  // namespace kind_math
