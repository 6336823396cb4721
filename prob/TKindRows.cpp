#include "prob/TKindRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>

#include "platform/CpuFeatures.h"
#include "platform/FloatMath.h"
#include "platform/FpuPrecision.h"
#include "platform/Random.h"
#include "platform/Threads.h"
#include "prob/TKindFormulas.h"

#if SAMPLORA_X86_SIMD
#include <immintrin.h>
#endif

// How the fast paths work
//
// Every fast path computes a value that is provably the one the scalar formula
// gives, or flags it; flagged values are recomputed with the scalar formula
// itself, in stream order, from the state before their draws. So values, the
// final state and the first error are the scalar path's by construction; the
// flags only have to be sound.
//
// The scalar formulas evaluate in extended (64-bit significand) with FLn,
// FExp, FSqrt, and round to double at the end. We assume FLn and FExp are
// within 1 ulp of that format of the exact value (relative error <= 2^-63).
// Then the extended result X of each formula is within 2^-62.4 |v| of the
// exact value v of the formula on the same inputs:
//   exponential  X = rnd(scale * FLn(U))           2^-63 + 2^-64
//   geometric    X = rnd(FLn(U) / lnQ)             2^-63 + 2^-64
//   normal f     X = rnd(sqrt(rnd(-2 FLn(s) / s)))  (2^-63 + 2^-64)/2 + 2^-64
//   lognormal    X = FExp(y)                       2^-63
// and for the exact-input steps (u1 u2 products, sigma z + mu, a + w U) the
// two roundings to 64 bits give |X - v| <= 2^-64 (|product| + |v|).
// The vector code computes v in double-double, h + l with |l| <= ulp(h)/2,
// to within 2^-66 |v| (ln and exp below; the other steps are exact products
// and sums). If h + l is farther than band = 2^-61 |v| (2^-63 (|product| + |v|)
// for the steps that only round exact inputs) from every midpoint between
// adjacent doubles, X
// and h + l lie between the same two midpoints, so X rounds to h. The geometric
// applies floor instead of rounding: its boundaries are the integers. Values
// closer than the band (about 1 % of them), results that are zero, tiny
// (< 2^-960), huge (> 2^1000), powers of two or not finite go to the scalar
// formula. The band has room for FLn/FExp errors up to about 2.4 ulp.
//
// ln x: x = 2^k z, z in [0.707, 1.414) split into 256 intervals by the top
// mantissa bits of z; c is an interval's centre (c = 1 for the two intervals
// next to 1, so ln z = ln(1 + r) with r = z - 1 exact and no cancellation).
// ln x = k ln2 + ln c + ln(1 + r), r = z/c - 1 = rh + rl exactly (TwoProd),
// |r| < 2^-8; ln(1 + r) by its Taylor series to r^9 (truncation 2^-72 |r|),
// r^2 exact, terms from r^3 in double (error 2^-69 |r|). k ln2 and ln c come
// as double-double (tables from a 113-bit series at start-up); outside k = 0
// |ln x| >= 0.29, and for k = 0 |ln c| >= 2 |r| except c = 1, so the error
// stays below 2^-67 |ln x|.
// e^y: y = n ln2/128 + r, |r| <= 0.0028 (n ln2/128 split so y - n*hi is
// exact); e^r - 1 by its series to r^7 (truncation 2^-83), r^2 exact; times
// 2^(j/128) from a double-double table and 2^floor(n/128). Steps through
// these (and the reciprocal 1/s within 2^-50 and the 2^-14 approximation of
// 1/(2f) used for corrections below 2^-52 of the result) stay below 2^-66.
//
// The polar method: draw i gives the integer a_i = state_i - 2^31, u_i =
// a_i 2^-31 exactly, and s = rnd_double((a_1^2 + a_2^2) 2^-62) since the sum is
// exact in 64 bits; s <= 1 exactly when a_1^2 + a_2^2 <= 2^62 + 2^9 (the tie
// rounds down to 2^62). A vector pass marks each draw that starts an accepted
// pair; a serial scan walks the tries (every second draw, count-trailing-zeros
// on a register window of the marks) to the accepted pair and the choice draw
// after it; then the batch of accepted pairs is evaluated with the vector ln:
// f = sqrt(-2 ln s / s) in double-double, z = f u as an exact product. When
// sigma is a power of two, sigma z is exact and the x87 sum mu + sigma z is one
// rounding to 64 bits, which is emulated exactly (it only matters when it lands
// on a midpoint between doubles), so nice parameters (sigma^2 = 4, mu = 10)
// need no band there. A value whose z is in doubt is recomputed from its start
// state; one whose z is right but y or e^y is in doubt only runs the scalar
// last step (sigma z + mu, e^y) on z.
//
// One-draw kinds draw states in lanes jumped ahead by the LCG's composed map;
// long rows are split in two halves, the second started from RandSkip on a
// second thread (which first sets the x87 unit to 64-bit precision, as the
// scalar formula needs).

