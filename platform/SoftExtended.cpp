#include "platform/SoftExtended.h"

#include <array>
#include <bit>
#include <utility>

#include "platform/BitCast.h"
#include "platform/EArithError.h"

namespace {

__extension__ typedef unsigned __int128 u128;  // the one type beyond ISO C++: GCC and Clang have it everywhere
using TFlags = TSoftExtended::TFlags;

constexpr int Bias = TSoftExtended::ExponentBias;
constexpr uint16_t ExponentMask = 0x7FFF;
constexpr uint16_t SignMask = 0x8000;
constexpr uint64_t IntegerBit = uint64_t{1} << 63;
constexpr uint64_t QuietBit = uint64_t{1} << 62;
// The x87's "real indefinite": the NaN every invalid operation without a NaN operand gives.
constexpr TSoftExtended DefaultNaN = TSoftExtended::FromBits(0xFFFF, 0xC000000000000000);

// A rounding target: significand bits, the weight of a subnormal's last bit,
// and the largest biased exponent of a finite number.
struct TFormat {
  int precision;
  int minUnitExp;
  int maxBiasedExp;
  int bias;
};
constexpr TFormat Extended{64, 1 - Bias - 63, 0x7FFE, Bias};
constexpr TFormat Double{53, -1074, 0x7FE, 1023};
constexpr uint64_t DoubleExponentBits = uint64_t{0x7FF} << 52;

enum class TClass { Zero, Finite, Infinite, QuietNaN, SignallingNaN, Unsupported };

// A finite nonzero operand is mant * 2^unitExp; mant need not be normalised
// (subnormals, pseudo-denormals).
struct TUnpacked {
  TClass cls;
  bool negative;
  int unitExp;
  uint64_t mant;
};

TUnpacked Unpack(TSoftExtended x) {
  const uint64_t sig = x.Significand();
  const int e = x.SignExponent() & ExponentMask;
  const bool negative = x.SignBit();
  if (e == 0) {
    // Subnormals and pseudo-denormals alike weigh their last bit 2^-16445.
    return {sig == 0 ? TClass::Zero : TClass::Finite, negative, Extended.minUnitExp, sig};
  }
  if (!(sig & IntegerBit)) return {TClass::Unsupported, negative, 0, sig};
  if (e == ExponentMask) {
    const TClass cls = (sig << 1) == 0 ? TClass::Infinite : (sig & QuietBit) ? TClass::QuietNaN : TClass::SignallingNaN;
    return {cls, negative, 0, sig};
  }
  return {TClass::Finite, negative, e - Bias - 63, sig};
}

bool IsNaNClass(TClass c) { return c == TClass::QuietNaN || c == TClass::SignallingNaN; }

int LeadingZeros(u128 x) {
  const auto hi = static_cast<uint64_t>(x >> 64);
  return hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<uint64_t>(x));
}

// x >> n with every bit shifted out ORed into the last bit, so that rounding
// still sees that something nonzero lay below.
u128 ShiftRightJam(u128 x, int n) {
  if (n <= 0) return x;
  if (n >= 128) return x != 0;
  return (x >> n) | ((x << (128 - n)) != 0);
}

// mant * 2^exp rounded to nearest even on the format's grid: sig < 2^precision,
// the result is sig * 2^unitExp, normal when sig has its top bit. mant != 0;
// a jammed last bit of mant must lie below the rounding position.
struct TRounded {
  uint64_t sig;
  int unitExp;
};

