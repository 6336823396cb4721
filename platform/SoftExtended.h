#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

// The x87 extended format (sign, 15-bit exponent biased by 16383, 64-bit
// significand with an explicit integer bit) and its arithmetic at 64-bit
// precision control, round to nearest even, every exception masked, computed
// with integers only. Results are bit for bit those of the x87 unit, NaN
// payloads included (of two NaN operands the quiet one wins, else the larger
// significand, else the positive one), so formulas give the same data where
// long double is not the x87 format (wasm32, AArch64).
//
// Exceptions: each operation has a form that takes a TFlags and sets in it the
// flags the x87 would raise (invalid IE, division by zero ZE, overflow OE);
// the flags are sticky, as in the x87 status word, so a caller clears them
// once, runs a formula and checks once. The operators drop the flags, as
// masked x87 arithmetic does. The checked functions at the end (FDiv, FSqrt,
// FStore, ...) throw EArithError under exactly the conditions FloatMath's
// long double versions do. Underflow and inexact raise nothing: results below
// the normal range are rounded on the subnormal grid, as the masked x87 does.
class TSoftExtended {
 public:
  // The exceptions the program acts on, as the x87 raises them.
  struct TFlags {
    bool invalid = false;       // IE: 0/0, inf-inf, 0*inf, inf/inf, sqrt of x<0, a signalling
                                // NaN or unsupported encoding as operand, integer out of range
    bool divideByZero = false;  // ZE: a finite nonzero number divided by zero
    bool overflow = false;      // OE: a rounded result beyond the largest finite number

    bool Any() const { return invalid || divideByZero || overflow; }
  };

  static constexpr int ExponentBias = 16383;

  // +0.
  constexpr TSoftExtended() = default;

  // The number with the given 80-bit pattern: signExponent holds the sign in
  // bit 15 and the biased exponent below it, significand the integer bit in
  // bit 63. Any pattern is kept; operations treat those the x87 rejects
  // (unnormals, pseudo-infinities, pseudo-NaNs) as invalid operands and
  // pseudo-denormals as the normal numbers they equal.
  static constexpr TSoftExtended FromBits(uint16_t signExponent, uint64_t significand) {
    TSoftExtended x;
    x.significand_ = significand;
    x.signExponent_ = signExponent;
    return x;
  }

  // x exactly, as long double holds a double: implicit, so that formulas
  // mixing the two read as they do with long double.
  TSoftExtended(double x) : TSoftExtended(FromDouble(x)) {}
  // x exactly; requires |x| < 2^64.
  template <std::integral I>
  TSoftExtended(I x) : TSoftExtended(FromInteger(x)) {}
  // A long double constant as the x87 holds it: the host's value rounded once
  // to 64 bits. Compile time only, so that no host long double arithmetic
  // reaches the data; a constant the host holds exactly half-way between two
  // 64-bit values (where its own rounding may have decided) does not compile.
  consteval TSoftExtended(long double x) : TSoftExtended(FromConstant(x)) {}

  // Rounded to the nearest double, as FST.
  explicit operator double() const { return ToDouble(); }
  // Cut toward zero, as a C cast; INT64_MIN outside int64.
  template <std::integral I>
  explicit operator I() const {
    TFlags ignored;
    return static_cast<I>(ToInt64(ignored));
  }

  TSoftExtended& operator+=(TSoftExtended b) { return *this = *this + b; }
  TSoftExtended& operator-=(TSoftExtended b) { return *this = *this - b; }
  TSoftExtended& operator*=(TSoftExtended b) { return *this = *this * b; }
  TSoftExtended& operator/=(TSoftExtended b) { return *this = *this / b; }

  // Sign in bit 15, biased exponent in bits 0..14.
  constexpr uint16_t SignExponent() const { return signExponent_; }
  // The 64-bit significand, integer bit in bit 63.
  constexpr uint64_t Significand() const { return significand_; }

  // x exactly, as FLD of a double. A signalling NaN is quieted and raises invalid.
  static TSoftExtended FromDouble(double x, TFlags& flags);
  static TSoftExtended FromDouble(double x);
  // x exactly, as FILD.
  static TSoftExtended FromInt64(int64_t x);
  static TSoftExtended FromUint64(uint64_t x);
  template <std::integral I>
  static TSoftExtended FromInteger(I x) {
    if constexpr (std::is_signed_v<I>) {
      return FromInt64(x);
    } else {
      return FromUint64(x);
    }
  }

  // Rounded to the nearest double, ties to even, as FST to a double: subnormal
  // or zero below the double range, infinity and overflow beyond it; a NaN
  // keeps its sign and top payload bits, a signalling one is quieted (invalid).
  double ToDouble(TFlags& flags) const;
  double ToDouble() const;
  // Cut toward zero, as a C cast. A NaN, an infinity or a value outside
  // [-2^63, 2^63) gives INT64_MIN (the x87's integer indefinite) and raises invalid.
  int64_t ToInt64(TFlags& flags) const;

  // a + b, a - b, a * b, a / b rounded to nearest even.
  static TSoftExtended Add(TSoftExtended a, TSoftExtended b, TFlags& flags);
  static TSoftExtended Sub(TSoftExtended a, TSoftExtended b, TFlags& flags);
  static TSoftExtended Mul(TSoftExtended a, TSoftExtended b, TFlags& flags);
  static TSoftExtended Div(TSoftExtended a, TSoftExtended b, TFlags& flags);
  // The square root rounded to nearest; sqrt(-0) is -0, below that invalid.
  static TSoftExtended Sqrt(TSoftExtended x, TFlags& flags);