namespace {

constexpr uint32_t kMul = RandMultiplier;

constexpr int64_t kAbsMask = 0x7FFFFFFFFFFFFFFF;
constexpr int64_t kExpMask = 0x7FF0000000000000;
constexpr int64_t kMantMask = 0x000FFFFFFFFFFFFF;
constexpr int64_t kExpFieldMask = static_cast<int64_t>(0xFFF0000000000000u);
constexpr double kTinyResult = 0x1p-960;
constexpr double kHugeResult = 0x1p1000;
constexpr int64_t kMagic52Bits = 0x4330000000000000;  // the bits of 2^52
constexpr int64_t kShifterBits = 0x4338000000000000;  // the bits of 1.5 * 2^52
constexpr int64_t kExpBias128 = 1023 * 128;
constexpr double kBand = 0x1p-61;       // steps through FLn or FExp
constexpr double kBandExact = 0x1p-63;  // steps of exact inputs, x87 rounding only
constexpr double kExpMin = -650.0, kExpMax = 709.0;

constexpr int kLnBits = 8;
constexpr int kLnSize = 1 << kLnBits;
constexpr int64_t kLnOffsetBits = 0x3FE6A00000000000;  // about 0.707
// Intervals 149 and 150 are [1 - 2^-9, 1) and [1, 1 + 2^-8).
constexpr int kLnUnitLow = static_cast<int>((0x3FF0000000000000 - kLnOffsetBits) >> 44) - 1;

// (-1)^(j+1) / j and 1 / j!, index j.
constexpr double kLog1pC[10] = {0, 1, -1.0 / 2, 1.0 / 3, -1.0 / 4, 1.0 / 5,
                                -1.0 / 6, 1.0 / 7, -1.0 / 8, 1.0 / 9};
constexpr double kExpm1C[8] = {1, 1, 1.0 / 2, 1.0 / 6, 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040};

constexpr int kBlock = 1024;  // values per block of the one-draw kinds
constexpr int kChunk = 2048;  // draws per chunk of the polar method
constexpr int kBatch = 768;   // room for the accepted pairs of a chunk (at most kChunk / 3)
constexpr int64_t kAcceptMax = (int64_t{1} << 62) + (1 << 9);

#define SR_INLINE inline __attribute__((always_inline))

constexpr int kMaxLanes = 64;
struct TLaneJumps {
  uint32_t A[kMaxLanes];
  uint32_t C[kMaxLanes];
};
constexpr TLaneJumps kLaneJump = [] {
  TLaneJumps j{};
  for (int t = 0; t < kMaxLanes; ++t) {
    j.A[t] = RandJump(t).Mul;
    j.C[t] = RandJump(t).Add;
  }
  return j;
}();

template <int S>
constexpr TRandJump StrideJump() {
  static_assert(S <= kMaxLanes);
  return RandJump(S);
}

// ---- tables -----------------------------------------------------------------

// IEEE binary128 for the tables: GCC's and Clang's own type on x86, long
// double where that is the format (wasm32, AArch64).
#if SAMPLORA_X86_SIMD
using TQuad = __float128;
#else
static_assert(__LDBL_MANT_DIG__ == 113, "the tables need a binary128 type");
using TQuad = long double;
#endif

// ln y for y in [0.5, 2]: 2 atanh((y - 1) / (y + 1)) summed to 113 bits.
TQuad LnQuad(TQuad y) {
  const TQuad t = (y - 1) / (y + 1), t2 = t * t;
  TQuad sum = t, term = t;
  for (int j = 3; j < 200; j += 2) {
    term *= t2;
    sum += term / j;
  }
  return 2 * sum;
}

// e^x for |x| < 1 by its series.
TQuad ExpQuad(TQuad x) {
  TQuad sum = 1, term = 1;
  for (int j = 1; j < 60; ++j) {
    term = term * x / j;
    sum += term;
  }
  return sum;
}

int64_t AsBits(double x) {
  int64_t b;
  std::memcpy(&b, &x, 8);
  return b;
}

// Keeps the top `bits` significant bits of x (truncating).
double TopBits(double x, int bits) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  b &= ~((uint64_t{1} << (53 - bits)) - 1);
  std::memcpy(&x, &b, 8);
  return x;
}

