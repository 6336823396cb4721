#pragma once

#include <cmath>
#include <cstdint>

#include "platform/FloatMath.h"
#include "platform/Random.h"
#include "prob/TDraws.h"
#include "prob/TZiggurat.h"

// The scalar formulas of the kinds drawn one value at a time, each drawing from a stream state
// passed by reference (the state is advanced even when the formula throws).
// TProbDist::Sample runs them on its caller's stream; the row kernels run them on their
// own states for values the fast paths leave to them, so both agree bit for bit.

// a + (b - a) U. Throws when the result is not a finite double.
inline double UniformOf(uint32_t& state, double a, double b) {
  return FStore(a + (static_cast<TExtended>(b) - a) * DrawU(state));
}

// -scale ln U with scale = 1 / lambda.
inline double ExponentialOf(uint32_t& state, TExtended scale) {
  return FStore(-scale * FLn(DrawPositiveU(state)));
}

// floor(ln U / lnQ) with lnQ = ln(1 - p), the failures before the first success.
inline double GeometricOf(uint32_t& state, TExtended lnQ) {
  const TExtended lnU = FLn(DrawPositiveU(state));
  return FStore(FFloor(FDiv(lnU, lnQ)));
}

// No variate of StdNormalOf is larger in magnitude: |z| <= sqrt(-2 ln s) for
// the accepted s, and s >= 2^-62, the smallest sum of squares after zero
// (which two successive states never give), so |z| <= 9.2712.
inline constexpr TExtended LargestStdNormal = 9.28L;

// A standard normal variate by the polar method: 2k + 1 draws for k tries;
// only one variate of the accepted pair is used.
inline double StdNormalOf(uint32_t& state) {
  double u1 = 0.0, u2 = 0.0, s = 2.0;
  while (s > 1.0) {
    u1 = FStore(2.0_ext * DrawU(state) - 1.0_ext);
    u2 = FStore(2.0_ext * DrawU(state) - 1.0_ext);
    s = FStore(static_cast<TExtended>(u1) * u1 + static_cast<TExtended>(u2) * u2);
  }
  const double f = FStore(FSqrt(FDiv(-2.0L * FLn(s), s)));
  return DrawU(state) < 0.5 ? FStore(static_cast<TExtended>(f) * u1)
                            : FStore(static_cast<TExtended>(f) * u2);
}

// sigma z + mu for a standard normal z: the last step of NormalOf.
inline double NormalFromStd(TExtended sigma, double z, double mu) {
  return FStore(sigma * z + mu);
}

// sigma Z + mu with sigma = sqrt(sigma^2).
inline double NormalOf(uint32_t& state, TExtended sigma, double mu) {
  return NormalFromStd(sigma, StdNormalOf(state), mu);
}

// e^y for a normal y: the last step of LognormalOf.
inline double LognormalFromNormal(double y) { return FStore(FExp(y)); }

// e^(sigma Z + mu), the exponent rounded to double first.
inline double LognormalOf(uint32_t& state, TExtended sigma, double mu) {
  return LognormalFromNormal(NormalOf(state, sigma, mu));
}

// a + floor(U (b - a + 1)) for whole numbers a <= b, b - a < 2^32, in integer
// arithmetic: the draw's state times the count of values, shifted by 32.
inline double DiscreteUniformOf(uint32_t& state, int64_t a, uint64_t count) {
  return static_cast<double>(a + static_cast<int64_t>((uint64_t{DrawState(state)} * count) >> 32));
}

// The largest Poisson mean: its probabilities are summed one whole number at a
// time.
inline constexpr double MaxPoissonLambda = 10000;

// The Poisson probabilities summed one whole number at a time from
// p0 = e^-lambda by p_k = p_(k-1) lambda / k, until a term no longer changes
// the sum past the mean: F(k) for k = 0 .. Last.
struct TPoissonSums {
  // F(0) = e^-lambda. Requires 0 < lambda <= MaxPoissonLambda.
  // A mean outside that range would never end the sums: it throws EArithError.
  explicit TPoissonSums(TExtended lambda) : Lambda(lambda), Term(Start(lambda)), Sum(Term) {}

  // Moves to k + 1; false when F(k + 1) == F(k) past the mean, which ends
  // the sums at k + 1.
  bool Next() {
    Term = Term * Lambda / static_cast<TExtended>(K + 1);
    const TExtended next = Sum + Term;
    ++K;
    if (next == Sum && K >= Lambda) return false;
    Sum = next;
    return true;
  }

  static TExtended Start(TExtended lambda) {
    if (!(lambda > 0.0L && lambda <= MaxPoissonLambda)) throw EArithError(EArithError::TKind::InvalidOp);
    return FExp(-lambda);
  }

