#include "platform/ExactMath.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

// How it works
//
// Both functions reduce the argument with a table, evaluate a short series,
// and round the result only when the rounding is certain (Ziv's strategy):
//
//   ln x = e ln2 + L[i] + ln(1 + r),  x = 2^e m, c[i] ~ 1/m, r = m c[i] - 1,
//   e^x  = 2^M T[j] e^r,              x = (256 M + j) ln2/256 + r.
//
// The reduction is exact: c[i] has 24 bits and m is split into two 32-bit
// halves, so m c[i] - 1 is an exact pair; N ln2/256 is subtracted in pieces
// of 41 bits (N < 2^23) and the last piece's product error is below 2^-131.
// |r| <= 2^-9 in both cases, and for ln the table folds m > sqrt 2 into m/2,
// so e ln2 and L[i] never cancel by more than a factor of 4.
//
// Values are carried as unevaluated sums hi + lo of two TExtendeds.
// TwoSum and TwoProd (Veltkamp split by 2^32 + 1, no FMA needed) give the
// exact error of one addition or multiplication, since every TExtended
// operation is rounded correctly to 64 bits.
//
// 1. Fast phase: the first one or two series terms exactly, the rest by
//    Horner in plain TExtended. Error below 2^-78 relative (the dropped
//    terms are below 2^-90, each plain rounding of a term of size <= 2^-18
//    relative adds at most 2^-82). The result y = hi + lo is accepted when
//    y - E and y + E, E = 2^-74 |y|, round to the same TExtended; then the
//    exact value, which lies between them, rounds there too (rounding is
//    monotonic). About 1 argument in 700 fails.
// 2. Slow phase: the whole series in double-long-double arithmetic (every
//    operation at most a few units of 2^-127 off, about 20 of them): error
//    below 2^-120; accepted with E = 2^-116 |y|, decided exactly by
//    expansion arithmetic. Arguments close to the fixed points (e^x for
//    |x| < 2^-30, ln x for |x - 1| < 2^-30) have results close to rounding
//    midpoints by construction (e.g. ln(1 + 3*2^-62)); there the truncated
//    Taylor sum is kept as an exact expansion of TExtendeds instead, whose
//    only inexact part is the cubic term, so the decision is exact up to
//    2^-59 of that term.
// 3. Anything still undecided (relative distance to a midpoint below about
//    2^-116: about one argument in 2^50) gets the slow phase's result rounded
//    once. That may differ from the exact rounding but is still the same on
//    every platform.
//
// Subnormal results of e^x are rounded on the fixed grid 2^-16445 directly,
// not first to 64 bits (no double rounding).

