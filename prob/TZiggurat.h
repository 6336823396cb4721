#pragma once

#include <cstdint>

#include "platform/FloatMath.h"
#include "platform/Random.h"

// How it works
//
// A standard normal variate by Marsaglia and Tsang's ziggurat: the area under
// the half density e^(-x^2/2) is cut into 128 layers of equal area v, layer i
// the rectangle [0, X[i]] x [F[i], F[i+1]] (X falls, F = e^(-X^2/2) rises
// with i); layer 0 is the base [0, r] x [0, F[1]] plus the tail beyond r,
// drawn as a rectangle of width X[0] = v / f(r). One draw picks the layer
// (its state's top 7 bits) and the sign (the next bit); a second gives
// x = (s + 1/2) 2^-32 X[i] from its state s, never 0 (in double). Below X[i+1] the point lies under the curve and x is the value
// (about 98.8 % of tries). Otherwise layer 0 draws from the tail,
// r - ln(U1) / r until 2 (-ln U2) >= x^2 (Marsaglia's method), and the other
// layers accept x when F[i] + U3 (F[i+1] - F[i]) < e^(-x^2/2), else the try
// starts again (the exponential as the program's exact one gives it in
// extended precision; a double estimate with an error bound settles all but
// about one height in 10^9 without it). The tables are built once from r and v with the program's
// own ln, exp and square root in extended precision, so every platform has
// the same tables and the same variates.

inline constexpr int ZigguratLayers = 128;

struct TZigguratTables {
  TExtended X[ZigguratLayers + 1];
  TExtended F[ZigguratLayers + 1];
  double XDouble[ZigguratLayers + 1];  // X rounded to double, for the fast path
  double ExpStep[64];                  // 2^(j/64) rounded to double, for QuickHalfDensity
  double StepLo;                       // ln 2 / 64 less its leading 29 bits
};

// The tables, built on first use (thread-safe).
const TZigguratTables& ZigguratTables();

// No variate of ZigguratNormalOf is larger in magnitude: the tail gives at
// most r - ln(2^-33) / r < 10.1.
inline constexpr TExtended LargestZigguratNormal = 10.1L;

// The smallest |x| the rectangles give: the top layer's X times half a step.
inline TExtended SmallestZigguratNormal(const TZigguratTables& t) { return t.X[ZigguratLayers - 1] * 0x1p-33L; }

// e^(-x^2/2) in double arithmetic, within QuickExpError of the extended
// HalfDensity the edge test compares with; NaN where x^2/2 > 64.
double QuickHalfDensity(const TZigguratTables& t, double x);
inline constexpr double QuickExpError = 0x1p-46;

// The edge test of a try at x: height < e^(-x^2/2) with the exponential in
// extended precision as the tables are, decided by QuickHalfDensity where
// height lies clear of it and by the exact exponential within its margin.
bool BelowHalfDensity(const TZigguratTables& t, TExtended height, double x);

// The slow part of a try that fell outside the rectangles: true with the
// value in `z` when the try is accepted.
bool ZigguratEdge(uint32_t& state, const TZigguratTables& t, int layer, double x, TExtended& z);

// A standard normal variate, as described above; `t` is ZigguratTables(),
// fetched once by the caller. The rectangles' test is done in double
// arithmetic (exact IEEE rounding everywhere), the edges in extended.
inline double ZigguratNormalOf(uint32_t& state, const TZigguratTables& t) {
  // A local copy stays in a register on the fast path.
  uint32_t s = state;
  for (;;) {
    s = RandStep(s);
    const int layer = static_cast<int>(s >> 25);
    const bool negative = (s >> 24) & 1u;
    s = RandStep(s);
    // The middle of the state's step (exact in double), so that x is never 0.
    double x = t.XDouble[layer] * ((static_cast<double>(s) + 0.5) * 0x1p-32);
    if (!(x < t.XDouble[layer + 1])) {
      state = s;
      TExtended edge;
      const bool accepted = ZigguratEdge(state, t, layer, x, edge);
      s = state;
      if (!accepted) continue;
      x = FStore(edge);
    }
    state = s;
    return negative ? -x : x;
  }
}
