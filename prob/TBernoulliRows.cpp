#include "prob/TBernoulliRows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "platform/CpuFeatures.h"
#include "platform/Random.h"

#if SAMPLORA_X86_SIMD
#include <immintrin.h>
#endif

// How the SIMD paths work
//
// All paths turn the stream into a bit stream (bit i set when draw i is a
// success), block by block, and then count each observation's bits with
// popcount, so row boundaries need not line up with vector lanes.
//
// Draws are laid out so that lane t of vector v holds draw base + v*W + t;
// every vector then jumps ahead by the stride S = (vectors in flight) * W with
// the composed map state -> A_S*state + C_S. Several independent vectors hide
// the multiply latency.
//
// 32-bit kernels keep whole states. 16-bit kernels (used for long runs) split
// a state into h*2^16 + l: the low half runs its own full-period LCG mod 2^16,
// so its value at any draw is known from the draw's position q in that 2^16
// cycle, and the high half after the jump is h' = (A_S mod 2^16)*h + G[q]
// with a carry table G indexed by position. The success test s < T becomes
// h < Thr[q] with Thr[q] = T_h + [Low[q] < T_l], tabulated per threshold.
// Twice the lanes per multiply, and a 16-bit multiply is cheap.
//
// SSE/AVX2 have only signed compares, so they run on states XOR the sign bit:
// since every multiplier A_S is odd, the biased state obeys the same
// recurrence (A*(s+2^31) = A*s + 2^31 mod 2^32; likewise mod 2^16).

namespace {

constexpr uint32_t kMul = RandMultiplier;
constexpr uint64_t kTwo32 = uint64_t{1} << 32;

#if SAMPLORA_X86_SIMD
// Draws generated per block before they are counted: 1 KiB of bits.
constexpr uint64_t kBlock = 8192;
// Draws per iteration of every 16-bit kernel (the carry table is per stride).
constexpr uint64_t kStride16 = 128;
// Position tables are extended past 2^16 so a block never wraps inside.
constexpr size_t kTabLen = 65536 + kBlock;
// Below this many draws the per-threshold table is not worth building.
constexpr uint64_t kMin16Draws = uint64_t{1} << 17;

#define SR_TARGET_SSE __attribute__((target("sse4.1,popcnt")))
#define SR_TARGET_AVX2 __attribute__((target("avx2,popcnt")))
#define SR_TARGET_AVX512 \
  __attribute__((target("avx512f,avx512bw,avx512vl,avx2,popcnt")))
#define SR_INLINE inline __attribute__((always_inline))

// kLaneJump[t] = RandJump(t): fills the starting lanes without a serial chain.
constexpr size_t kMaxStride = 128;
struct TLaneJumps {
  uint32_t A[kMaxStride];
  uint32_t C[kMaxStride];
};
constexpr TLaneJumps kLaneJump = [] {
  TLaneJumps j{};
  for (size_t t = 0; t < kMaxStride; ++t) {
    j.A[t] = RandJump(t).Mul;
    j.C[t] = RandJump(t).Add;
  }
  return j;
}();

struct TAlignedDelete {
  void operator()(uint16_t* p) const { ::operator delete[](p, std::align_val_t(64)); }
};
using TTable = std::unique_ptr<uint16_t[], TAlignedDelete>;

TTable NewTable(size_t len) {
  return TTable(new (std::align_val_t(64)) uint16_t[len]);
}

// Tables over the 2^16-cycle of the low half, built once (~400 KiB).
struct TLowCycle {
  TTable Low;    // Low[q]: low half at position q (index taken mod 2^16)
  TTable Carry;  // Carry[q]: high-half carry of a kStride16 jump from Low[q]
  TTable PosOf;  // PosOf[l]: position of low half l
  uint16_t Mul;  // A_kStride16 mod 2^16
};

const TLowCycle& LowCycle() {
  static const TLowCycle cycle = [] {
    TLowCycle c{NewTable(kTabLen), NewTable(kTabLen), NewTable(65536), 0};
    const TRandJump jump = RandJump(kStride16);
    c.Mul = static_cast<uint16_t>(jump.Mul);
    uint16_t l = 0;
    for (size_t q = 0; q < kTabLen; ++q) {
      c.Low[q] = l;
      c.Carry[q] = static_cast<uint16_t>(jump.Apply(l) >> 16);
      if (q < 65536) c.PosOf[l] = static_cast<uint16_t>(q);
      l = static_cast<uint16_t>(kMul * l + 1);
    }
    return c;
  }();
  return cycle;
}

// Thr[q] = T_h + [Low[q] < T_l] for the most recent threshold of this thread;
// callers repeat thresholds, so it is rebuilt only when T changes, by
// K::BuildThr(Low, T_h, T_l, Thr) over kTabLen entries.
template <class K>
SR_INLINE const uint16_t* ThresholdTable(uint32_t t) {
  struct TCache {
    uint64_t Key = ~uint64_t{0};
    TTable Thr;
  };
  static thread_local TCache cache;
  if (cache.Key != t) {
    if (!cache.Thr) cache.Thr = NewTable(kTabLen);
    K::BuildThr(LowCycle().Low.get(), static_cast<uint16_t>(t >> 16),
                static_cast<uint16_t>(t), cache.Thr.get());
    cache.Key = t;
  }
  return cache.Thr.get();
}

// Writes one count per observation from the bit stream, which arrives in
// blocks. Blocks are read up to 8 bytes past `end` (callers pad them).
struct TRowSink {
  double* Out;
  int64_t N;
  int64_t Left;  // draws still missing from the current observation
  uint64_t Count = 0;