  // The whole number below or equal, toward zero, nearest (ties to even), as
  // FRNDINT in each rounding mode; the sign of a zero result is x's.
  TSoftExtended Floor(TFlags& flags) const;
  TSoftExtended Trunc(TFlags& flags) const;
  TSoftExtended RoundEven(TFlags& flags) const;

  // x with its sign bit flipped, NaNs included; raises nothing (FCHS).
  constexpr TSoftExtended operator-() const {
    return FromBits(static_cast<uint16_t>(signExponent_ ^ SignMask), significand_);
  }

  // The four operations without flags, as masked x87 arithmetic.
  friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b);
  friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b);
  friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b);
  friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b);

  // IEEE comparisons: -0 == +0, a NaN is unordered (only != holds).
  // They raise nothing, whatever the operands.
  friend bool operator==(TSoftExtended a, TSoftExtended b);
  friend bool operator<(TSoftExtended a, TSoftExtended b);
  friend bool operator!=(TSoftExtended a, TSoftExtended b) { return !(a == b); }
  friend bool operator>(TSoftExtended a, TSoftExtended b) { return b < a; }
  friend bool operator<=(TSoftExtended a, TSoftExtended b) { return a < b || a == b; }
  friend bool operator>=(TSoftExtended a, TSoftExtended b) { return b < a || a == b; }

  // True for NaNs and for the encodings the x87 rejects: all compare unordered.
  bool IsNaN() const;
  // True for +inf and -inf.
  bool IsInf() const;
  // True for every number other than a NaN or an infinity.
  bool IsFinite() const { return !IsNaN() && !IsInf(); }
  // True when the sign bit is set, NaNs and zeros included.
  constexpr bool SignBit() const { return (signExponent_ & SignMask) != 0; }

 private:
  static constexpr uint16_t SignMask = 0x8000;

  // The finite long double x rounded once onto the x87 grid (64 bits, or the
  // subnormal grid), ties to even; the scaling
  // by powers of two is exact in any binary format.
  static consteval TSoftExtended FromConstant(long double x) {
    const bool negative = __builtin_copysignl(1.0L, x) < 0;  // -0.0L included
    long double a = negative ? -x : x;
    if (!(a <= std::numeric_limits<long double>::max())) throw "not a finite constant";
    if (a == 0) return FromBits(negative ? SignMask : 0, 0);
    int e = 0;  // a * 2^e is the value
    while (a >= 0x1p80L) a *= 0x1p-16L, e += 16;
    while (a >= 0x1p64L) a *= 0.5L, ++e;
    while (a < 0x1p47L) a *= 0x1p16L, e -= 16;
    while (a < 0x1p63L) a *= 2.0L, --e;
    int biased = e + 63 + ExponentBias;
    if (biased <= 0) {  // subnormal: the grid's unit is 2^-16445
      if (biased < -64) throw "a constant below the subnormal range";
      for (; biased < 0; ++biased) a *= 0.5L;  // exact: a stays far above the host's own subnormals
      a *= 0.5L;
    }
    uint64_t sig = static_cast<uint64_t>(a);
    const long double rest = a - static_cast<long double>(sig);
    if (rest == 0.5L) throw "a constant half-way between two 64-bit values";
    if (rest > 0.5L && ++sig == 0) sig = uint64_t{1} << 63, ++biased;
    if (biased == 0 && sig >> 63) biased = 1;  // a subnormal rounded up to the smallest normal
    if (biased >= 0x7FFF) throw "a constant beyond the range";
    return FromBits(static_cast<uint16_t>((negative ? SignMask : 0) | biased), sig);
  }

  // In the x87's order in memory: significand, then sign and exponent.
  uint64_t significand_ = 0;
  uint16_t signExponent_ = 0;
};

// Checked arithmetic on the software type, failing as FloatMath.h's does on
// long double (the same conditions, the same kinds of EArithError).

// a / b. Throws ZeroDivide for x / 0 with x != 0 and not NaN, InvalidOp for
// 0 / 0 or NaN / 0, InvalidOp for a NaN quotient, Overflow for an infinite one.
TSoftExtended FDiv(TSoftExtended a, TSoftExtended b);

// Square root. Throws InvalidOp below 0 or for NaN, Overflow for +inf.
TSoftExtended FSqrt(TSoftExtended x);

// x rounded to double. Throws Overflow when x lies beyond the double range,
// InvalidOp when x is NaN.
double FStore(TSoftExtended x);

// x cut toward zero into a 64-bit integer. Throws InvalidOp outside the range.
int64_t FTrunc(TSoftExtended x);

// x rounded to the nearest 64-bit integer, ties to even. Throws InvalidOp
// outside the range.
int64_t FRound(TSoftExtended x);

// floor(x), exact. Throws InvalidOp for NaN, Overflow for an infinity.
TSoftExtended FFloor(TSoftExtended x);

// The limits the formulas ask of their extended type.
template <>
struct std::numeric_limits<TSoftExtended> {
  static constexpr bool is_specialized = true;
  static constexpr int digits = 64;
  static constexpr TSoftExtended infinity() { return TSoftExtended::FromBits(0x7FFF, uint64_t{1} << 63); }
  static constexpr TSoftExtended quiet_NaN() { return TSoftExtended::FromBits(0x7FFF, uint64_t{3} << 62); }
  static constexpr TSoftExtended max() { return TSoftExtended::FromBits(0x7FFE, ~uint64_t{0}); }
};
