#include "platform/FloatMath.h"

#include <cmath>
#include <limits>

#include "platform/ExactMath.h"

namespace {

// Results of finite operands that come out infinite overflowed; NaN ones were
// invalid. r - r is 0 exactly for finite r, so the common case costs one compare.
TExtended Checked(TExtended r) {
  if (!(r - r == 0)) ThrowNonFinite(r);
  return r;
}

#if !SAMPLORA_EXTENDED_IS_SOFT
// 2^63 is exact in long double; the range of int64 is [-2^63, 2^63).
constexpr long double TwoPow63 = 9223372036854775808.0L;
#endif

}  // namespace

void ThrowNonFinite(TExtended x) {
  throw EArithError(x != x ? EArithError::TKind::InvalidOp : EArithError::TKind::Overflow);
}

#if !SAMPLORA_EXTENDED_IS_SOFT
long double FDiv(long double a, long double b) {
  if (b == 0) {
    throw EArithError(a == 0 || std::isnan(a) ? EArithError::TKind::InvalidOp
                                              : EArithError::TKind::ZeroDivide);
  }
  return Checked(a / b);
}

long double FSqrt(long double x) {
  if (!(x >= 0)) throw EArithError(EArithError::TKind::InvalidOp);
  return Checked(std::sqrt(x));
}

int64_t FTrunc(long double x) {
  const long double t = std::trunc(x);
  if (!(t >= -TwoPow63 && t < TwoPow63)) throw EArithError(EArithError::TKind::InvalidOp);
  return static_cast<int64_t>(t);
}

int64_t FRound(long double x) {
  const long double r = std::nearbyint(x);  // the default rounding mode: ties to even
  if (!(r >= -TwoPow63 && r < TwoPow63)) throw EArithError(EArithError::TKind::InvalidOp);
  return static_cast<int64_t>(r);
}

long double FFloor(long double x) { return std::floor(Checked(x)); }
#endif

TExtended FLn(TExtended x) {
  if (x == 0) throw EArithError(EArithError::TKind::ZeroDivide);
  if (!(x > 0)) throw EArithError(EArithError::TKind::InvalidOp);
  return Checked(ExactLn(x));
}

TExtended FExp(TExtended x) { return Checked(ExactExp(Checked(x))); }