  // Number of set bits in [a, b) of w, a < b.
  static SR_INLINE uint64_t CountRange(const uint64_t* w, uint64_t a,
                                       uint64_t b) {
    const uint64_t wa = a >> 6, wb = (b - 1) >> 6;
    const uint64_t lo = ~uint64_t{0} << (a & 63);
    const uint64_t hi = ~uint64_t{0} >> (63 - ((b - 1) & 63));
    if (wa == wb) return __builtin_popcountll(w[wa] & lo & hi);
    // Four sums so the popcounts are not serialised on one add chain.
    uint64_t c0 = __builtin_popcountll(w[wa] & lo), c1 = 0, c2 = 0, c3 = 0;
    uint64_t i = wa + 1;
    for (; i + 4 <= wb; i += 4) {
      c0 += __builtin_popcountll(w[i]);
      c1 += __builtin_popcountll(w[i + 1]);
      c2 += __builtin_popcountll(w[i + 2]);
      c3 += __builtin_popcountll(w[i + 3]);
    }
    for (; i < wb; ++i) c1 += __builtin_popcountll(w[i]);
    return c0 + c1 + c2 + c3 + __builtin_popcountll(w[wb] & hi);
  }

  // Consumes bits [begin, end) of the current block.
  SR_INLINE void Take(const uint64_t* w, uint64_t begin, uint64_t end) {
    if (Left != N) {  // finish the observation the last block started
      const uint64_t k = std::min<uint64_t>(static_cast<uint64_t>(Left), end - begin);
      Count += CountRange(w, begin, begin + k);
      begin += k;
      Left -= static_cast<int64_t>(k);
      if (Left != 0) return;
      *Out++ = static_cast<double>(Count);
      Left = N;
    }
    const uint64_t n = static_cast<uint64_t>(N);
    if (n == 1) {
      for (; begin < end; ++begin)
        *Out++ = static_cast<double>((w[begin >> 6] >> (begin & 63)) & 1);
    } else if (n <= 57) {
      // Short observations fit one unaligned 8-byte window (64 - 7 bits).
      const auto* bytes = reinterpret_cast<const unsigned char*>(w);
      const uint64_t mask = (uint64_t{1} << n) - 1;
      for (; begin + n <= end; begin += n) {
        uint64_t x;
        std::memcpy(&x, bytes + (begin >> 3), 8);
        *Out++ = static_cast<double>(__builtin_popcountll((x >> (begin & 7)) & mask));
      }
    } else {
      for (; begin + n <= end; begin += n)
        *Out++ = static_cast<double>(CountRange(w, begin, begin + n));
    }
    Count = 0;
    if (begin < end) {
      Count = CountRange(w, begin, end);
      Left = N - static_cast<int64_t>(end - begin);
    }
  }
};

static_assert(kStride16 <= kMaxStride);

// Block loop shared by the SIMD paths; K supplies the kernels:
//   BuildThr(low, th, tl, thr): thr[q] = th + [low[q] < tl], q < kTabLen;
//   kStride32: draws per Gen32 iteration;
//   Gen32(s[kStride32], A, C, T, iters, bits): tests s < T, then s = A*s + C;
//   Gen16(h[kStride16], carry, thr, mul, iters, bits): tests h < thr[i], then
//     h = mul*h + carry[i], for lane i; tables advance kStride16 per iteration.
// Both write iters * stride bits. Requires 1 <= t <= 2^32 - 1, total = n*m.
template <class K>
SR_INLINE uint32_t RunRows(uint32_t seed, uint32_t t, uint64_t total,
                           int64_t n, double* out) {
  alignas(64) uint64_t bits[kBlock / 64 + 1];
  bits[kBlock / 64] = 0;  // padding read by TRowSink
  TRowSink sink{out, n, n};

  // T_h = 0xFFFF with T_l > 0 would need Thr = 2^16.
  if (total >= kMin16Draws && t <= 0xFFFF0000u) {
    const TLowCycle& cycle = LowCycle();
    const uint16_t* thr = ThresholdTable<K>(t);
    // Start the lanes r draws early so that table reads are 64-byte aligned;
    // those r bits are skipped.
    const uint32_t q1 = (cycle.PosOf[seed & 0xFFFF] + 1u) & 0xFFFF;
    const uint32_t r = q1 & 31;
    uint32_t q = q1 - r;
    alignas(64) uint16_t h[kStride16];
    // The state r - 1 draws back: one period less r - 1 draws ahead.
    const uint32_t s = RandSkip(seed, kTwo32 + 1 - r);
    for (size_t i = 0; i < kStride16; ++i)
      h[i] = static_cast<uint16_t>((kLaneJump.A[i] * s + kLaneJump.C[i]) >> 16);
    uint64_t skip = r;
    for (uint64_t left = total + r; left != 0;) {
      const uint64_t len = std::min(kBlock, left);
      K::Gen16(h, cycle.Carry.get() + q, thr + q, cycle.Mul,
               (len + kStride16 - 1) / kStride16, bits);
      sink.Take(bits, skip, len);
      skip = 0;
      left -= len;
      q = (q + kBlock) & 0xFFFF;
    }
  } else {
    constexpr uint64_t kStride = K::kStride32;
    const TRandJump jump = RandJump(kStride);
    static_assert(kStride <= kMaxStride);
    alignas(64) uint32_t lanes[kStride];
    const uint32_t s1 = seed * kMul + 1;
    for (size_t i = 0; i < kStride; ++i) lanes[i] = kLaneJump.A[i] * s1 + kLaneJump.C[i];
    for (uint64_t left = total; left != 0;) {
      const uint64_t len = std::min(kBlock, left);
      K::Gen32(lanes, jump.Mul, jump.Add, t, (len + kStride - 1) / kStride, bits);
      sink.Take(bits, 0, len);
      left -= len;
    }
  }
  return RandSkip(seed, total);
}

// ---- SSE4.1: 8 x 16-bit or 4 x 32-bit lanes --------------------------------

struct TSseKernels {
  static constexpr uint64_t kStride32 = 32;  // 8 vectors of 4

