#pragma once

#include <cmath>

// A probability strictly between 0 and 1 with its complement 1 - V, both as
// exact as doubles allow: near 1 the quantile function must see the small
// complement, which V itself would have lost to rounding.
struct TUnit {
  double V, Vc;
};

// ln V and ln(1 - V), each from whichever of V and Vc is exact.
inline double LogOf(TUnit u) { return u.V < 0.5 ? std::log(u.V) : std::log1p(-u.Vc); }
inline double LogOfComplement(TUnit u) { return u.V < 0.5 ? std::log1p(-u.V) : std::log(u.Vc); }

// The least and the greatest of n uniforms as functions of their own
// probability scale w: 1 - (1 - w)^(1/n) and w^(1/n).
inline TUnit LeastUniform(int n, TUnit w) {
  const double l = LogOfComplement(w) / n;
  return {-std::expm1(l), std::exp(l)};
}
inline TUnit GreatestUniform(int n, TUnit w) {
  const double l = LogOf(w) / n;
  return {std::exp(l), -std::expm1(l)};
}
