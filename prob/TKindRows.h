#pragma once

#include <cstdint>

#include "platform/Extended.h"
#include "prob/TBernoulliRows.h"

// Row kernels of the continuous kinds. Each fills out[0 .. m-1] with exactly
// the values m calls of the kind's scalar formula (prob/TKindFormulas.h) would
// give from `state`, and leaves `state` where those calls would. On
// EArithError, out is partly written and `state` is where the scalar formula
// leaves it after the value that fails first. Requires m >= 0. Thread-safe:
// they touch only `state`, out and tables built once.
//
// `path` picks the instruction set (prob/TBernoulliRows.h); an unsupported path
// runs a narrower one, Plain the scalar formula itself. Rows of at least
// KindRowSplitMin values of the one-draw kinds (uniform, exponential,
// geometric) are shared with a second thread that starts from a jumped-ahead
// state.

inline constexpr int KindRowSplitMin = 1 << 15;

// a + (b - a) U.
void UniformRowWith(TSimdPath path, uint32_t& state, double a, double b, int m, double* out);

// -scale ln U; scale = 1 / lambda as the scalar path computes it.
void ExponentialRowWith(TSimdPath path, uint32_t& state, TExtended scale, int m,
                        double* out);

// floor(ln U / lnQ); lnQ = ln(1 - p) as the scalar path computes it.
void GeometricRowWith(TSimdPath path, uint32_t& state, TExtended lnQ, int m, double* out);

// sigma Z + mu with Z from the polar method; sigma = sqrt(sigma^2) as the
// scalar path computes it.
void NormalRowWith(TSimdPath path, uint32_t& state, TExtended sigma, double mu, int m,
                   double* out);

// e^(sigma Z + mu), the exponent rounded to double first.
void LognormalRowWith(TSimdPath path, uint32_t& state, TExtended sigma, double mu, int m,
                      double* out);

// How many draws a value of the disc's rejection takes: two per try until a
// point lies in the unit disc (DiscPoint), off the u1 axis for CauchyOf, and
// one more after it for the polar method (StdNormalOf, so NormalOf and
// LognormalOf too).
struct TDiscTries {
  bool PickDraw = false;  // the draw that picks the variate of the pair
  bool OffAxis = false;
};

// Writes the state before each of `rows` rows of `m` such values to
// starts[0 .. rows-1] and moves `state` past them all, without computing a
// value: where rows drawn side by side start. Never throws.
void DiscRowStarts(uint32_t& state, const TDiscTries& tries, int m, int rows, uint32_t* starts);

// The widest path these kernels can use on this CPU: as BestSimdPath, but the
// AVX paths also need FMA.
TSimdPath BestKindPath();