  static SR_TARGET_SSE void BuildThr(const uint16_t* low, uint16_t th,
                                     uint16_t tl, uint16_t* thr) {
    const __m128i sign = _mm_set1_epi16(INT16_MIN);
    const __m128i vth = _mm_set1_epi16(static_cast<short>(th));
    const __m128i vtl = _mm_set1_epi16(static_cast<short>(tl ^ 0x8000));
    for (size_t q = 0; q < kTabLen; q += 8) {
      const __m128i l = _mm_xor_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(low + q)), sign);
      // The compare gives -1 where low < tl.
      _mm_store_si128(reinterpret_cast<__m128i*>(thr + q), _mm_sub_epi16(vth, _mm_cmpgt_epi16(vtl, l)));
    }
  }

  static SR_TARGET_SSE void Gen32(uint32_t* lanes, uint32_t a, uint32_t c,
                                  uint32_t t, size_t iters, uint64_t* bits) {
    const __m128i sign = _mm_set1_epi32(INT32_MIN);
    const __m128i va = _mm_set1_epi32(static_cast<int>(a));
    const __m128i vc = _mm_set1_epi32(static_cast<int>(c));
    const __m128i vt = _mm_set1_epi32(static_cast<int>(t ^ 0x80000000u));
    __m128i s[8];
    for (int v = 0; v < 8; ++v)
      s[v] = _mm_xor_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(lanes) + v), sign);
    auto* dst = reinterpret_cast<unsigned char*>(bits);
    for (size_t i = 0; i < iters; ++i, dst += 4) {
#pragma GCC unroll 4
      for (int v = 0; v < 8; v += 2) {
        const int lo = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(vt, s[v])));
        const int hi = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(vt, s[v + 1])));
        dst[v / 2] = static_cast<unsigned char>(lo | hi << 4);
        s[v] = _mm_add_epi32(_mm_mullo_epi32(s[v], va), vc);
        s[v + 1] = _mm_add_epi32(_mm_mullo_epi32(s[v + 1], va), vc);
      }
    }
    for (int v = 0; v < 8; ++v)
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes) + v, _mm_xor_si128(s[v], sign));
  }

  static SR_TARGET_SSE void Gen16(uint16_t* h, const uint16_t* carry,
                                  const uint16_t* thr, uint16_t mul,
                                  size_t iters, uint64_t* bits) {
    const __m128i sign = _mm_set1_epi16(INT16_MIN);
    const __m128i vm = _mm_set1_epi16(static_cast<short>(mul));
    auto* hv = reinterpret_cast<__m128i*>(h);
    __m128i s[16];
    for (int v = 0; v < 16; ++v) s[v] = _mm_xor_si128(_mm_load_si128(hv + v), sign);
    auto* dst = reinterpret_cast<unsigned char*>(bits);
    for (size_t i = 0; i < iters; ++i, dst += 16, carry += 128, thr += 128) {
      auto* g = reinterpret_cast<const __m128i*>(carry);
      auto* tt = reinterpret_cast<const __m128i*>(thr);
#pragma GCC unroll 8
      for (int v = 0; v < 16; v += 2) {
        const __m128i c0 = _mm_cmpgt_epi16(_mm_xor_si128(_mm_load_si128(tt + v), sign), s[v]);
        const __m128i c1 = _mm_cmpgt_epi16(_mm_xor_si128(_mm_load_si128(tt + v + 1), sign), s[v + 1]);
        const uint16_t m = static_cast<uint16_t>(_mm_movemask_epi8(_mm_packs_epi16(c0, c1)));
        std::memcpy(dst + v, &m, 2);
        s[v] = _mm_add_epi16(_mm_mullo_epi16(s[v], vm), _mm_load_si128(g + v));
        s[v + 1] = _mm_add_epi16(_mm_mullo_epi16(s[v + 1], vm), _mm_load_si128(g + v + 1));
      }
    }
    for (int v = 0; v < 16; ++v) _mm_store_si128(hv + v, _mm_xor_si128(s[v], sign));
  }
};