TRounded RoundToFormat(u128 mant, int exp, const TFormat& f) {
  const int lead = 127 - LeadingZeros(mant);
  int unitExp = exp + lead - (f.precision - 1);
  if (unitExp < f.minUnitExp) unitExp = f.minUnitExp;
  const int shift = unitExp - exp;
  if (shift <= 0) return {static_cast<uint64_t>(mant << -shift), unitExp};
  u128 kept;
  bool above;  // the dropped part exceeds half a unit
  bool half;   // it is exactly half
  if (shift > 128) {
    kept = 0;
    above = half = false;
  } else {
    const u128 dropped = shift == 128 ? mant : mant & ((u128{1} << shift) - 1);
    const u128 halfUnit = u128{1} << (shift - 1);
    kept = shift == 128 ? 0 : mant >> shift;
    above = dropped > halfUnit;
    half = dropped == halfUnit;
  }
  if (above || (half && (kept & 1))) ++kept;
  if (kept >> f.precision) {  // rounded up to the next power of two
    kept >>= 1;
    ++unitExp;
  }
  return {static_cast<uint64_t>(kept), unitExp};
}

// The biased exponent of a rounded normal number.
int BiasedExponent(const TRounded& r, const TFormat& f) { return r.unitExp + f.precision - 1 + f.bias; }

TSoftExtended Signed(bool negative, uint16_t exponent, uint64_t sig) {
  return TSoftExtended::FromBits(static_cast<uint16_t>((negative ? SignMask : 0) | exponent), sig);
}

TSoftExtended Infinity(bool negative) { return Signed(negative, ExponentMask, IntegerBit); }

// mant * 2^exp (mant may be 0) rounded into the extended format.
TSoftExtended Pack(bool negative, u128 mant, int exp, TFlags& flags) {
  if (mant == 0) return Signed(negative, 0, 0);
  const TRounded r = RoundToFormat(mant, exp, Extended);
  if (!(r.sig & IntegerBit)) return Signed(negative, 0, r.sig);  // subnormal or zero
  const int e = BiasedExponent(r, Extended);
  if (e > Extended.maxBiasedExp) {
    flags.overflow = true;
    return Infinity(negative);
  }
  return Signed(negative, static_cast<uint16_t>(e), r.sig);
}

TSoftExtended Quieted(TSoftExtended x) { return TSoftExtended::FromBits(x.SignExponent(), x.Significand() | QuietBit); }

// The NaN result of an operation with at least one NaN operand: a quiet NaN
// wins over a signalling one, else the larger significand, else the positive
// one; it is quieted. Any signalling operand raises invalid.
TSoftExtended PropagateNaN(TSoftExtended a, TClass ca, TSoftExtended b, TClass cb, TFlags& flags) {
  if (ca == TClass::SignallingNaN || cb == TClass::SignallingNaN) flags.invalid = true;
  if (!IsNaNClass(cb)) return Quieted(a);
  if (!IsNaNClass(ca)) return Quieted(b);
  if (ca != cb) return ca == TClass::QuietNaN ? a : b;
  if (a.Significand() != b.Significand()) {
    return Quieted(a.Significand() > b.Significand() ? a : b);
  }
  return Quieted(a.SignBit() ? b : a);
}

TSoftExtended Invalid(TFlags& flags) {
  flags.invalid = true;
  return DefaultNaN;
}

// Shared by Add and Sub once NaNs are handled; b carries the sign it is added with.
TSoftExtended AddNumbers(TUnpacked a, TUnpacked b, TFlags& flags) {
  if (a.cls == TClass::Infinite || b.cls == TClass::Infinite) {
    if (a.cls == TClass::Infinite && b.cls == TClass::Infinite && a.negative != b.negative) {
      return Invalid(flags);
    }
    return Infinity(a.cls == TClass::Infinite ? a.negative : b.negative);
  }
  if (a.cls == TClass::Zero && b.cls == TClass::Zero) {
    return Signed(a.negative && b.negative, 0, 0);
  }
  if (a.cls == TClass::Zero) return Pack(b.negative, b.mant, b.unitExp, flags);
  if (b.cls == TClass::Zero) return Pack(a.negative, a.mant, a.unitExp, flags);
  // a gets the larger magnitude. A larger unitExp means a normal number, whose
  // magnitude exceeds anything of a smaller unitExp.
  if (a.unitExp < b.unitExp || (a.unitExp == b.unitExp && a.mant < b.mant)) std::swap(a, b);
  // 62 spare bits below the significands: alignment up to 62 places is exact,
  // beyond that b lies far below the rounding position and a jammed bit serves.
  constexpr int Spare = 62;
  const u128 ma = u128{a.mant} << Spare;
  const u128 mb = ShiftRightJam(u128{b.mant} << Spare, a.unitExp - b.unitExp);
  if (a.negative == b.negative) return Pack(a.negative, ma + mb, a.unitExp - Spare, flags);
  const u128 diff = ma - mb;
  if (diff == 0) return Signed(false, 0, 0);  // x - x is +0 when rounding to nearest
  return Pack(a.negative, diff, a.unitExp - Spare, flags);
}

