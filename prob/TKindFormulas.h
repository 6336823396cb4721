#pragma once

#include <cstdint>

#include "platform/FloatMath.h"
#include "platform/Random.h"

// The scalar formulas of the continuous kinds, each drawing from a stream state
// passed by reference (the state is advanced even when the formula throws).
// TProbDist::Sample runs them on RandSeed; the row kernels run them on their
// own states for values the fast paths leave to them, so both agree bit for bit.

// Advances `state` one step; returns U = state * 2^-32, as Random() does.
inline double DrawU(uint32_t& state) {
  state = state * RandMultiplier + RandIncrement;
  return static_cast<double>(state) * 0x1p-32;
}

// The smallest U DrawPositiveU gives: half the generator's step.
inline constexpr double SmallestPositiveU = 0x1p-33;

// A draw for a logarithm: as DrawU, but the state 0 (once in 2^32 draws) would
// make ln fail on a valid setting, so it stands for half the generator's step.
inline double DrawPositiveU(uint32_t& state) {
  const double u = DrawU(state);
  return u == 0.0 ? SmallestPositiveU : u;
}

// a + (b - a) U. Throws when the result is not a finite double.
inline double UniformOf(uint32_t& state, double a, double b) {
  return FStore(a + (static_cast<long double>(b) - a) * DrawU(state));
}

// -scale ln U with scale = 1 / lambda.
inline double ExponentialOf(uint32_t& state, long double scale) {
  return FStore(-scale * FLn(DrawPositiveU(state)));
}

// floor(ln U / lnQ) with lnQ = ln(1 - p), the failures before the first success.
inline double GeometricOf(uint32_t& state, long double lnQ) {
  const long double lnU = FLn(DrawPositiveU(state));
  return FStore(FFloor(FDiv(lnU, lnQ)));
}

// No variate of StdNormalOf is larger in magnitude: |z| <= sqrt(-2 ln s) for
// the accepted s, and s >= 2^-62, the smallest sum of squares after zero
// (which two successive states never give), so |z| <= 9.2712.
inline constexpr long double LargestStdNormal = 9.28L;

// A standard normal variate by the polar method: 2k + 1 draws for k tries;
// only one variate of the accepted pair is used.
inline double StdNormalOf(uint32_t& state) {
  double u1 = 0.0, u2 = 0.0, s = 2.0;
  while (s > 1.0) {
    u1 = FStore(2.0L * DrawU(state) - 1.0L);
    u2 = FStore(2.0L * DrawU(state) - 1.0L);
    s = FStore(static_cast<long double>(u1) * u1 + static_cast<long double>(u2) * u2);
  }
  const double f = FStore(FSqrt(FDiv(-2.0L * FLn(s), s)));
  return DrawU(state) < 0.5 ? FStore(static_cast<long double>(f) * u1)
                            : FStore(static_cast<long double>(f) * u2);
}

// sigma z + mu for a standard normal z: the last step of NormalOf.
inline double NormalFromStd(long double sigma, double z, double mu) {
  return FStore(sigma * z + mu);
}

// sigma Z + mu with sigma = sqrt(sigma^2).
inline double NormalOf(uint32_t& state, long double sigma, double mu) {
  return NormalFromStd(sigma, StdNormalOf(state), mu);
}

// e^y for a normal y: the last step of LognormalOf.
inline double LognormalFromNormal(double y) { return FStore(FExp(y)); }

// e^(sigma Z + mu), the exponent rounded to double first.
inline double LognormalOf(uint32_t& state, long double sigma, double mu) {
  return LognormalFromNormal(NormalOf(state, sigma, mu));
}