// ---- AVX2: 16 x 16-bit or 8 x 32-bit lanes ---------------------------------

struct TAvx2Kernels {
  static constexpr uint64_t kStride32 = 64;  // 8 vectors of 8

  static SR_TARGET_AVX2 void BuildThr(const uint16_t* low, uint16_t th,
                                      uint16_t tl, uint16_t* thr) {
    const __m256i sign = _mm256_set1_epi16(INT16_MIN);
    const __m256i vth = _mm256_set1_epi16(static_cast<short>(th));
    const __m256i vtl = _mm256_set1_epi16(static_cast<short>(tl ^ 0x8000));
    for (size_t q = 0; q < kTabLen; q += 16) {
      const __m256i l = _mm256_xor_si256(_mm256_load_si256(reinterpret_cast<const __m256i*>(low + q)), sign);
      _mm256_store_si256(reinterpret_cast<__m256i*>(thr + q), _mm256_sub_epi16(vth, _mm256_cmpgt_epi16(vtl, l)));
    }
  }

  static SR_TARGET_AVX2 void Gen32(uint32_t* lanes, uint32_t a, uint32_t c,
                                   uint32_t t, size_t iters, uint64_t* bits) {
    const __m256i sign = _mm256_set1_epi32(INT32_MIN);
    const __m256i va = _mm256_set1_epi32(static_cast<int>(a));
    const __m256i vc = _mm256_set1_epi32(static_cast<int>(c));
    const __m256i vt = _mm256_set1_epi32(static_cast<int>(t ^ 0x80000000u));
    auto* lv = reinterpret_cast<__m256i*>(lanes);
    __m256i s[8];
    for (int v = 0; v < 8; ++v) s[v] = _mm256_xor_si256(_mm256_load_si256(lv + v), sign);
    auto* dst = reinterpret_cast<unsigned char*>(bits);
    for (size_t i = 0; i < iters; ++i, dst += 8) {
#pragma GCC unroll 8
      for (int v = 0; v < 8; ++v) {
        dst[v] = static_cast<unsigned char>(
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(vt, s[v]))));
        s[v] = _mm256_add_epi32(_mm256_mullo_epi32(s[v], va), vc);
      }
    }
    for (int v = 0; v < 8; ++v) _mm256_store_si256(lv + v, _mm256_xor_si256(s[v], sign));
  }

  static SR_TARGET_AVX2 void Gen16(uint16_t* h, const uint16_t* carry,
                                   const uint16_t* thr, uint16_t mul,
                                   size_t iters, uint64_t* bits) {
    const __m256i sign = _mm256_set1_epi16(INT16_MIN);
    const __m256i vm = _mm256_set1_epi16(static_cast<short>(mul));
    auto* hv = reinterpret_cast<__m256i*>(h);
    __m256i s[8];
    for (int v = 0; v < 8; ++v) s[v] = _mm256_xor_si256(_mm256_load_si256(hv + v), sign);
    auto* dst = reinterpret_cast<unsigned char*>(bits);
    for (size_t i = 0; i < iters; ++i, dst += 16, carry += 128, thr += 128) {
      auto* g = reinterpret_cast<const __m256i*>(carry);
      auto* tt = reinterpret_cast<const __m256i*>(thr);
#pragma GCC unroll 4
      for (int v = 0; v < 8; v += 2) {
        const __m256i c0 = _mm256_cmpgt_epi16(_mm256_xor_si256(_mm256_load_si256(tt + v), sign), s[v]);
        const __m256i c1 = _mm256_cmpgt_epi16(_mm256_xor_si256(_mm256_load_si256(tt + v + 1), sign), s[v + 1]);
        // packs interleaves 128-bit halves; 0xD8 puts them back in lane order.
        const __m256i p = _mm256_permute4x64_epi64(_mm256_packs_epi16(c0, c1), 0xD8);
        const uint32_t m = static_cast<uint32_t>(_mm256_movemask_epi8(p));
        std::memcpy(dst + 2 * v, &m, 4);
        s[v] = _mm256_add_epi16(_mm256_mullo_epi16(s[v], vm), _mm256_load_si256(g + v));
        s[v + 1] = _mm256_add_epi16(_mm256_mullo_epi16(s[v + 1], vm), _mm256_load_si256(g + v + 1));
      }
    }
    for (int v = 0; v < 8; ++v) _mm256_store_si256(hv + v, _mm256_xor_si256(s[v], sign));
  }
};