// Shifts a finite nonzero operand's significand up to bit 63.
void Normalise(TUnpacked& x) {
  const int z = std::countl_zero(x.mant);
  x.mant <<= z;
  x.unitExp -= z;
}

// floor(sqrt(n)) bit by bit: slow, for the table below.
constexpr u128 BitwiseSqrt(u128 n) {
  u128 root = 0;
  for (u128 bit = u128{1} << 126; bit != 0; bit >>= 2) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return root;
}

// For a 64-bit t >= 2^62 by its top byte i: ceil(sqrt((i + 1) * 2^56)), a
// start above sqrt(t) within a factor 1 + 2^-7.
constexpr auto RootStarts = [] {
  std::array<uint64_t, 192> starts{};
  for (int i = 64; i < 256; ++i) {
    const u128 n = u128(i + 1) << 56;
    const u128 root = BitwiseSqrt(n);
    starts[i - 64] = static_cast<uint64_t>(root * root == n ? root : root + 1);
  }
  return starts;
}();

// floor(sqrt(n)) and n - floor(sqrt(n))^2 for n in [2^126, 2^128). Newton's
// steps x -> (x + n / x) / 2 in integers never fall below floor(sqrt(n)):
// two on the top 64 bits from the table, one on n, then the few units above
// the root are taken off by checking squares.
std::pair<uint64_t, u128> IntegerSqrt(u128 n) {
  const auto top = static_cast<uint64_t>(n >> 64);  // in [2^62, 2^64)
  uint64_t y = RootStarts[(top >> 56) - 64];
  y = (y + top / y) / 2;
  y = (y + top / y) / 2;
  while (u128{y} * y > top) --y;
  // (y + 1) * 2^32 lies above sqrt(n) by at most 2^-31 of it; one step leaves
  // at most 2 units more than the root.
  const uint64_t x = y + 1 == uint64_t{1} << 32 ? ~uint64_t{0} : (y + 1) << 32;
  const u128 next = (u128{x} + n / x) / 2;
  uint64_t root = next > ~uint64_t{0} ? ~uint64_t{0} : static_cast<uint64_t>(next);
  while (u128{root} * root > n) --root;
  return {root, n - u128{root} * root};
}

enum class TWhole { Floor, Trunc, Nearest };

TSoftExtended RoundToWhole(TSoftExtended x, TWhole mode, TFlags& flags) {
  const TUnpacked u = Unpack(x);
  switch (u.cls) {
    case TClass::Unsupported:
      return Invalid(flags);
    case TClass::QuietNaN:
    case TClass::SignallingNaN:
      return PropagateNaN(x, u.cls, x, u.cls, flags);
    case TClass::Zero:
    case TClass::Infinite:
      return x;
    case TClass::Finite:
      break;
  }
  if (u.unitExp >= 0) return x;  // whole already
  // Shifts beyond 127 change nothing: the fraction stays below one half.
  const int shift = -u.unitExp < 127 ? -u.unitExp : 127;
  const u128 whole = u128{u.mant} >> shift;
  const u128 fraction = u128{u.mant} & ((u128{1} << shift) - 1);
  const u128 half = u128{1} << (shift - 1);
  bool up = false;
  if (fraction != 0) {
    switch (mode) {
      case TWhole::Floor:
        up = u.negative;
        break;
      case TWhole::Trunc:
        break;
      case TWhole::Nearest:
        up = fraction > half || (fraction == half && (whole & 1));
        break;
    }
  }
  return Pack(u.negative, whole + up, 0, flags);
}