struct alignas(64) TTables {
  double LnInvC[kLnSize], LnCHi[kLnSize], LnCLo[kLnSize];
  double ExpTHi[128], ExpTLo[128];
  double Ln2Hi, Ln2Lo;          // Ln2Hi has 32 bits: k * Ln2Hi is exact
  double InvExpStep;            // 128 / ln2
  double ExpStepHi, ExpStepLo;  // ln2 / 128; ExpStepHi has 35 bits
};

const TTables& Tables() {
  static const TTables tables = [] {
    TTables t{};
    const TQuad ln2 = LnQuad(2);
    t.Ln2Hi = TopBits(static_cast<double>(ln2), 32);
    t.Ln2Lo = static_cast<double>(ln2 - t.Ln2Hi);
    const TQuad step = ln2 / 128;
    t.InvExpStep = static_cast<double>(128 / ln2);
    t.ExpStepHi = TopBits(static_cast<double>(step), 35);
    t.ExpStepLo = static_cast<double>(step - t.ExpStepHi);
    for (int i = 0; i < kLnSize; ++i) {
      double lo, hi;
      const int64_t loBits = kLnOffsetBits + (int64_t{i} << 44), hiBits = loBits + (int64_t{1} << 44);
      std::memcpy(&lo, &loBits, 8);
      std::memcpy(&hi, &hiBits, 8);
      double invC = 1.0;
      if (i != kLnUnitLow && i != kLnUnitLow + 1) invC = 2.0 / (lo + hi);
      const TQuad lnC = -LnQuad(invC);  // ln of the exact c = 1 / invC
      t.LnInvC[i] = invC;
      t.LnCHi[i] = static_cast<double>(lnC);
      t.LnCLo[i] = static_cast<double>(lnC - t.LnCHi[i]);
    }
    for (int j = 0; j < 128; ++j) {
      const TQuad e = ExpQuad(j * step);
      t.ExpTHi[j] = static_cast<double>(e);
      t.ExpTLo[j] = static_cast<double>(e - t.ExpTHi[j]);
    }
    return t;
  }();
  return tables;
}

struct TDD {
  double Hi, Lo;
};

struct TPolarParams {
  TExtended Sigma;
  double SigmaHi, SigmaLo, Mu;
  bool Identity;   // sigma = 1, mu = 0: y = z
  bool SigmaPow2;  // sigma is a power of two: sigma z is exact
  bool Lognormal;
};

// ---- the vector paths ---------------------------------------------------------