// ---- AVX-512BW: 32 x 16-bit or 16 x 32-bit lanes, unsigned compares --------

struct TAvx512Kernels {
  static constexpr uint64_t kStride32 = 128;  // 8 vectors of 16

  static SR_TARGET_AVX512 void BuildThr(const uint16_t* low, uint16_t th,
                                        uint16_t tl, uint16_t* thr) {
    const __m512i vth = _mm512_set1_epi16(static_cast<short>(th));
    const __m512i vtl = _mm512_set1_epi16(static_cast<short>(tl));
    const __m512i one = _mm512_set1_epi16(1);
    for (size_t q = 0; q < kTabLen; q += 32) {
      const __mmask32 below = _mm512_cmplt_epu16_mask(_mm512_load_si512(low + q), vtl);
      _mm512_store_si512(thr + q, _mm512_mask_add_epi16(vth, below, vth, one));
    }
  }

  static SR_TARGET_AVX512 void Gen32(uint32_t* lanes, uint32_t a, uint32_t c,
                                     uint32_t t, size_t iters, uint64_t* bits) {
    const __m512i va = _mm512_set1_epi32(static_cast<int>(a));
    const __m512i vc = _mm512_set1_epi32(static_cast<int>(c));
    const __m512i vt = _mm512_set1_epi32(static_cast<int>(t));
    __m512i s[8];
    for (int v = 0; v < 8; ++v) s[v] = _mm512_load_si512(lanes + 16 * v);
    auto* dst = reinterpret_cast<unsigned char*>(bits);
    for (size_t i = 0; i < iters; ++i, dst += 16) {
#pragma GCC unroll 8
      for (int v = 0; v < 8; ++v) {
        const uint16_t m = _mm512_cmplt_epu32_mask(s[v], vt);
        std::memcpy(dst + 2 * v, &m, 2);
        s[v] = _mm512_add_epi32(_mm512_mullo_epi32(s[v], va), vc);
      }
    }
    for (int v = 0; v < 8; ++v) _mm512_store_si512(lanes + 16 * v, s[v]);
  }

