#pragma once

#include <cstdint>
#include <limits>

#include "platform/EArithError.h"

// Same seed, same data: every formula relies on x87 extended precision.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must have a 64-bit significand (x87 extended precision); "
              "on Windows build with MinGW-w64 or clang, not MSVC");

// Floating-point arithmetic that fails loudly. Formulas are evaluated in long
// double (a 64-bit significand on x86-64) and rounded to double when stored;
// an invalid operation, a division by zero (ln 0 included) or an overflow
// throws EArithError. Underflow and inexact results pass silently.

// a / b. Throws ZeroDivide for x / 0 with x != 0, InvalidOp for 0 / 0.
long double FDiv(long double a, long double b);

// Natural logarithm, rounded correctly (platform/ExactMath.h). Throws
// ZeroDivide for 0, InvalidOp below 0 or for NaN, Overflow for +inf.
long double FLn(long double x);

// Square root. Throws InvalidOp below 0.
long double FSqrt(long double x);

// e^x, rounded correctly (platform/ExactMath.h). Throws Overflow when the
// result exceeds the long double range or x is infinite, InvalidOp for NaN.
long double FExp(long double x);

// Throws InvalidOp for NaN x, Overflow for an infinite x.
[[noreturn]] void ThrowNonFinite(long double x);

// x rounded to double. Throws Overflow when x lies beyond the double range,
// InvalidOp when x is NaN. Inline: it runs once per stored observation.
inline double FStore(long double x) {
  const double d = static_cast<double>(x);
  if (!(d - d == 0)) ThrowNonFinite(x != x ? x : d);
  return d;
}

// x cut toward zero into a 64-bit integer. Throws InvalidOp outside the range.
int64_t FTrunc(long double x);

// x rounded to the nearest 64-bit integer, ties to the even neighbour.
// Throws InvalidOp outside the range.
int64_t FRound(long double x);

// floor(x) as a long double, exact.
long double FFloor(long double x);