  TExtended Lambda;
  TExtended Term;
  TExtended Sum;
  int64_t K = 0;
};

// A Poisson variate by inversion: the smallest k with U < F(k), or the last
// k of the sums when U lies beyond them all.
inline double PoissonOf(uint32_t& state, TExtended lambda) {
  const TExtended u = DrawU(state);
  TPoissonSums sums(lambda);
  while (!(u < sums.Sum) && sums.Next()) {
  }
  return static_cast<double>(sums.K);
}

// ln of the smallest U of DrawPositiveU's draws, ln 2^-33, as the x87 computes
// it: ln 2 rounded to 64 bits, then the product rounded (a host's wider long
// double would round only once).
inline const TExtended LnSmallestPositiveU = -33 * TExtended(0.693147180559945309417L);

// A Gamma(k, 1) variate as dv e^lnScale (lnScale 0 unless k < 1, k != 1/2):
//  - k = 1/2: z^2 / 2 for a ziggurat normal z (a chi-square with one degree of
//    freedom, halved);
//  - k >= 1: Marsaglia and Tsang's method: with d = k - 1/3 and
//    c = 1 / sqrt(9 d), draw a ziggurat normal z until v = (1 + c z)^3 > 0,
//    then U; accept d v when U lies below TightSqueeze's bound, or
//    U < 1 - 0.0331 z^4, or ln U < z^2/2 + d (1 - v + ln v), else start again;
//  - other k < 1: the variate of k + 1 scaled by U^(1/k) (one more draw):
//    lnScale = ln U / k.
// dv is never 0.

// The constants of GammaParts for shape k, computed once per row.
// The loop runs in double arithmetic (exact IEEE rounding everywhere), the
// logarithms in extended.
struct TGammaShape {
  explicit TGammaShape(TExtended k)
      : K(k),
        D(FStore((k < 1.0L ? k + 1.0L : k) - 1.0L / 3.0L)),
        C(FStore(1.0_ext / FSqrt(9.0_ext * D))),
        Zig(ZigguratTables()) {}

  TExtended K;  // the shape
  double D;       // d = k - 1/3, of k + 1 for k < 1
  double C;       // c = 1 / sqrt(9 d)
  const TZigguratTables& Zig;
};

// A bound below e^(z^2/2 + d (1 - v + ln v)) that needs no logarithm, so that
// U below it is accepted at once: with y = c z, d (1 - v + ln v) = -z^2/2 +
// 3 d (-y^4/4 + y^5/5 - ...), and the tail is at least -(3/4) y^4 for
// 0 <= y < 1 (an alternating series) and -(3/4) y^4 / (1 + y) for -1 < y < 0,
// with d y^4 = c^2 z^4 / 9; e^x >= 1 + x. 0 (accept nothing) for y >= 1.
inline double TightSqueeze(const TGammaShape& g, double z, double zz) {
  const double y = g.C * z;
  if (!(y < 1.0)) return 0.0;
  return 1.0 - g.C * g.C / 12.0 * (zz * zz) / (y < 0.0 ? 1.0 + y : 1.0);
}

inline void GammaParts(uint32_t& state, const TGammaShape& g, TExtended& dv, TExtended& lnScale) {
  lnScale = 0.0L;
  if (g.K == 0.5L) {
    const TExtended z = ZigguratNormalOf(state, g.Zig);
    dv = z * z / 2.0L;
    return;
  }
  for (;;) {
    const double z = ZigguratNormalOf(state, g.Zig);
    double v = 1.0 + g.C * z;
    if (v <= 0.0) continue;
    v = v * v * v;
    const double u = DrawPositiveU(state);
    const double zz = z * z;
    if (u < TightSqueeze(g, z, zz) || u < 1.0 - 0.0331 * zz * zz ||
        FLn(u) < 0.5_ext * zz + g.D * (1.0_ext - v + FLn(v))) {
      dv = g.D * v;
      break;
    }
  }
  if (g.K < 1.0L) lnScale = FLn(DrawPositiveU(state)) / g.K;
}

// theta X for X ~ Gamma(k, 1).
inline double GammaOf(uint32_t& state, const TGammaShape& k, TExtended theta) {
  TExtended dv, lnScale;
  GammaParts(state, k, dv, lnScale);
  return FStore(lnScale == 0.0L ? theta * dv : theta * dv * FExp(lnScale));
}