[[noreturn]] void Throw(EArithError::TKind kind) { throw EArithError(kind); }

// Results that are not finite fail: a NaN was invalid, an infinity overflowed.
TSoftExtended Checked(TSoftExtended r) {
  if (r.IsNaN()) Throw(EArithError::TKind::InvalidOp);
  if (r.IsInf()) Throw(EArithError::TKind::Overflow);
  return r;
}

// 2^63, the first value beyond int64.
constexpr TSoftExtended TwoPow63 = TSoftExtended::FromBits(Bias + 63, IntegerBit);

bool InInt64Range(TSoftExtended whole) { return whole >= -TwoPow63 && whole < TwoPow63; }

// The magnitude as one integer that orders finite numbers and infinities;
// pseudo-denormals take the exponent 1 they stand for.
u128 MagnitudeKey(TSoftExtended x) {
  int e = x.SignExponent() & ExponentMask;
  if (e == 0 && (x.Significand() & IntegerBit)) e = 1;
  return (u128{static_cast<uint64_t>(e)} << 64) | x.Significand();
}

}  // namespace

TSoftExtended TSoftExtended::FromDoubleGeneral(double x, TFlags& flags) {
  const auto bits = BitCast<uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const int e = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (e == 0x7FF) {
    if (fraction == 0) return Infinity(negative);
    const TSoftExtended nan = Signed(negative, ExponentMask, IntegerBit | (fraction << 11));
    if (!(nan.Significand() & QuietBit)) flags.invalid = true;
    return Quieted(nan);
  }
  if (e == 0) return Pack(negative, fraction, Double.minUnitExp, flags);
  return Signed(negative, static_cast<uint16_t>(e - Double.bias + Bias), (IntegerBit | (fraction << 11)));
}

double TSoftExtended::ToDoubleGeneral(TFlags& flags) const {
  const TUnpacked u = Unpack(*this);
  const uint64_t sign = u.negative ? uint64_t{1} << 63 : 0;
  constexpr uint64_t FractionMask = (uint64_t{1} << 52) - 1;
  switch (u.cls) {
    case TClass::Unsupported:
      flags.invalid = true;
      return BitCast<double>(uint64_t{0xFFF8000000000000});  // the double real indefinite
    case TClass::SignallingNaN:
      flags.invalid = true;
      [[fallthrough]];
    case TClass::QuietNaN:
      return BitCast<double>(sign | DoubleExponentBits | (((u.mant | QuietBit) >> 11) & FractionMask));
    case TClass::Infinite:
      return BitCast<double>(sign | DoubleExponentBits);
    case TClass::Zero:
      return BitCast<double>(sign);
    case TClass::Finite:
      break;
  }
  const TRounded r = RoundToFormat(u.mant, u.unitExp, Double);
  if (!(r.sig >> 52)) return BitCast<double>(sign | r.sig);  // subnormal or zero
  const int e = BiasedExponent(r, Double);
  if (e > Double.maxBiasedExp) {
    flags.overflow = true;
    return BitCast<double>(sign | DoubleExponentBits);
  }
  return BitCast<double>(sign | (static_cast<uint64_t>(e) << 52) | (r.sig & FractionMask));
}

int64_t TSoftExtended::ToInt64(TFlags& flags) const {
  const TUnpacked u = Unpack(*this);
  if (u.cls == TClass::Zero) return 0;
  if (u.cls == TClass::Finite) {
    if (u.unitExp < 0) {
      const uint64_t magnitude = u.unitExp <= -64 ? 0 : u.mant >> -u.unitExp;
      if (magnitude < IntegerBit) {
        return u.negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
      }
    }
    if (u.negative && u.unitExp == 0 && u.mant == IntegerBit) return INT64_MIN;
  }
  flags.invalid = true;
  return INT64_MIN;
}

