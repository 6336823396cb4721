#pragma once

#include "platform/Extended.h"

// Natural logarithm and exponential of TExtended (the x87 format), rounded to nearest on the
// 64-bit significand, computed from IEEE 754 basic operations only (+, -, *,
// conversions, comparisons), so that every compiler, runtime and platform
// gives the same bits. Requires the x87 unit at 64-bit precision (the default
// on Linux; see FpuPrecision.h for threads that may start at 53 bits).

// ln x rounded to nearest. x = 0 gives -inf, x < 0 or NaN gives NaN, +inf
// gives +inf. Subnormal x are handled.
TExtended ExactLn(TExtended x);

// e^x rounded to nearest: +inf when the result overflows, a subnormal or 0
// when it underflows (rounded to nearest on the subnormal grid), NaN for NaN.
TExtended ExactExp(TExtended x);
