#include "prob/TRowSum.h"

#include <cstdint>
#include <cstring>

// Each step adds two doubles: v = s + x exactly equals h + e, h = the sum
// rounded once to double and e its rounding error (TwoSum). The long double
// step rounds v to 64 bits (unit q = ulp(h) 2^-11, within h's binade) and then
// to double. That gives h unless v rounded to 64 bits lands on the midpoint
// between h and its neighbour, which needs |e| >= ulp(h)/2 - q/2; and when v
// itself is that midpoint both round it to the even side. Steps with such an
// error, with h a power of two (the binade below has half the ulp), or with h
// zero, tiny, huge or not finite are left to the long double step. The serial
// chain is then one double addition per value; the test runs beside it.

namespace {

constexpr uint64_t kAbsMask = 0x7FFFFFFFFFFFFFFFu;
constexpr uint64_t kExpMask = 0x7FF0000000000000u;
constexpr uint64_t kMantMask = 0x000FFFFFFFFFFFFFu;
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
  return static_cast<double>(static_cast<long double>(s) + x);
}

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
    const bool doubtful = hb - kTinyBits > kHugeBits - kTinyBits || (hb & kMantMask) == 0 ||
                          FromBits(Bits(e) & kAbsMask) >= halfUlp * (1 - 0x1p-11);
    s = __builtin_expect(doubtful, 0) ? LongDoubleStep(s, x) : h;
  }
  return s;
}