// Any processor: the compilers' generic vectors of two doubles, lane by lane
// where no generic operation exists (on wasm32 with SIMD they are its 128-bit
// vectors).
namespace portable {
struct K {
  static constexpr int W = 2;
  typedef double D __attribute__((vector_size(16)));
  typedef int64_t I __attribute__((vector_size(16)));
  typedef uint64_t UI __attribute__((vector_size(16)));
  typedef uint32_t U32 __attribute__((vector_size(16)));
  static SR_INLINE D Fma(D a, D b, D c) { return a * b + c; }
  // Dekker's product: exact while no operand or product over- or underflows.
  static SR_INLINE D ProdErr(D a, D b, D p) {
    const D ca = a * 134217729.0, cb = b * 134217729.0;
    const D ah = ca - (ca - a), bh = cb - (cb - b);
    const D al = a - ah, bl = b - bh;
    return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
  }
  static SR_INLINE D Sqrt(D a) { return D{std::sqrt(a[0]), std::sqrt(a[1])}; }
  static SR_INLINE D Recip(D x) { return 1.0 / x; }
  static SR_INLINE D HalfRsqrt(D, D sqrtX) { return 0.5 / sqrtX; }
  static SR_INLINE D Floor(D a) { return D{std::floor(a[0]), std::floor(a[1])}; }
  static SR_INLINE D Gather(const double* t, I i) { return D{t[i[0]], t[i[1]]}; }
  static SR_INLINE I Widen(const uint32_t* s) { return I{s[0], s[1]}; }
  static SR_INLINE I MulLow32(I a, I b) {
    const auto low = [](int64_t x) { return static_cast<int64_t>(static_cast<int32_t>(x)); };
    return I{low(a[0]) * low(b[0]), low(a[1]) * low(b[1])};
  }
  static SR_INLINE I WidenIndex(const int32_t* i) { return I{i[0], i[1]}; }
  static SR_INLINE I Gather64(const uint32_t* base, I idx) {
    I r;
    for (int k = 0; k < 2; ++k) {
      uint64_t v;
      std::memcpy(&v, base + idx[k], 8);
      r[k] = static_cast<int64_t>(v);
    }
    return r;
  }
  // The lanes' sign bits, as a compare result sets them.
  static SR_INLINE unsigned Bits(I m) { return (m[0] < 0 ? 1u : 0u) | (m[1] < 0 ? 2u : 0u); }
};
#include "prob/TKindRowsBody.inc"
}  // namespace portable

