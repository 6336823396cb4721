#include "prob/TRowSum.h"

#include <cstdint>
#include <cstring>

#include "platform/CpuFeatures.h"
#include "platform/Extended.h"

#if SAMPLORA_X86_SIMD
#include <immintrin.h>
#endif

// Each step adds two doubles: v = s + x exactly equals h + e, h = the sum
// rounded once to double and e its rounding error (TwoSum, exact while |h| <=
// 2^1000: no operation of it can overflow then). The extended step rounds v
// to 64 bits and then to double. Let u = ulp(h). It gives h, so the double
// addition may stand, in each of these cases:
// 1. e == 0. Then v = h is a double, and neither rounding moves it. Every step
//    of a sum of whole numbers whose partial sums stay below 2^53 in size is
//    one of these, in any order and with any signs, and so is an exact
//    cancellation (s + -s is +0 either way).
// 2. v lies in h's binade. The 64-bit unit there is q = u 2^-11, and h is
//    missed only when v rounded to 64 bits is a midpoint h +- u/2 (or beyond)
//    rounding away from h, which needs |e| >= u/2 - q/2. When |e| = u/2, v is
//    that midpoint itself, a 64-bit number, and both round it to the even side.
// 3. v lies in the binade below h, which happens only for h = +-2^k with
//    |v| < |h| (a v that rounds out of its binade rounds onto its edge). The
//    neighbour of h towards zero is u/2 away, so |e| <= u/4, the tie at u/4
//    going to h (its last bit is even, the neighbour's odd). h -+ u/4 and h are
//    64-bit numbers, so v rounded to 64 bits lies between them and rounds to h
//    again. These |e| are below the margin of case 2, so powers of two need no
//    test of their own.
// What is left to the extended step: an inexact step with |e| within q/2 of
// u/2 (one step in about 2000 where e is spread evenly), any step with |h| >
// 2^1000 or not finite, and inexact steps with |h| < 2^-1000, where u/2 taken
// from h's exponent underflows. The serial chain is then one double addition
// per value; the test runs beside it.

