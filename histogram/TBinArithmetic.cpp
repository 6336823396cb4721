#include "histogram/TBinArithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if SAMPLORA_X86_SIMD
#include <immintrin.h>
#endif

namespace {

// What every lane reads; High = n + 1/4 stands for every t above the range.
struct TCountParams {
  double Min, Scale, High, Margin, OneLessMargin;
  int Slots;
  const double* Edges;
};

#define BA_INLINE inline __attribute__((always_inline))

// Any processor: the compilers' generic vectors of two doubles (on wasm32 with
// SIMD its 128-bit vectors).
namespace portable {
struct K {
  static constexpr int W = 2;
  typedef double D __attribute__((vector_size(16)));
  typedef int64_t I __attribute__((vector_size(16)));
  typedef int32_t J __attribute__((vector_size(8)));
  static BA_INLINE unsigned Bits(I m) { return (m[0] < 0 ? 1u : 0u) | (m[1] < 0 ? 2u : 0u); }
  static BA_INLINE D Gather(const double* t, J i) { return D{t[i[0]], t[i[1]]}; }
};
#include "histogram/TBinArithmeticBody.inc"
}  // namespace portable

#if SAMPLORA_X86_SIMD

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vl,avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx2")
#endif
namespace avx512 {
struct K {
  static constexpr int W = 8;
  typedef double D __attribute__((vector_size(64)));
  typedef int64_t I __attribute__((vector_size(64)));
  typedef int32_t J __attribute__((vector_size(32)));
  static BA_INLINE unsigned Bits(I m) { return _mm512_test_epi64_mask((__m512i)m, (__m512i)m); }
  static BA_INLINE D Gather(const double* t, J i) { return _mm512_i32gather_pd((__m256i)i, t, 8); }
};
#include "histogram/TBinArithmeticBody.inc"
}  // namespace avx512
#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
struct K {
  static constexpr int W = 4;
  typedef double D __attribute__((vector_size(32)));
  typedef int64_t I __attribute__((vector_size(32)));
  typedef int32_t J __attribute__((vector_size(16)));
  static BA_INLINE unsigned Bits(I m) { return static_cast<unsigned>(_mm256_movemask_pd((__m256d)m)); }
  static BA_INLINE D Gather(const double* t, J i) { return _mm256_i32gather_pd(t, (__m128i)i, 8); }
};
#include "histogram/TBinArithmeticBody.inc"
}  // namespace avx2
#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif
namespace sse {
struct K {
  static constexpr int W = 2;
  typedef double D __attribute__((vector_size(16)));
  typedef int64_t I __attribute__((vector_size(16)));
  typedef int32_t J __attribute__((vector_size(8)));
  static BA_INLINE unsigned Bits(I m) { return static_cast<unsigned>(_mm_movemask_pd((__m128d)m)); }
  static BA_INLINE D Gather(const double* t, J i) { return D{t[i[0]], t[i[1]]}; }
};
#include "histogram/TBinArithmeticBody.inc"
}  // namespace sse
#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif  // SAMPLORA_X86_SIMD

// Beyond the edges' own distance from whole numbers: room for t evaluated in
// another precision than the edges' t (x87 registers, a fused multiply-add),
// which differs by a few units in the last place of t < 64.
constexpr double Slack = 0x1p-42;
constexpr double SmallestMargin = 0x1p-40;
// With a wider margin too many values would be searched for arithmetic to pay.
// Within it only one edge can be near t, and High = n + 1/4 lies outside it.
constexpr double WidestMargin = 0x1p-4;

}  // namespace

TBinArithmetic::TBinArithmetic(const double* edges, int n) {
  if (n < 1 || n > MaxSlots - 2) return;
  const double min = edges[0];
  const double range = edges[n] - min;
  if (!(range > 0) || !std::isfinite(range)) return;
  const double scale = n / range;
  if (!std::isfinite(scale)) return;
  double deviation = 0;
  for (int i = 0; i <= n; ++i) {
    const double t = (edges[i] - min) * scale;
    deviation = std::max(deviation, std::abs(t - i));
  }
  double margin = SmallestMargin;
  while (margin <= deviation + Slack && margin <= WidestMargin) margin *= 2;
  if (margin > WidestMargin) return;
  n_ = n;
  min_ = min;
  scale_ = scale;
  margin_ = margin;
  std::copy_n(edges, n + 1, edges_.data());
}

TSimdPath TBinArithmetic::Effective(TSimdPath path) {
  if (path == TSimdPath::Avx512 && !HasAvx512()) path = TSimdPath::Avx2;
  if (path == TSimdPath::Avx2 && !HasAvx2()) path = TSimdPath::Sse;
  if (path == TSimdPath::Sse && !HasSse41()) path = TSimdPath::Portable;
  return path;
}

TSimdPath TBinArithmetic::BestPath() {
  // AVX-512 measured no faster than AVX2: the tallies, not the lanes, bound it.
  static const TSimdPath best = Effective(TSimdPath::Avx2);
  return best;
}

int TBinArithmetic::Count(TSimdPath path, const double* values, int count, int32_t* counts,
                          int32_t* doubtful) const {
  // 1 - margin is exact: the margin is a power of two of at least 2^-40.
  const TCountParams p{min_, scale_, n_ + 0.25, margin_, 1 - margin_, n_ + 2, edges_.data()};
  switch (Effective(path)) {
    case TSimdPath::Plain:
      for (int j = 0; j < count; ++j) doubtful[j] = j;
      return count;
    case TSimdPath::Portable: return portable::Count(p, values, count, counts, doubtful);
#if SAMPLORA_X86_SIMD
    case TSimdPath::Sse: return sse::Count(p, values, count, counts, doubtful);
    case TSimdPath::Avx2: return avx2::Count(p, values, count, counts, doubtful);
    case TSimdPath::Avx512: return avx512::Count(p, values, count, counts, doubtful);
#else
    case TSimdPath::Sse:
    case TSimdPath::Avx2:
    case TSimdPath::Avx512: break;
#endif
  }
  return portable::Count(p, values, count, counts, doubtful);
}