#if SAMPLORA_X86_SIMD

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vl,avx2,fma,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx2,fma,popcnt")
#endif
// GCC 12's AVX-512 headers start some results from an undefined vector.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
namespace avx512 {
struct K {
  static constexpr int W = 8;
  typedef double D __attribute__((vector_size(64)));
  typedef int64_t I __attribute__((vector_size(64)));
  typedef uint64_t UI __attribute__((vector_size(64)));
  typedef uint32_t U32 __attribute__((vector_size(64)));
  static SR_INLINE D Fma(D a, D b, D c) { return _mm512_fmadd_pd(a, b, c); }
  static SR_INLINE D ProdErr(D a, D b, D p) { return _mm512_fmsub_pd(a, b, p); }
  static SR_INLINE D Sqrt(D a) { return _mm512_sqrt_pd(a); }
  static SR_INLINE D Recip(D x) {  // 14 bits, then two Newton steps
    D r = _mm512_rcp14_pd(x);
    r = Fma(r, Fma(-x, r, D{} + 1.0), r);
    return Fma(r, Fma(-x, r, D{} + 1.0), r);
  }
  static SR_INLINE D HalfRsqrt(D x, D) { return _mm512_rsqrt14_pd(x) * 0.5; }
  static SR_INLINE D Floor(D a) { return _mm512_roundscale_pd(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
  static SR_INLINE D Gather(const double* t, I i) { return _mm512_i64gather_pd((__m512i)i, t, 8); }
  static SR_INLINE I Widen(const uint32_t* s) {
    return (I)_mm512_cvtepu32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
  }
  static SR_INLINE I MulLow32(I a, I b) { return (I)_mm512_mul_epi32((__m512i)a, (__m512i)b); }
  static SR_INLINE I WidenIndex(const int32_t* i) {
    return (I)_mm512_cvtepi32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(i)));
  }
  // The 8 bytes at base + idx (two consecutive states).
  static SR_INLINE I Gather64(const uint32_t* base, I idx) {
    return (I)_mm512_i64gather_epi64((__m512i)idx, base, 4);
  }
  static SR_INLINE unsigned Bits(I m) { return _mm512_test_epi64_mask((__m512i)m, (__m512i)m); }
};
#include "prob/TKindRowsBody.inc"
}  // namespace avx512
#pragma GCC diagnostic pop
#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2,fma,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma,popcnt")
#endif
namespace avx2 {
struct K {
  static constexpr int W = 4;
  typedef double D __attribute__((vector_size(32)));
  typedef int64_t I __attribute__((vector_size(32)));
  typedef uint64_t UI __attribute__((vector_size(32)));
  typedef uint32_t U32 __attribute__((vector_size(32)));
  static SR_INLINE D Fma(D a, D b, D c) { return _mm256_fmadd_pd(a, b, c); }
  static SR_INLINE D ProdErr(D a, D b, D p) { return _mm256_fmsub_pd(a, b, p); }
  static SR_INLINE D Sqrt(D a) { return _mm256_sqrt_pd(a); }
  static SR_INLINE D Recip(D x) { return 1.0 / x; }
  static SR_INLINE D HalfRsqrt(D, D sqrtX) { return 0.5 / sqrtX; }
  static SR_INLINE D Floor(D a) { return _mm256_floor_pd(a); }
  static SR_INLINE D Gather(const double* t, I i) { return _mm256_i64gather_pd(t, (__m256i)i, 8); }
  static SR_INLINE I Widen(const uint32_t* s) {
    return (I)_mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
  }
  static SR_INLINE I MulLow32(I a, I b) { return (I)_mm256_mul_epi32((__m256i)a, (__m256i)b); }
  static SR_INLINE I WidenIndex(const int32_t* i) {
    return (I)_mm256_cvtepi32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(i)));
  }
  static SR_INLINE I Gather64(const uint32_t* base, I idx) {
    return (I)_mm256_i64gather_epi64(reinterpret_cast<const long long*>(base), (__m256i)idx, 4);
  }
  static SR_INLINE unsigned Bits(I m) { return static_cast<unsigned>(_mm256_movemask_pd((__m256d)m)); }
};
#include "prob/TKindRowsBody.inc"
}  // namespace avx2
#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("sse4.1,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1,popcnt")
#endif
namespace sse {
// The portable lanes, with SSE4.1's own instructions where those would split them.
struct K : portable::K {
  static SR_INLINE D Sqrt(D a) { return _mm_sqrt_pd(a); }
  static SR_INLINE D Floor(D a) { return _mm_floor_pd(a); }
  static SR_INLINE I Widen(const uint32_t* s) {
    return (I)_mm_cvtepu32_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)));
  }
  static SR_INLINE I MulLow32(I a, I b) { return (I)_mm_mul_epi32((__m128i)a, (__m128i)b); }
  static SR_INLINE unsigned Bits(I m) { return static_cast<unsigned>(_mm_movemask_pd((__m128d)m)); }
};
#include "prob/TKindRowsBody.inc"
}  // namespace sse
#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif  // SAMPLORA_X86_SIMD

// ---- plain path: the scalar formulas with the invariants hoisted ---------------

template <class F>
void PlainRow(uint32_t& state, int m, double* out, F formula) {
  for (int j = 0; j < m; ++j) out[j] = formula(state);
}

// ---- dispatch -----------------------------------------------------------------

// The path actually run for a requested one: the widest the processor has up
// to it, the portable vectors where it has none (always so off x86).
TSimdPath Effective(TSimdPath path) {
  if (path == TSimdPath::Avx512 && (!SimdPathSupported(path) || !HasFma()))
    path = TSimdPath::Avx2;
  if (path == TSimdPath::Avx2 && (!SimdPathSupported(path) || !HasFma()))
    path = TSimdPath::Sse;
  if (path == TSimdPath::Sse && !SimdPathSupported(path)) path = TSimdPath::Portable;
  return path;
}

