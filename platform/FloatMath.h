#pragma once

#include <cstdint>

#include "platform/EArithError.h"
#include "platform/Extended.h"

// Floating-point arithmetic that fails loudly. Formulas are evaluated in
// TExtended (the x87's 64-bit significand, see Extended.h) and rounded to
// double when stored; an invalid operation, a division by zero (ln 0
// included) or an overflow throws EArithError. Underflow and inexact results
// pass silently. The software type's FDiv, FSqrt, FStore, FTrunc, FRound and
// FFloor, with the same contracts, are in SoftExtended.h.

// Throws InvalidOp for NaN x, Overflow for an infinite x.
[[noreturn]] void ThrowNonFinite(TExtended x);

#if !SAMPLORA_EXTENDED_IS_SOFT
// a / b. Throws ZeroDivide for x / 0 with x != 0, InvalidOp for 0 / 0.
long double FDiv(long double a, long double b);

// Square root. Throws InvalidOp below 0.
long double FSqrt(long double x);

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
#endif

// Natural logarithm, rounded correctly (platform/ExactMath.h). Throws
// ZeroDivide for 0, InvalidOp below 0 or for NaN, Overflow for +inf.
TExtended FLn(TExtended x);

// e^x, rounded correctly (platform/ExactMath.h). Throws Overflow when the
// result exceeds the extended range or x is infinite, InvalidOp for NaN.
TExtended FExp(TExtended x);
