#pragma once

#include <cassert>

// The x87 unit rounds long double arithmetic to the precision in its control
// word. Linux starts every thread at 64-bit significands; threads created by
// the Windows API start at 53 bits, where a third of the samples would change.
// Every thread that samples calls SetExtendedPrecision first.

// Sets the x87 precision control to 64-bit significands in the calling
// thread, keeping the rounding mode and the exception masks. A no-op off x86.
void SetExtendedPrecision();

// True when the calling thread's x87 unit rounds to 64-bit significands;
// always true off x86, where the formulas use the software type
// (platform/Extended.h), whose precision is fixed.
bool HasExtendedPrecision();

// In debug builds, aborts unless HasExtendedPrecision(); free otherwise.
inline void CheckExtendedPrecision() {
  assert(HasExtendedPrecision() && "x87 precision must be 64 bits: call SetExtendedPrecision");
}