// Runs run(state, count, out) over the row, long rows in two halves on two
// threads where the build has threads. The first half's error wins; otherwise
// the second's.
template <class F>
void SplitRow(uint32_t& state, int m, double* out, F run) {
  if (m < KindRowSplitMin || !HasThreads) {
    run(state, m, out);
    return;
  }
  const int first = m / 2;
  uint32_t second = RandSkip(state, static_cast<uint64_t>(first));
  std::exception_ptr secondError;
  std::thread helper([&] {
    SetExtendedPrecision();  // the scalar formulas need 64-bit x87 arithmetic
    try {
      run(second, m - first, out + first);
    } catch (...) {
      secondError = std::current_exception();
    }
  });
  try {
    run(state, first, out);
  } catch (...) {
    helper.join();
    throw;
  }
  helper.join();
  state = second;
  if (secondError) std::rethrow_exception(secondError);
}

bool Moderate(double x) { return x == 0 || (std::abs(x) >= 0x1p-900 && std::abs(x) <= 0x1p900); }

}  // namespace

TSimdPath BestKindPath() { return Effective(TSimdPath::Avx512); }

void UniformRowWith(TSimdPath path, uint32_t& state, double a, double b, int m, double* out) {
  path = Effective(path);
  const double w = static_cast<double>(static_cast<TExtended>(b) - a);
  if (path == TSimdPath::Plain || !Moderate(a) || !Moderate(b) || !Moderate(w)) {
    PlainRow(state, m, out, [&](uint32_t& s) { return UniformOf(s, a, b); });
    return;
  }
  SplitRow(state, m, out, [&](uint32_t& s, int n, double* o) {
    switch (path) {
#if SAMPLORA_X86_SIMD
      case TSimdPath::Avx512: return avx512::UniformRow(s, a, b, n, o);
      case TSimdPath::Avx2: return avx2::UniformRow(s, a, b, n, o);
      case TSimdPath::Sse: return sse::UniformRow(s, a, b, n, o);
#endif
      default: return portable::UniformRow(s, a, b, n, o);
    }
  });
}

void ExponentialRowWith(TSimdPath path, uint32_t& state, TExtended scale, int m,
                        double* out) {
  path = Effective(path);
  const double sh = static_cast<double>(scale);
  // Huge scales are allowed: their overflowing lanes are flagged like huge results.
  if (path == TSimdPath::Plain || !(sh >= 0x1p-900 && sh <= 0x1p1023)) {
    PlainRow(state, m, out, [&](uint32_t& s) { return ExponentialOf(s, scale); });
    return;
  }
  SplitRow(state, m, out, [&](uint32_t& s, int n, double* o) {
    switch (path) {
#if SAMPLORA_X86_SIMD
      case TSimdPath::Avx512: return avx512::ExponentialRow(s, scale, n, o);
      case TSimdPath::Avx2: return avx2::ExponentialRow(s, scale, n, o);
      case TSimdPath::Sse: return sse::ExponentialRow(s, scale, n, o);
#endif
      default: return portable::ExponentialRow(s, scale, n, o);
    }
  });
}

