#pragma once

#include <cstdint>

#include "platform/CpuFeatures.h"

// Counting kernel behind the binomial and Bernoulli rows: runs the program's
// 32-bit LCG (state = state * 134775813 + 1 mod 2^32, U = state * 2^-32) and
// counts the draws with state < threshold, i.e. U < p for
// threshold = ceil(p * 2^32) clamped to [0, 2^32].

// The Bernoulli counts run plain on TSimdPath::Portable.

// True when this CPU (and OS) can run `path`. Plain and Portable are always
// supported; Sse needs SSE4.1 + POPCNT, Avx2 AVX2 + POPCNT, Avx512 those plus
// AVX-512F/BW/VL.
bool SimdPathSupported(TSimdPath path);

// The widest supported path, detected on the first call. Thread-safe.
TSimdPath BestSimdPath();

// Draws m observations of n Bernoulli trials each from the stream starting at
// `seed`: out[j] = number of successes (state < threshold) among draws
// j*n+1 .. j*n+n, as a double, for 0 <= j < m.
// threshold is in [0, 2^32] (larger values act as 2^32); n >= 0 (n == 0: every
// out[j] = 0 and no draws); m >= 0 (m == 0: nothing written).
// Returns the state after all m*n draws (exactly as m*n scalar steps would
// leave it). Uses BestSimdPath(). Thread-safe.
uint32_t CountBelowRows(uint32_t seed, uint64_t threshold, int64_t n, int m,
                        double* out);

// As CountBelowRows, on the given path. Requires SimdPathSupported(path); an
// unsupported path runs Plain instead.
uint32_t CountBelowRowsWith(TSimdPath path, uint32_t seed, uint64_t threshold,
                            int64_t n, int m, double* out);