// A point (u1, u2) uniform in the unit disc by rejection, as the polar method
// draws it: u = 2U - 1 twice until u1^2 + u2^2 <= 1; `w` gets the sum.
inline void DiscPoint(uint32_t& state, double& u1, double& u2, double& w) {
  double s = 2.0;
  while (s > 1.0) {
    u1 = FStore(2.0_ext * DrawU(state) - 1.0_ext);
    u2 = FStore(2.0_ext * DrawU(state) - 1.0_ext);
    s = FStore(static_cast<TExtended>(u1) * u1 + static_cast<TExtended>(u2) * u2);
  }
  w = s;
}

// X / (X + Y) for X ~ Gamma(alpha), Y ~ Gamma(beta) drawn in that order; for
// alpha = beta = 1/2 (the arcsine law) u1^2 / (u1^2 + u2^2) of a point of the
// unit disc, which has the same law and needs no normals. When
// a shape below 1 (other than 1/2) scales its variate by U^(1/k), the ratio is
// taken as 1 / (1 + e^(ln Y - ln X)), so that tiny variates do not vanish
// before they are compared.
inline double BetaOf(uint32_t& state, const TGammaShape& alpha, const TGammaShape& beta) {
  if (alpha.K == 0.5L && beta.K == 0.5L) {
    // Both variates are halved squares of normals, so the ratio depends only
    // on the angle of (z1, z2), which is uniform: a point of the disc has it too.
    double u1, u2, w;
    DiscPoint(state, u1, u2, w);
    return FStore(static_cast<TExtended>(u1) * u1 / w);
  }
  TExtended dvX, lnX, dvY, lnY;
  GammaParts(state, alpha, dvX, lnX);
  GammaParts(state, beta, dvY, lnY);
  if (lnX == 0.0L && lnY == 0.0L) return FStore(dvX / (dvX + dvY));
  const TExtended r = (FLn(dvY) + lnY) - (FLn(dvX) + lnX);
  // Beyond this e^r leaves the extended range; the result is 0 or 1 in double anyway.
  constexpr TExtended Far = 11000.0L;
  if (r > Far) return 0.0;
  if (r < -Far) return 1.0;
  return FStore(1.0L / (1.0L + FExp(r)));
}

// The most degrees of freedom whose chi-square StudentTOf sums from squared
// normals; beyond, Marsaglia and Tsang's method is quicker.
inline constexpr TExtended MostSummedDegrees = 3.0L;

// True when StudentTOf sums nu squared normals: a whole nu from 1 to MostSummedDegrees.
inline bool SumsSquaredNormals(TExtended nu) {
  return nu >= 1.0_ext && nu <= MostSummedDegrees && nu == static_cast<TExtended>(static_cast<int>(nu));
}

// Student's t with nu degrees of freedom: z / sqrt(V / nu) for a ziggurat
// normal z and then a chi-square V with nu degrees of freedom: for a whole nu
// up to MostSummedDegrees the sum of nu squared ziggurat normals (in double),
// otherwise 2 Gamma(nu / 2); `half` is the shape nu / 2.
inline double StudentTOf(uint32_t& state, TExtended nu, const TGammaShape& half) {
  const double z = ZigguratNormalOf(state, half.Zig);
  if (SumsSquaredNormals(nu)) {
    double squares = 0.0;
    for (int i = 0; i < static_cast<int>(nu); ++i) {
      const double x = ZigguratNormalOf(state, half.Zig);
      squares += x * x;
    }
    return FStore(z / std::sqrt(squares / static_cast<double>(nu)));
  }
  TExtended dv, lnScale;
  GammaParts(state, half, dv, lnScale);
  if (lnScale == 0.0L) {
    // In double (exact IEEE rounding everywhere): dv > 0 and nu > 0.
    const double perDegree = 2.0 * static_cast<double>(dv) / static_cast<double>(nu);
    return FStore(z / std::sqrt(perDegree));
  }
  const TExtended perDegree = 2.0L * dv / nu;
  return FStore(z / (FSqrt(perDegree) * FExp(lnScale / 2.0L)));
}

// x0 + gamma u1 / u2 for a point in the unit disc off the u1 axis: the
// tangent of a uniform angle, so a Cauchy variate without a tangent.
inline double CauchyOf(uint32_t& state, double x0, TExtended gamma) {
  double u1, u2, w;
  do {
    DiscPoint(state, u1, u2, w);
  } while (u2 == 0.0);
  return FStore(x0 + gamma * (static_cast<TExtended>(u1) / u2));
}

// With probability w (U < w) the first normal, otherwise the second:
// sigma z + mu for a ziggurat normal z.
inline double NormalMixtureOf(uint32_t& state, const TZigguratTables& zig, double w, TExtended sigma1, double mu1,
                              TExtended sigma2, double mu2) {
  const bool first = DrawU(state) < w;
  return NormalFromStd(first ? sigma1 : sigma2, ZigguratNormalOf(state, zig), first ? mu1 : mu2);
}