TSoftExtended TSoftExtended::AddGeneral(TSoftExtended a, TSoftExtended b, TFlags& flags) {
  const TUnpacked ua = Unpack(a);
  const TUnpacked ub = Unpack(b);
  if (ua.cls == TClass::Unsupported || ub.cls == TClass::Unsupported) return Invalid(flags);
  if (IsNaNClass(ua.cls) || IsNaNClass(ub.cls)) return PropagateNaN(a, ua.cls, b, ub.cls, flags);
  return AddNumbers(ua, ub, flags);
}

TSoftExtended TSoftExtended::SubGeneral(TSoftExtended a, TSoftExtended b, TFlags& flags) {
  const TUnpacked ua = Unpack(a);
  TUnpacked ub = Unpack(b);
  if (ua.cls == TClass::Unsupported || ub.cls == TClass::Unsupported) return Invalid(flags);
  // A NaN b comes through with its own sign: only numbers are negated.
  if (IsNaNClass(ua.cls) || IsNaNClass(ub.cls)) return PropagateNaN(a, ua.cls, b, ub.cls, flags);
  ub.negative = !ub.negative;
  return AddNumbers(ua, ub, flags);
}

TSoftExtended TSoftExtended::MulGeneral(TSoftExtended a, TSoftExtended b, TFlags& flags) {
  const TUnpacked ua = Unpack(a);
  const TUnpacked ub = Unpack(b);
  if (ua.cls == TClass::Unsupported || ub.cls == TClass::Unsupported) return Invalid(flags);
  if (IsNaNClass(ua.cls) || IsNaNClass(ub.cls)) return PropagateNaN(a, ua.cls, b, ub.cls, flags);
  const bool negative = ua.negative != ub.negative;
  if (ua.cls == TClass::Infinite || ub.cls == TClass::Infinite) {
    if (ua.cls == TClass::Zero || ub.cls == TClass::Zero) return Invalid(flags);
    return Infinity(negative);
  }
  if (ua.cls == TClass::Zero || ub.cls == TClass::Zero) return Signed(negative, 0, 0);
  return Pack(negative, u128{ua.mant} * ub.mant, ua.unitExp + ub.unitExp, flags);
}

TSoftExtended TSoftExtended::DivGeneral(TSoftExtended a, TSoftExtended b, TFlags& flags) {
  TUnpacked ua = Unpack(a);
  TUnpacked ub = Unpack(b);
  if (ua.cls == TClass::Unsupported || ub.cls == TClass::Unsupported) return Invalid(flags);
  if (IsNaNClass(ua.cls) || IsNaNClass(ub.cls)) return PropagateNaN(a, ua.cls, b, ub.cls, flags);
  const bool negative = ua.negative != ub.negative;
  if (ua.cls == TClass::Infinite) {
    return ub.cls == TClass::Infinite ? Invalid(flags) : Infinity(negative);
  }
  if (ub.cls == TClass::Infinite) return Signed(negative, 0, 0);
  if (ub.cls == TClass::Zero) {
    if (ua.cls == TClass::Zero) return Invalid(flags);
    flags.divideByZero = true;
    return Infinity(negative);
  }
  if (ua.cls == TClass::Zero) return Signed(negative, 0, 0);
  Normalise(ua);
  Normalise(ub);
  // 64 or 65 quotient bits from one division and one more from the
  // remainder: with the rest jammed below, enough to round 64 bits.
  const u128 numerator = u128{ua.mant} << 64;
  u128 q = numerator / ub.mant;
  u128 r = numerator % ub.mant;
  r <<= 1;
  q <<= 1;
  if (r >= ub.mant) {
    r -= ub.mant;
    q |= 1;
  }
  q = (q << 1) | (r != 0);
  return Pack(negative, q, ua.unitExp - ub.unitExp - 64 - 2, flags);
}