namespace {

struct TDouble {
  TExtended Hi;
  TExtended Lo;
};

struct TLnEntry {
  TExtended C;
  TExtended Hi;
  TExtended Lo;
};

#include "platform/ExactMathTables.inc"

// Table entries above this index are for m/2 (m above sqrt 2).
constexpr int kLnFoldIndex = 106;
constexpr TExtended kFastErr = 0x1p-74L;
constexpr TExtended kSlowErr = 0x1p-116L;
constexpr TExtended kTinyArg = 0x1p-30L;
constexpr TExtended kSplitter = 4294967297.0L;  // 2^32 + 1

// --- Bit access to the x87 80-bit format ---------------------------------

struct TBits {
  uint64_t Mant;     // explicit integer bit on top
  uint16_t SignExp;  // sign bit and 15-bit biased exponent
};

#if SAMPLORA_EXTENDED_IS_SOFT
TBits BitsOf(TExtended x) { return {x.Significand(), x.SignExponent()}; }

TExtended FromBits(uint64_t mant, uint16_t signExp) { return TSoftExtended::FromBits(signExp, mant); }
#else
TBits BitsOf(long double x) {
  TBits b;
  unsigned char raw[sizeof(long double)];
  std::memcpy(raw, &x, sizeof x);
  std::memcpy(&b.Mant, raw, 8);
  std::memcpy(&b.SignExp, raw + 8, 2);
  return b;
}

long double FromBits(uint64_t mant, uint16_t signExp) {
  unsigned char raw[sizeof(long double)] = {};
  std::memcpy(raw, &mant, 8);
  std::memcpy(raw + 8, &signExp, 2);
  long double x;
  std::memcpy(&x, raw, sizeof x);
  return x;
}
#endif

// 2^k for -16382 <= k <= 16383.
TExtended Pow2(int k) { return FromBits(uint64_t{1} << 63, static_cast<uint16_t>(k + 16383)); }

// --- Error-free transformations -------------------------------------------

inline void TwoSum(TExtended a, TExtended b, TExtended& s, TExtended& e) {
  s = a + b;
  const TExtended bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}

// Requires a = 0 or exponent(a) >= exponent(b).
inline void FastTwoSum(TExtended a, TExtended b, TExtended& s, TExtended& e) {
  s = a + b;
  e = b - (s - a);
}

inline void Split(TExtended a, TExtended& hi, TExtended& lo) {
  const TExtended c = kSplitter * a;
  hi = c - (c - a);
  lo = a - hi;
}

inline void TwoProd(TExtended a, TExtended b, TExtended& p, TExtended& e) {
  p = a * b;
  TExtended ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

inline TDouble Add(TDouble a, TDouble b) {
  TExtended s, e, t, f;
  TwoSum(a.Hi, b.Hi, s, e);
  TwoSum(a.Lo, b.Lo, t, f);
  e += t;
  FastTwoSum(s, e, s, e);
  e += f;
  TDouble r;
  FastTwoSum(s, e, r.Hi, r.Lo);
  return r;
}

inline TDouble Mul(TDouble a, TDouble b) {
  TExtended p, e;
  TwoProd(a.Hi, b.Hi, p, e);
  e += a.Hi * b.Lo + a.Lo * b.Hi;
  TDouble r;
  FastTwoSum(p, e, r.Hi, r.Lo);
  return r;
}

inline TDouble Neg(TDouble a) { return {-a.Hi, -a.Lo}; }

// --- Rounding decisions ----------------------------------------------------

// Rounds hi + lo + d for every |d| <= err to the same TExtended, or fails.
// Requires |lo| <= 2^-63 |hi| and err above the true error by 2^-125 |hi|
// (the slack covers the rounding of lo +- err).
bool RoundPair(TExtended hi, TExtended lo, TExtended err, TExtended& out) {
  const TExtended up = hi + (lo + err);
  const TExtended down = hi + (lo - err);
  if (up != down) return false;
  out = up;
  return true;
}

// Half the distance from normal x != 0 to its neighbour away from zero
// (outward) or toward zero.
TExtended HalfGap(TExtended x, bool outward) {
  const TBits b = BitsOf(x);
  const int e = (b.SignExp & 0x7FFF) - 16383;
  const bool pow2 = b.Mant == uint64_t{1} << 63;
  return Pow2(e - 64 - (!outward && pow2 ? 1 : 0));
}

// Adds b to the nonoverlapping expansion e[0 .. n-1] (smallest first); the
// result, exact, is again nonoverlapping and has n + 1 components.
int Grow(TExtended* e, int n, TExtended b) {
  TExtended q = b;
  for (int i = 0; i < n; ++i) TwoSum(q, e[i], q, e[i]);
  e[n] = q;
  return n + 1;
}

TExtended Top(const TExtended* e, int n) {
  for (int i = n - 1; i >= 0; --i) {
    if (e[i] != 0) return e[i];
  }
  return 0;
}

// Rounds X + d, X = terms[0] + ... + terms[n-1] (exact TExtendeds), to the
// same TExtended for every |d| <= err, or fails. The result must be normal
// and nonzero. Requires n <= 6 and err far below the result's ulp.
bool RoundExpansion(const TExtended* terms, int n, TExtended err, TExtended& out) {
  constexpr int kMax = 16;
  TExtended x[kMax];
  int m = 0;
  for (int i = 0; i < n; ++i) m = Grow(x, m, terms[i]);
  TExtended r = 0;
  for (int i = 0; i < m; ++i) r += x[i];
  if (r == 0) return false;
  for (int attempt = 0; attempt < 3; ++attempt) {
    TExtended y[kMax];
    std::copy(x, x + m, y);
    int k = Grow(y, m, -r);  // X - r, exact
    const TExtended d = Top(y, k);
    if (d == 0) {
      out = r;
      return true;
    }
    const bool outward = (d > 0) == (r > 0);
    const TExtended h = HalfGap(r, outward);
    k = Grow(y, k, d > 0 ? -h : h);  // X - midpoint, exact
    const TExtended z = Top(y, k);
    if (z == 0) return false;  // X is a midpoint; only err = 0 would decide it
    if ((z > 0) != (d > 0)) {
      // X lies strictly between r and the midpoint: decided when err cannot
      // reach the midpoint (nonoverlapping: |X - mid| >= |z| (1 - 2^-63)).
      if (ExtAbs(z) * (1 - 0x1p-62L) <= err) return false;
      out = r;
      return true;
    }
    r += d > 0 ? 2 * HalfGap(r, outward) : -2 * HalfGap(r, outward);  // the next TExtended
  }
  return false;
}

// Rounds (hi + lo) * 2^M + d for every |d| <= err * 2^M onto the subnormal
// grid 2^-16445, or fails. Requires (hi + lo) * 2^M < 2^-16382 (or just
// below it), hi in [0.99, 2).
bool RoundSubnormal(TExtended hi, TExtended lo, int M, TExtended err, TExtended& out) {
  const TExtended scale = Pow2(M + 16445);
  const TExtended wHi = hi * scale;
  const TExtended wLo = lo * scale;
  // 2^-60 covers the roundings of d and d +- e (|d| <= 1).
  const TExtended e = err * scale + 0x1p-60L;
  constexpr TExtended kMagic = 0x1p63L;  // fl(2^63 + w) rounds w < 2^63 to an integer
  const TExtended c = (kMagic + wHi) - kMagic;
  const TExtended d = (wHi - c) + wLo;  // wHi - c is exact
  const TExtended j = d > 0.5_ext ? 1.0_ext : d < -0.5_ext ? -1.0_ext : 0.0_ext;
  if (!(d - e > j - 0.5L && d + e < j + 0.5L)) return false;
  out = (c + j) * 0x1p-16445L;  // exact: an integer below 2^63 + 2 times the grid step
  return true;
}

// The last resort of both phases: round once, the same way everywhere.
TExtended RoundSubnormalOnce(TExtended hi, TExtended lo, int M) {
  const TExtended wHi = hi * Pow2(M + 16445);
  const TExtended wLo = lo * Pow2(M + 16445);
  constexpr TExtended kMagic = 0x1p63L;
  const TExtended c = (kMagic + wHi) - kMagic;
  const TExtended d = (wHi - c) + wLo;
  const TExtended j = d > 0.5_ext ? 1.0_ext : d < -0.5_ext ? -1.0_ext : 0.0_ext;
  return (c + j) * 0x1p-16445L;
}

// r * 2^M for normal results (or overflow to infinity).
TExtended Scale(TExtended r, int M) {
  const int half = M / 2;
  return r * Pow2(half) * Pow2(M - half);
}

// --- ln ----------------------------------------------------------------------

// ln(1 + t) for 2^-64 <= |t| < 2^-30, exactly up to the cubic term.
bool TinyLn(TExtended t, TExtended& out) {
  TExtended p, pe;
  TwoProd(t, t, p, pe);
  const TExtended t3 = t * p;
  const TExtended d = t3 * (1.0L / 3 - t * (0.25L - t * 0.2L));
  const TExtended terms[] = {t, -0.5L * p, -0.5L * pe, d};
  return RoundExpansion(terms, 4, ExtAbs(d) * 0x1p-59L, out);
}

TExtended LnSlow(TExtended fe, const TLnEntry& t, TExtended rHi, TExtended rLo) {
  if (fe == 0 && t.Hi == 0 && rLo == 0 && ExtAbs(rHi) < kTinyArg) {
    TExtended out;
    if (TinyLn(rHi, out)) return out;
  }
  const TDouble r{rHi, rLo};
  const TExtended tail =
      -1.0L / 8 +
      rHi * (1.0L / 9 +
             rHi * (-1.0L / 10 +
                    rHi * (1.0L / 11 + rHi * (-1.0L / 12 + rHi * (1.0L / 13 - rHi * (1.0L / 14))))));
  TDouble acc = Add(kSeventh, {rHi * tail, 0});
  acc = Add(Neg(kSixth), Mul(r, acc));
  acc = Add(kFifth, Mul(r, acc));
  acc = Add({-0.25L, 0}, Mul(r, acc));
  acc = Add(kThird, Mul(r, acc));
  acc = Add({-0.5L, 0}, Mul(r, acc));
  acc = Add({1.0L, 0}, Mul(r, acc));
  const TDouble lnr = Mul(r, acc);

  TDouble z;
  FastTwoSum(fe * kLn2Hi, fe * kLn2Mid, z.Hi, z.Lo);
  z = Add(z, {fe * kLn2Lo, 0});
  z = Add(z, {t.Hi, t.Lo});
  const TDouble y = Add(z, lnr);

  TExtended out;
  const TExtended terms[] = {y.Lo, y.Hi};
  if (RoundExpansion(terms, 2, ExtAbs(y.Hi) * kSlowErr, out)) return out;
  return y.Hi + y.Lo;
}

// --- exp -------------------------------------------------------------------

// e^x for 2^-64 <= |x| < 2^-30 (outside [-2^-65, 2^-64)), exactly up to the
// cubic term.
bool TinyExp(TExtended x, TExtended& out) {
  TExtended p, pe;
  TwoProd(x, x, p, pe);
  const TExtended x3 = x * p;
  const TExtended d = x3 * (1.0L / 6 + x * (1.0L / 24 + x * (1.0L / 120)));
  const TExtended terms[] = {1.0L, x, 0.5L * p, 0.5L * pe, d};
  return RoundExpansion(terms, 5, ExtAbs(d) * 0x1p-59L, out);
}

TExtended ExpSlow(TExtended x, int64_t N, TExtended rHi, TExtended rLo) {
  if (N == 0 && ExtAbs(x) < kTinyArg) {
    TExtended out;
    if (TinyExp(x, out)) return out;
  }
  const TDouble r{rHi, rLo};
  const TExtended tail =
      1.0L / 720 +
      rHi * (1.0L / 5040 + rHi * (1.0L / 40320 + rHi * (1.0L / 362880 + rHi * (1.0L / 3628800))));
  TDouble acc = Add(kInv120, {rHi * tail, 0});
  acc = Add(kInv24, Mul(r, acc));
  acc = Add(kSixth, Mul(r, acc));
  acc = Add({0.5L, 0}, Mul(r, acc));
  acc = Add({1.0L, 0}, Mul(r, acc));
  const TDouble s = Mul(r, acc);  // e^r - 1
  const TDouble& t = kExp2Table[N & 255];
  const TDouble y = Add(t, Mul(t, s));
  const int M = static_cast<int>(N >> 8);

  TExtended out;
  if (M < -16382 || (M == -16382 && y.Hi < 1)) {
    if (RoundSubnormal(y.Hi, y.Lo, M, y.Hi * kSlowErr, out)) return out;
    return RoundSubnormalOnce(y.Hi, y.Lo, M);
  }
  const TExtended terms[] = {y.Lo, y.Hi};
  if (RoundExpansion(terms, 2, y.Hi * kSlowErr, out)) return Scale(out, M);
  return Scale(y.Hi + y.Lo, M);
}

}  // namespace

TExtended ExactLn(TExtended x) {
  if (!(x > 0)) {
    return x == 0 ? -std::numeric_limits<TExtended>::infinity()
                  : std::numeric_limits<TExtended>::quiet_NaN();
  }
  if (x > std::numeric_limits<TExtended>::max()) return x;

  // x = 2^e m, m = mant 2^-63 in [1, 2).
  const TBits b = BitsOf(x);
  uint64_t mant = b.Mant;
  int e = b.SignExp - 16383;
  if (b.SignExp == 0) {
    const int shift = __builtin_clzll(mant);
    mant <<= shift;
    e = -16382 - shift;
  }
  const int i = static_cast<int>(((mant & ~(uint64_t{1} << 63)) + (uint64_t{1} << 54)) >> 55);
  if (i > kLnFoldIndex) ++e;
  const TLnEntry& t = kLnTable[i];

  // r = m c - 1 exactly: both halves of m times the 24-bit c are exact, and
  // the high product lies within 2^-8 of 1.
  const TExtended mHi = static_cast<TExtended>(mant & 0xFFFFFFFF00000000u) * 0x1p-63L;
  const TExtended mLo = static_cast<TExtended>(mant & 0xFFFFFFFFu) * 0x1p-63L;
  TExtended rHi, rLo;
  TwoSum(mHi * t.C - 1.0L, mLo * t.C, rHi, rLo);

  // Fast phase.
  const TExtended fe = e;
  TExtended zHi, zLo;
  TwoSum(fe * kLn2Hi, t.Hi, zHi, zLo);
  zLo += fe * kLn2Mid + (fe * kLn2Lo + t.Lo);
  const TExtended sq = rHi * rHi;  // its rounding, 2^-65 r^2, is within the budget
  const TExtended poly =
      1.0L / 3 +
      rHi * (-0.25L + rHi * (0.2L + rHi * (-1.0L / 6 +
                                           rHi * (1.0L / 7 + rHi * (-0.125L + rHi * (1.0L / 9))))));
  TExtended aHi, aLo;
  TwoSum(rHi, -0.5L * sq, aHi, aLo);
  aLo += rLo + (rHi * sq * poly - rHi * rLo);
  TExtended yHi, yLo;
  TwoSum(zHi, aHi, yHi, yLo);
  yLo += zLo + aLo;
  FastTwoSum(yHi, yLo, yHi, yLo);
  TExtended out;
  if (RoundPair(yHi, yLo, ExtAbs(yHi) * kFastErr, out)) return out;
  return LnSlow(fe, t, rHi, rLo);
}

TExtended ExactExp(TExtended x) {
  if (x != x) return x;
  if (x > 11357.0L) return std::numeric_limits<TExtended>::infinity();
  if (x < -11400.0L) return 0.0L;
  // e^x = 1 + x + x^2/2 + ... rounds to 1 exactly on this range (the
  // midpoints next to 1 are 1 - 2^-65 and 1 + 2^-64).
  if (x >= -0x1p-65L && x < 0x1p-64L) return 1.0L;

  // N = nearest integer to x 256/ln2, |N| < 2^23; r = x - N ln2/256.
  constexpr TExtended kMagic = 0x1.8p63L;
  const TExtended fN = (x * kExpInvStep + kMagic) - kMagic;
  const int64_t N = static_cast<int64_t>(fN);
  TExtended rHi, rLo;
  TwoSum(x - fN * kExpStepHi, -(fN * kExpStepMid), rHi, rLo);
  TwoSum(rHi, rLo - fN * kExpStepLo, rHi, rLo);

  // Fast phase: e^r - 1 = rHi + (rLo + rHi rLo + rHi^2 q(rHi)).
  const TExtended q =
      0.5L + rHi * (1.0L / 6 + rHi * (1.0L / 24 + rHi * (1.0L / 120 +
                                                          rHi * (1.0L / 720 + rHi * (1.0L / 5040)))));
  const TExtended sLo = rLo + (rHi * rLo + rHi * rHi * q);
  const TDouble& t = kExp2Table[N & 255];
  TExtended pHi, pLo;
  TwoProd(t.Hi, rHi, pHi, pLo);
  TExtended yHi, yLo;
  TwoSum(t.Hi, pHi, yHi, yLo);
  yLo += (pLo + t.Lo) + (t.Hi * sLo + t.Lo * rHi);
  FastTwoSum(yHi, yLo, yHi, yLo);

  const int M = static_cast<int>(N >> 8);
  TExtended out;
  if (M < -16382 || (M == -16382 && yHi < 1)) {
    if (RoundSubnormal(yHi, yLo, M, yHi * kFastErr, out)) return out;
  } else if (RoundPair(yHi, yLo, yHi * kFastErr, out)) {
    return Scale(out, M);
  }
  return ExpSlow(x, N, rHi, rLo);
}