namespace {

constexpr uint64_t kAbsMask = 0x7FFFFFFFFFFFFFFFu;
constexpr uint64_t kExpMask = 0x7FF0000000000000u;
constexpr uint64_t kTinyBits = 0x0170000000000000u;  // 2^-1000
constexpr uint64_t kHugeBits = 0x7E70000000000000u;  // 2^1000

uint64_t Bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

double FromBits(uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// Out of line, so the common step stays a branch around it and the chain is
// only the double addition.
[[gnu::noinline, gnu::cold]] double LongDoubleStep(double s, double x) {
  return static_cast<double>(static_cast<TExtended>(s) + x);
}

#if SAMPLORA_X86_SIMD
#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// One step of ColumnSum on four sums at once: s = s + x per lane. A lane whose
// step is doubtful takes the extended step alone, from the same operands.
[[gnu::always_inline]] inline void Step4(__m256d& s, __m256d x) {
  const __m256i absMask = _mm256_set1_epi64x(int64_t(kAbsMask));
  const __m256i expMask = _mm256_set1_epi64x(int64_t(kExpMask));
  const __m256i tiny = _mm256_set1_epi64x(int64_t(kTinyBits));
  const __m256i huge = _mm256_set1_epi64x(int64_t(kHugeBits));
  const __m256d ulpScale = _mm256_set1_pd(0x1p-53);
  const __m256d margin = _mm256_set1_pd(1 - 0x1p-11);
  __m256d h = _mm256_add_pd(s, x);
  const __m256d bb = _mm256_sub_pd(h, s);
  const __m256d e = _mm256_add_pd(_mm256_sub_pd(s, _mm256_sub_pd(h, bb)), _mm256_sub_pd(x, bb));
  // |h| bits are below 2^63, so the signed comparisons order them as the unsigned would.
  const __m256i hb = _mm256_and_si256(_mm256_castpd_si256(h), absMask);
  const __m256d halfUlp = _mm256_mul_pd(_mm256_castsi256_pd(_mm256_and_si256(hb, expMask)), ulpScale);
  const __m256d inexact = _mm256_cmp_pd(e, _mm256_setzero_pd(), _CMP_NEQ_UQ);
  const __m256i outside = _mm256_or_si256(
      _mm256_and_si256(_mm256_cmpgt_epi64(tiny, hb), _mm256_castpd_si256(inexact)), _mm256_cmpgt_epi64(hb, huge));
  const __m256d eAbs = _mm256_castsi256_pd(_mm256_and_si256(_mm256_castpd_si256(e), absMask));
  const __m256d nearMid = _mm256_and_pd(_mm256_cmp_pd(eAbs, _mm256_mul_pd(halfUlp, margin), _CMP_GE_OQ),
                                        _mm256_cmp_pd(eAbs, halfUlp, _CMP_NEQ_OQ));
  const int doubtful =
      _mm256_movemask_pd(_mm256_or_pd(_mm256_castsi256_pd(outside), nearMid));
  if (__builtin_expect(doubtful != 0, 0)) {
    double sv[4], xv[4], hv[4];
    _mm256_storeu_pd(sv, s);
    _mm256_storeu_pd(xv, x);
    _mm256_storeu_pd(hv, h);
    for (int lane = 0; lane < 4; ++lane)
      if (doubtful & (1 << lane)) hv[lane] = LongDoubleStep(sv[lane], xv[lane]);
    h = _mm256_loadu_pd(hv);
  }
  s = h;
}

// Four rows side by side, one per lane: each four columns are loaded as a 4x4
// block and transposed, then summed a column at a time, so every lane gives
// exactly the bits of ColumnSum.
void ColumnSum4Avx2(const double* rows, int m, double* sums) {
  const double* r0 = rows;
  const double* r1 = rows + m;
  const double* r2 = rows + 2 * size_t(m);
  const double* r3 = rows + 3 * size_t(m);
  __m256d s = _mm256_setzero_pd();
  int j = 0;
  for (; j + 4 <= m; j += 4) {
    const __m256d a0 = _mm256_loadu_pd(r0 + j), a1 = _mm256_loadu_pd(r1 + j);
    const __m256d a2 = _mm256_loadu_pd(r2 + j), a3 = _mm256_loadu_pd(r3 + j);
    const __m256d t0 = _mm256_unpacklo_pd(a0, a1), t1 = _mm256_unpackhi_pd(a0, a1);
    const __m256d t2 = _mm256_unpacklo_pd(a2, a3), t3 = _mm256_unpackhi_pd(a2, a3);
    Step4(s, _mm256_permute2f128_pd(t0, t2, 0x20));
    Step4(s, _mm256_permute2f128_pd(t1, t3, 0x20));
    Step4(s, _mm256_permute2f128_pd(t0, t2, 0x31));
    Step4(s, _mm256_permute2f128_pd(t1, t3, 0x31));
  }
  for (; j < m; ++j) Step4(s, _mm256_set_pd(r3[j], r2[j], r1[j], r0[j]));
  _mm256_storeu_pd(sums, s);
}

#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

}  // namespace

double ColumnSum(const double* values, int m) {
  double s = 0.0;
  for (int j = 0; j < m; ++j) {
    const double x = values[j];
    const double h = s + x;
    const double bb = h - s;
    const double e = (s - (h - bb)) + (x - bb);
    const uint64_t hb = Bits(h) & kAbsMask;
    const double halfUlp = FromBits(hb & kExpMask) * 0x1p-53;
    const double eAbs = FromBits(Bits(e) & kAbsMask);
    const bool doubtful = hb > kHugeBits || (hb < kTinyBits && e != 0) ||
                          (eAbs >= halfUlp * (1 - 0x1p-11) && eAbs != halfUlp);
    s = __builtin_expect(doubtful, 0) ? LongDoubleStep(s, x) : h;
  }
  return s;
}

void ColumnSums(const double* rows, int count, int m, double* sums) {
  int r = 0;
#if SAMPLORA_X86_SIMD
  if (HasAvx2())
    for (; r + 4 <= count; r += 4) ColumnSum4Avx2(rows + size_t(r) * m, m, sums + r);
#endif
  for (; r < count; ++r) sums[r] = ColumnSum(rows + size_t(r) * m, m);
}