TSoftExtended TSoftExtended::SqrtGeneral(TSoftExtended x, TFlags& flags) {
  TUnpacked u = Unpack(x);
  switch (u.cls) {
    case TClass::Unsupported:
      return Invalid(flags);
    case TClass::QuietNaN:
    case TClass::SignallingNaN:
      return PropagateNaN(x, u.cls, x, u.cls, flags);
    case TClass::Zero:
      return x;
    case TClass::Infinite:
    case TClass::Finite:
      if (u.negative) return Invalid(flags);
      if (u.cls == TClass::Infinite) return x;
      break;
  }
  Normalise(u);
  // n = mant * 2^63 or 2^64, whichever leaves an even exponent: n lies in
  // [2^126, 2^128) and its root has 64 bits.
  const int extra = (u.unitExp & 1) != 0 ? 63 : 64;
  const auto [root, rest] = IntegerSqrt(u128{u.mant} << extra);
  // The next bit is 1 exactly when rest > root; a root of 65 bits is never a
  // midpoint, so that bit alone decides, and never carries out of 64 bits.
  const uint64_t sig = root + (rest > root ? 1 : 0);
  return Pack(false, sig, (u.unitExp - extra) / 2, flags);
}

TSoftExtended TSoftExtended::Floor(TFlags& flags) const { return RoundToWhole(*this, TWhole::Floor, flags); }
TSoftExtended TSoftExtended::Trunc(TFlags& flags) const { return RoundToWhole(*this, TWhole::Trunc, flags); }
TSoftExtended TSoftExtended::RoundEven(TFlags& flags) const { return RoundToWhole(*this, TWhole::Nearest, flags); }

bool TSoftExtended::EqualGeneral(TSoftExtended a, TSoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return false;
  const u128 ka = MagnitudeKey(a);
  const u128 kb = MagnitudeKey(b);
  return ka == kb && (ka == 0 || a.SignBit() == b.SignBit());
}

bool TSoftExtended::LessGeneral(TSoftExtended a, TSoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return false;
  const u128 ka = MagnitudeKey(a);
  const u128 kb = MagnitudeKey(b);
  if (ka == 0 && kb == 0) return false;  // -0 == +0
  if (a.SignBit() != b.SignBit()) return a.SignBit();
  return a.SignBit() ? kb < ka : ka < kb;
}

uint64_t TSoftExtended::RootStart(uint64_t t) { return RootStarts[(t >> 56) - 64]; }

void SoftExtendedFailure::NotFinite(TSoftExtended r) {
  Throw(r.IsNaN() ? EArithError::TKind::InvalidOp : EArithError::TKind::Overflow);
}

void SoftExtendedFailure::DivisionByZero(TSoftExtended a) {
  Throw(a == TSoftExtended() || a.IsNaN() ? EArithError::TKind::InvalidOp : EArithError::TKind::ZeroDivide);
}

void SoftExtendedFailure::InvalidOperand() { Throw(EArithError::TKind::InvalidOp); }

int64_t FTrunc(TSoftExtended x) {
  TSoftExtended::TFlags flags;
  const TSoftExtended t = x.Trunc(flags);
  if (!InInt64Range(t)) Throw(EArithError::TKind::InvalidOp);
  return t.ToInt64(flags);
}

int64_t FRound(TSoftExtended x) {
  TSoftExtended::TFlags flags;
  const TSoftExtended r = x.RoundEven(flags);
  if (!InInt64Range(r)) Throw(EArithError::TKind::InvalidOp);
  return r.ToInt64(flags);
}

TSoftExtended FFloor(TSoftExtended x) {
  TSoftExtended::TFlags ignored;
  return Checked(x).Floor(ignored);
}