void GeometricRowWith(TSimdPath path, uint32_t& state, TExtended lnQ, int m, double* out) {
  path = Effective(path);
  const double dh = static_cast<double>(lnQ);
  // |ln U| <= 23 (U >= 2^-33): quotients stay below 2^50, where floor is exact.
  if (path == TSimdPath::Plain || !(std::abs(dh) > 0x1p-45) || !Moderate(dh)) {
    PlainRow(state, m, out, [&](uint32_t& s) { return GeometricOf(s, lnQ); });
    return;
  }
  // 1 / lnQ as a double-double: lnQ = dh + dl exactly; the residual 1 - ih lnQ
  // is tiny, so one correction step gives ~2^-100.
  const double dl = static_cast<double>(lnQ - dh);
  const double ih = 1.0 / dh;
  const double residual = std::fma(-ih, dh, 1.0) - ih * dl;
  const TDD inv{ih, residual * ih};
  SplitRow(state, m, out, [&](uint32_t& s, int n, double* o) {
    switch (path) {
#if SAMPLORA_X86_SIMD
      case TSimdPath::Avx512: return avx512::GeometricRow(s, lnQ, inv, n, o);
      case TSimdPath::Avx2: return avx2::GeometricRow(s, lnQ, inv, n, o);
      case TSimdPath::Sse: return sse::GeometricRow(s, lnQ, inv, n, o);
#endif
      default: return portable::GeometricRow(s, lnQ, inv, n, o);
    }
  });
}

namespace {

void PolarRowWith(TSimdPath path, uint32_t& state, TExtended sigma, double mu, int m,
                  double* out, bool lognormal) {
  path = Effective(path);
  const double sh = static_cast<double>(sigma);
  if (path == TSimdPath::Plain || sh == 0 || !Moderate(sh) || !Moderate(mu)) {
    if (lognormal)
      PlainRow(state, m, out, [&](uint32_t& s) { return LognormalOf(s, sigma, mu); });
    else
      PlainRow(state, m, out, [&](uint32_t& s) { return NormalOf(s, sigma, mu); });
    return;
  }
  const bool pow2 = sigma == sh && (AsBits(sh) & kMantMask) == 0;
  const TPolarParams pp{sigma, sh, static_cast<double>(sigma - sh), mu, sigma == 1 && mu == 0,
                        pow2, lognormal};
  switch (path) {
#if SAMPLORA_X86_SIMD
    case TSimdPath::Avx512: return avx512::PolarRow(state, m, out, pp);
    case TSimdPath::Avx2: return avx2::PolarRow(state, m, out, pp);
    case TSimdPath::Sse: return sse::PolarRow(state, m, out, pp);
#endif
    default: return portable::PolarRow(state, m, out, pp);
  }
}

}  // namespace

void NormalRowWith(TSimdPath path, uint32_t& state, TExtended sigma, double mu, int m,
                   double* out) {
  PolarRowWith(path, state, sigma, mu, m, out, false);
}

void LognormalRowWith(TSimdPath path, uint32_t& state, TExtended sigma, double mu, int m,
                      double* out) {
  PolarRowWith(path, state, sigma, mu, m, out, true);
}

namespace {

// A try of the disc's rejection in integers: u = 2U - 1 = (state - 2^31) / 2^31
// exactly, so u1^2 + u2^2 is a whole number over 2^62, which the extended
// format holds exactly; rounded to double it exceeds 1 exactly when it exceeds
// 1 + 2^-53 (the half-way point rounds to even, to 1). u2 is 0 only for the
// state 2^31.
inline bool Accepts(uint32_t first, uint32_t second, bool offAxis) {
  const int64_t a = int64_t{first} - (int64_t{1} << 31);
  const int64_t b = int64_t{second} - (int64_t{1} << 31);
  const bool inDisc = uint64_t(a * a) + uint64_t(b * b) <= (uint64_t{1} << 62) + 512;
  return inDisc && !(offAxis && second == (uint32_t{1} << 31));
}

}  // namespace

void DiscRowStarts(uint32_t& state, const TDiscTries& tries, int m, int rows, uint32_t* starts) {
  // One try after another: the acceptance test is a few integer operations,
  // far less than the logarithm a value takes.
  uint32_t s = state;
  for (int r = 0; r < rows; ++r) {
    starts[r] = s;
    for (int i = 0; i < m; ++i) {
      for (;;) {
        const uint32_t first = RandStep(s);
        s = RandStep(first);
        if (Accepts(first, s, tries.OffAxis)) break;
      }
      if (tries.PickDraw) s = RandStep(s);
    }
  }
  state = s;
}