  static SR_TARGET_AVX512 void Gen16(uint16_t* h, const uint16_t* carry,
                                     const uint16_t* thr, uint16_t mul,
                                     size_t iters, uint64_t* bits) {
    const __m512i vm = _mm512_set1_epi16(static_cast<short>(mul));
    __m512i s[4];
    for (int v = 0; v < 4; ++v) s[v] = _mm512_load_si512(h + 32 * v);
    auto* dst = reinterpret_cast<unsigned char*>(bits);
    for (size_t i = 0; i < iters; ++i, dst += 16, carry += 128, thr += 128) {
#pragma GCC unroll 4
      for (int v = 0; v < 4; ++v) {
        const uint32_t m = _mm512_cmplt_epu16_mask(s[v], _mm512_load_si512(thr + 32 * v));
        std::memcpy(dst + 4 * v, &m, 4);
        s[v] = _mm512_add_epi16(_mm512_mullo_epi16(s[v], vm),
                                _mm512_load_si512(carry + 32 * v));
      }
    }
    for (int v = 0; v < 4; ++v) _mm512_store_si512(h + 32 * v, s[v]);
  }
};

SR_TARGET_SSE uint32_t RowsSse(uint32_t seed, uint32_t t, uint64_t total,
                               int64_t n, double* out) {
  return RunRows<TSseKernels>(seed, t, total, n, out);
}

SR_TARGET_AVX2 uint32_t RowsAvx2(uint32_t seed, uint32_t t, uint64_t total,
                                 int64_t n, double* out) {
  return RunRows<TAvx2Kernels>(seed, t, total, n, out);
}

SR_TARGET_AVX512 uint32_t RowsAvx512(uint32_t seed, uint32_t t, uint64_t total,
                                     int64_t n, double* out) {
  return RunRows<TAvx512Kernels>(seed, t, total, n, out);
}
#endif  // SAMPLORA_X86_SIMD

// The reference: one draw at a time.
uint32_t RowsPlain(uint32_t seed, uint64_t threshold, int64_t n, int m,
                   double* out) {
  uint32_t s = seed;
  for (int j = 0; j < m; ++j) {
    int64_t count = 0;
    for (int64_t i = 0; i < n; ++i) {
      s = s * kMul + 1;
      count += s < threshold;
    }
    out[j] = static_cast<double>(count);
  }
  return s;
}

}  // namespace

bool SimdPathSupported(TSimdPath path) {
  switch (path) {
    case TSimdPath::Plain:
      return true;
    case TSimdPath::Sse:
      return HasPopcnt() && HasSse41();
    case TSimdPath::Avx2:
      return HasPopcnt() && HasAvx2();
    case TSimdPath::Avx512:
      return HasPopcnt() && HasAvx2() && HasAvx512();
  }
  return false;
}

TSimdPath BestSimdPath() {
  static const TSimdPath best = [] {
    for (TSimdPath p : {TSimdPath::Avx512, TSimdPath::Avx2, TSimdPath::Sse})
      if (SimdPathSupported(p)) return p;
    return TSimdPath::Plain;
  }();
  return best;
}

uint32_t CountBelowRows(uint32_t seed, uint64_t threshold, int64_t n, int m,
                        double* out) {
  return CountBelowRowsWith(BestSimdPath(), seed, threshold, n, m, out);
}

uint32_t CountBelowRowsWith(TSimdPath path, uint32_t seed, uint64_t threshold,
                            int64_t n, int m, double* out) {
  if (m <= 0) return seed;
  if (n <= 0) {
    std::fill(out, out + m, 0.0);
    return seed;
  }
  threshold = std::min(threshold, kTwo32);
  uint64_t total = 0;
  if (path == TSimdPath::Plain || !SimdPathSupported(path) ||
      __builtin_mul_overflow(static_cast<uint64_t>(n), static_cast<uint64_t>(m), &total))
    return RowsPlain(seed, threshold, n, m, out);
#if SAMPLORA_X86_SIMD
  if (threshold == 0 || threshold == kTwo32) {
    std::fill(out, out + m, threshold == 0 ? 0.0 : static_cast<double>(n));
    return RandSkip(seed, total);
  }
  const uint32_t t = static_cast<uint32_t>(threshold);
  switch (path) {
    case TSimdPath::Sse:
      return RowsSse(seed, t, total, n, out);
    case TSimdPath::Avx2:
      return RowsAvx2(seed, t, total, n, out);
    case TSimdPath::Avx512:
      return RowsAvx512(seed, t, total, n, out);
    case TSimdPath::Plain:
      break;
  }
#endif
  return RowsPlain(seed, threshold, n, m, out);
}
