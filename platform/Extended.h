#pragma once

// TExtended: the type the formulas are evaluated in. Same seed, same data on
// every platform needs the x87 extended format at 64-bit precision: where long
// double is that format it is long double (x86 with GCC, Clang or MinGW-w64);
// elsewhere (wasm32, where long double has 113 bits; AArch64) it is the
// software type with the x87's exact behaviour. SAMPLORA_SOFT_EXTENDED asks
// for the software type on x86 too, to check it against the hardware's data.

#include <cstdint>
#include <limits>

#if defined(SAMPLORA_SOFT_EXTENDED) || __LDBL_MANT_DIG__ != 64 || !(defined(__x86_64__) || defined(__i386__))
#define SAMPLORA_EXTENDED_IS_SOFT 1
#include "platform/SoftExtended.h"
using TExtended = TSoftExtended;
#else
#define SAMPLORA_EXTENDED_IS_SOFT 0
using TExtended = long double;
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must have a 64-bit significand (x87 extended precision); "
              "on Windows build with MinGW-w64 or clang, not MSVC");
#endif

// |x|, exact (the sign bit cleared, as FABS).
inline TExtended ExtAbs(TExtended x) {
#if SAMPLORA_EXTENDED_IS_SOFT
  return TSoftExtended::FromBits(static_cast<uint16_t>(x.SignExponent() & 0x7FFF), x.Significand());
#else
  return __builtin_fabsl(x);
#endif
}

// The whole number below or equal to x, and above or equal, exact; NaN and
// infinities pass through.
inline TExtended ExtFloor(TExtended x) {
#if SAMPLORA_EXTENDED_IS_SOFT
  TSoftExtended::TFlags ignored;
  return x.Floor(ignored);
#else
  return __builtin_floorl(x);
#endif
}
inline TExtended ExtCeil(TExtended x) { return -ExtFloor(-x); }

// The square root rounded to nearest, unchecked: NaN below 0.
inline TExtended ExtSqrt(TExtended x) {
#if SAMPLORA_EXTENDED_IS_SOFT
  TSoftExtended::TFlags ignored;
  return TSoftExtended::Sqrt(x, ignored);
#else
  return __builtin_sqrtl(x);
#endif
}

// An extended constant inside a formula: 0.5_ext is the x87's value of 0.5L
// on every platform, taken at compile time.
#if SAMPLORA_EXTENDED_IS_SOFT
consteval TExtended operator""_ext(long double x) { return TExtended(x); }
#else
consteval long double operator""_ext(long double x) { return x; }
#endif
