#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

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
  static TSoftExtended FromDouble(double x, TFlags& flags) {
    TSoftExtended r;
    return FastFromDouble(x, r) ? r : FromDoubleGeneral(x, flags);
  }
  static TSoftExtended FromDouble(double x) {
    TFlags ignored;
    return FromDouble(x, ignored);
  }
  // x exactly, as FILD.
  static TSoftExtended FromInt64(int64_t x) {
    const uint64_t magnitude = x < 0 ? uint64_t{0} - static_cast<uint64_t>(x) : static_cast<uint64_t>(x);
    const TSoftExtended m = FromUint64(magnitude);
    return x < 0 ? -m : m;
  }
  static constexpr TSoftExtended FromUint64(uint64_t x) {
    if (x == 0) return TSoftExtended();
    const int z = __builtin_clzll(x);
    return FromBits(static_cast<uint16_t>(ExponentBias + 63 - z), x << z);
  }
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
  double ToDouble(TFlags& flags) const {
    double r;
    return FastToDouble(r) ? r : ToDoubleGeneral(flags);
  }
  double ToDouble() const {
    TFlags ignored;
    return ToDouble(ignored);
  }
  // Cut toward zero, as a C cast. A NaN, an infinity or a value outside
  // [-2^63, 2^63) gives INT64_MIN (the x87's integer indefinite) and raises invalid.
  int64_t ToInt64(TFlags& flags) const;

  // a + b, a - b, a * b, a / b rounded to nearest even.
  [[gnu::always_inline]] static TSoftExtended Add(TSoftExtended a, TSoftExtended b, TFlags& flags) {
    TSoftExtended r;
    return FastAdd(a, b.signExponent_, b, r) ? r : AddGeneral(a, b, flags);
  }
  [[gnu::always_inline]] static TSoftExtended Sub(TSoftExtended a, TSoftExtended b, TFlags& flags) {
    TSoftExtended r;
    return FastAdd(a, static_cast<uint16_t>(b.signExponent_ ^ SignMask), b, r) ? r : SubGeneral(a, b, flags);
  }
  [[gnu::always_inline]] static TSoftExtended Mul(TSoftExtended a, TSoftExtended b, TFlags& flags) {
    TSoftExtended r;
    return FastMul(a, b, r) ? r : MulGeneral(a, b, flags);
  }
  [[gnu::always_inline]] static TSoftExtended Div(TSoftExtended a, TSoftExtended b, TFlags& flags) {
    TSoftExtended r;
    return FastDiv(a, b, r) ? r : DivGeneral(a, b, flags);
  }
  // The square root rounded to nearest; sqrt(-0) is -0, below that invalid.
  static TSoftExtended Sqrt(TSoftExtended x, TFlags& flags) {
    TSoftExtended r;
    return FastSqrt(x, r) ? r : SqrtGeneral(x, flags);
  }

  // The general code every operation above falls back to: any operands, the
  // reference their inline fast paths agree with bit for bit (public for the
  // tests that check that agreement where no x87 can).
  static TSoftExtended FromDoubleGeneral(double x, TFlags& flags);
  double ToDoubleGeneral(TFlags& flags) const;
  static TSoftExtended AddGeneral(TSoftExtended a, TSoftExtended b, TFlags& flags);
  static TSoftExtended SubGeneral(TSoftExtended a, TSoftExtended b, TFlags& flags);
  static TSoftExtended MulGeneral(TSoftExtended a, TSoftExtended b, TFlags& flags);
  static TSoftExtended DivGeneral(TSoftExtended a, TSoftExtended b, TFlags& flags);
  static TSoftExtended SqrtGeneral(TSoftExtended x, TFlags& flags);
  static bool EqualGeneral(TSoftExtended a, TSoftExtended b);
  static bool LessGeneral(TSoftExtended a, TSoftExtended b);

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
  [[gnu::always_inline]] friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b) {
    TFlags ignored;
    return Add(a, b, ignored);
  }
  [[gnu::always_inline]] friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b) {
    TFlags ignored;
    return Sub(a, b, ignored);
  }
  [[gnu::always_inline]] friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b) {
    TFlags ignored;
    return Mul(a, b, ignored);
  }
  [[gnu::always_inline]] friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b) {
    TFlags ignored;
    return Div(a, b, ignored);
  }

  // IEEE comparisons: -0 == +0, a NaN is unordered (only != holds).
  // They raise nothing, whatever the operands.
  friend bool operator==(TSoftExtended a, TSoftExtended b) {
    if (a.IsNormalOrZero() && b.IsNormalOrZero()) {
      // Normal numbers and zeros have one encoding each, but for the zero's sign.
      return (a.significand_ == b.significand_ && a.signExponent_ == b.signExponent_) ||
             (a.significand_ == 0 && b.significand_ == 0);
    }
    return EqualGeneral(a, b);
  }
  friend bool operator<(TSoftExtended a, TSoftExtended b) {
    if (a.IsNormalOrZero() && b.IsNormalOrZero()) {
      // (exponent, significand) orders magnitudes, zeros at (0, 0).
      const bool an = a.SignBit();
      if (an != b.SignBit()) return an && (a.significand_ | b.significand_) != 0;
      const unsigned ea = a.signExponent_ & ExponentMask, eb = b.signExponent_ & ExponentMask;
      const bool smaller = ea != eb ? ea < eb : a.significand_ < b.significand_;
      const bool larger = ea != eb ? ea > eb : a.significand_ > b.significand_;
      return an ? larger : smaller;
    }
    return LessGeneral(a, b);
  }
  friend bool operator!=(TSoftExtended a, TSoftExtended b) { return !(a == b); }
  friend bool operator>(TSoftExtended a, TSoftExtended b) { return b < a; }
  friend bool operator<=(TSoftExtended a, TSoftExtended b) { return a < b || a == b; }
  friend bool operator>=(TSoftExtended a, TSoftExtended b) { return b < a || a == b; }

  // True for NaNs and for the encodings the x87 rejects: all compare unordered.
  bool IsNaN() const {
    const unsigned e = signExponent_ & ExponentMask;
    return (e != 0 && !(significand_ & IntegerBit)) || (e == ExponentMask && (significand_ << 1) != 0);
  }
  // True for +inf and -inf.
  bool IsInf() const { return (signExponent_ & ExponentMask) == ExponentMask && significand_ == IntegerBit; }
  // True for every number other than a NaN or an infinity.
  bool IsFinite() const { return !IsNaN() && !IsInf(); }
  // True when the sign bit is set, NaNs and zeros included.
  constexpr bool SignBit() const { return (signExponent_ & SignMask) != 0; }

 private:
  static constexpr uint16_t SignMask = 0x8000;
  static constexpr uint16_t ExponentMask = 0x7FFF;
  static constexpr uint64_t IntegerBit = uint64_t{1} << 63;

  // The inline fast paths. Each handles the common case, normal finite
  // operands (and zeros where that is cheap) with a normal result, and
  // returns false for anything else: subnormals, infinities, NaNs, the
  // encodings the x87 rejects, results that would underflow or overflow.
  // Those go to the general code, which also raises the flags; the fast
  // cases raise none. Only 64-bit integer operations, but for the 64x64-bit
  // products, so that wasm32 (128-bit arithmetic emulated) runs them fast too.

  // The biased exponent, sign dropped.
  constexpr unsigned Exponent() const { return signExponent_ & ExponentMask; }
  // Biased exponent 1..0x7FFE and the integer bit set.
  constexpr bool IsNormal() const { return Exponent() - 1u < 0x7FFEu && (significand_ & IntegerBit) != 0; }
  constexpr bool IsZero() const { return Exponent() == 0 && significand_ == 0; }
  constexpr bool IsNormalOrZero() const { return IsNormal() || IsZero(); }

  static constexpr TSoftExtended Make(bool negative, unsigned exponent, uint64_t significand) {
    return FromBits(static_cast<uint16_t>((negative ? SignMask : 0) | exponent), significand);
  }

  // hi * 2^64 + lo = a * b.
  static void MulWide(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
    __extension__ typedef unsigned __int128 TWide;
    const TWide p = static_cast<TWide>(a) * b;
    hi = static_cast<uint64_t>(p >> 64);
    lo = static_cast<uint64_t>(p);
#else
    // Four 32x32-bit products; wasm32 would call a full 128x128 multiply.
    const uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);  // < 3 * 2^32
    lo = (mid << 32) | (p00 & 0xFFFFFFFF);
    hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
  }

  // The 64-bit quotient and the remainder of (hi * 2^64 + lo) / d, for
  // d >= 2^63 and hi < d: schoolbook division in two 32-bit digits, each
  // estimated from d's top 32 bits, which with d normalised is at most two
  // too large (Knuth's algorithm D), then corrected with the exact partial
  // remainder. Only 64-bit divisions, native on every target.
  static uint64_t Div128By64(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& rem) {
    constexpr uint64_t Base = uint64_t{1} << 32;
    const uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFF;
    const uint64_t l1 = lo >> 32, l0 = lo & 0xFFFFFFFF;
    // First digit: of (hi * 2^32 + l1) / d, below 2^32 as hi < d.
    uint64_t q1 = hi / d1;
    uint64_t r = hi - q1 * d1;
    while (q1 >= Base || q1 * d0 > ((r << 32) | l1)) {
      --q1;
      r += d1;
      if (r >= Base) break;
    }
    const uint64_t u = (hi << 32) + l1 - q1 * d;  // the partial remainder, below d: exact modulo 2^64
    // Second digit, the same way.
    uint64_t q0 = u / d1;
    r = u - q0 * d1;
    while (q0 >= Base || q0 * d0 > ((r << 32) | l0)) {
      --q0;
      r += d1;
      if (r >= Base) break;
    }
    rem = (u << 32) + l0 - q0 * d;
    return (q1 << 32) | q0;
  }

  // a + b with b's sign taken from bSignExponent (flipped for a - b).
  [[gnu::always_inline]] static bool FastAdd(TSoftExtended a, uint16_t bSignExponent, TSoftExtended b, TSoftExtended& result) {
    if (!a.IsNormalOrZero() || !b.IsNormalOrZero()) return false;
    bool an = a.SignBit(), bn = (bSignExponent & SignMask) != 0;
    unsigned ea = a.Exponent(), eb = b.Exponent();
    uint64_t ma = a.significand_, mb = b.significand_;
    if (mb == 0) {
      // x + 0 is x, -0 + -0 is -0, any other sum of zeros +0.
      result = ma == 0 ? Make(an && bn, 0, 0) : a;
      return true;
    }
    if (ma == 0) {
      result = Make(bn, eb, mb);
      return true;
    }
    // a gets the larger magnitude.
    if (ea < eb || (ea == eb && ma < mb)) {
      std::swap(an, bn);
      std::swap(ea, eb);
      std::swap(ma, mb);
    }
    const unsigned d = ea - eb;
    // b aligned to a's last bit: whole part bh, fraction bl below it; beyond
    // 64 bits of fraction only whether anything is left matters, ORed into
    // bl's last bit, far below the rounding position.
    uint64_t bh, bl;
    if (d == 0) {
      bh = mb, bl = 0;
    } else if (d < 64) {
      bh = mb >> d, bl = mb << (64 - d);
    } else if (d == 64) {
      bh = 0, bl = mb;
    } else if (d < 128) {
      bh = 0, bl = (mb >> (d - 64)) | ((mb << (128 - d)) != 0);
    } else {
      bh = 0, bl = 1;
    }
    uint64_t sig, frac;
    unsigned e = ea;
    if (an == bn) {
      sig = ma + bh;
      frac = bl;
      if (sig < ma) {  // carried into a 65th bit: one place down
        frac = (sig << 63) | (frac >> 1) | (frac & 1);
        sig = (sig >> 1) | IntegerBit;
        ++e;
      }
    } else {
      frac = uint64_t{0} - bl;
      sig = ma - bh - (bl != 0);
      if (!(sig & IntegerBit)) {
        if (sig == 0) {
          if (frac != 0) return false;  // ma - mb / 2 = 1/2 unit: rare
          result = TSoftExtended();     // x - x is +0 when rounding to nearest
          return true;
        }
        // Cancellation: up to 63 places for d <= 1, where the fraction is
        // exact and at most one bit; one place at most otherwise.
        const int z = __builtin_clzll(sig);
        if (static_cast<int>(e) - z < 1) return false;  // subnormal
        sig = (sig << z) | (frac >> (64 - z));
        frac <<= z;
        e -= z;
      }
    }
    if (frac > IntegerBit || (frac == IntegerBit && (sig & 1))) {
      if (++sig == 0) sig = IntegerBit, ++e;
    }
    if (e > 0x7FFE) return false;  // overflow
    result = Make(an, e, sig);
    return true;
  }

  [[gnu::always_inline]] static bool FastMul(TSoftExtended a, TSoftExtended b, TSoftExtended& result) {
    const bool negative = a.SignBit() != b.SignBit();
    if (!a.IsNormal() || !b.IsNormal()) {
      if ((a.IsZero() && b.IsNormalOrZero()) || (b.IsZero() && a.IsNormal())) {
        result = Make(negative, 0, 0);
        return true;
      }
      return false;
    }
    uint64_t hi, lo;
    MulWide(a.significand_, b.significand_, hi, lo);
    // The product lies in [2^126, 2^128): normalise to 64 bits over 64 of fraction.
    int e = static_cast<int>(a.Exponent() + b.Exponent()) - ExponentBias + 1;
    if (!(hi & IntegerBit)) {
      hi = (hi << 1) | (lo >> 63);
      lo <<= 1;
      --e;
    }
    if (e < 1) return false;  // subnormal or below: rounded elsewhere
    if (lo > IntegerBit || (lo == IntegerBit && (hi & 1))) {
      if (++hi == 0) hi = IntegerBit, ++e;
    }
    if (e > 0x7FFE) return false;  // overflow
    result = Make(negative, static_cast<unsigned>(e), hi);
    return true;
  }

  [[gnu::always_inline]] static bool FastDiv(TSoftExtended a, TSoftExtended b, TSoftExtended& result) {
    if (!b.IsNormal()) return false;
    const bool negative = a.SignBit() != b.SignBit();
    if (!a.IsNormal()) {
      if (!a.IsZero()) return false;
      result = Make(negative, 0, 0);
      return true;
    }
    const uint64_t ma = a.significand_, mb = b.significand_;
    int e = static_cast<int>(a.Exponent()) - static_cast<int>(b.Exponent()) + ExponentBias;
    // A 64-bit quotient with its top bit set: ma * 2^63 / mb when ma >= mb,
    // else ma * 2^64 / mb; the remainder against mb / 2 decides the rounding.
    uint64_t rem, q;
    if (ma >= mb) {
      q = Div128By64(ma >> 1, ma << 63, mb, rem);
    } else {
      q = Div128By64(ma, 0, mb, rem);
      --e;
    }
    if (e < 1) return false;  // subnormal or below: rounded elsewhere
    const uint64_t other = mb - rem;  // 2 rem compared with mb without overflow
    if (rem > other || (rem == other && (q & 1))) {
      if (++q == 0) q = IntegerBit, ++e;
    }
    if (e > 0x7FFE) return false;  // overflow
    result = Make(negative, static_cast<unsigned>(e), q);
    return true;
  }

  // For a normal positive x: n = m * 2^63 or m * 2^64 (whichever makes the
  // exponent even) lies in [2^126, 2^128) and its root has 64 bits. The
  // root of n's top 64 bits to 32 bits by Newton's steps on 64-bit numbers,
  // then one Newton step on all of n from above, which in integers never
  // falls below floor(sqrt(n)) and leaves it at most two units too large,
  // taken off by exact squares. The remainder decides the rounding (a
  // 65-bit root is never a midpoint, and never carries out of 64 bits).
  [[gnu::always_inline]] static bool FastSqrt(TSoftExtended x, TSoftExtended& result) {
    if (!x.IsNormal() || x.SignBit()) {
      if (!x.IsZero()) return false;
      result = x;  // sqrt(+-0) = +-0
      return true;
    }
    const uint64_t m = x.significand_;
    const int unbiased = static_cast<int>(x.Exponent()) - ExponentBias;
    // m * 2^(unbiased - 63) = n * 2^(unbiased - 63 - extra).
    const bool odd = (unbiased & 1) != 0;
    const uint64_t hi = odd ? m : m >> 1;
    const uint64_t lo = odd ? 0 : m << 63;
    uint64_t y = RootStart(hi);
    y = (y + hi / y) / 2;
    y = (y + hi / y) / 2;
    if (y > 0xFFFFFFFF) y = 0xFFFFFFFF;
    while (y * y > hi) --y;
    if (y == 0xFFFFFFFF) return false;  // (y + 1) * 2^32 would not fit: rare
    const uint64_t above = (y + 1) << 32;  // above sqrt(n), and above hi
    uint64_t ignored;
    const uint64_t q = Div128By64(hi, lo, above, ignored);
    uint64_t root = q + ((above - q) >> 1);  // (above + q) / 2
    uint64_t sh, sl;
    MulWide(root, root, sh, sl);
    while (sh > hi || (sh == hi && sl > lo)) {  // root^2 > n
      --root;
      MulWide(root, root, sh, sl);
    }
    // rest = n - root^2 (at most 2 root, so 65 bits); the next bit is 1 when rest > root.
    const uint64_t restLo = lo - sl;
    const uint64_t restHi = hi - sh - (lo < sl);
    if (restHi != 0 || restLo > root) ++root;
    const int exponent = (odd ? unbiased - 1 : unbiased) / 2 + ExponentBias;
    result = Make(false, static_cast<unsigned>(exponent), root);
    return true;
  }

  // A start for Newton's steps on a 64-bit t >= 2^62, above sqrt(t) within a
  // factor 1 + 2^-7: ceil(sqrt((i + 1) * 2^56)) for t's top byte i.
  static uint64_t RootStart(uint64_t t);

  [[gnu::always_inline]] static bool FastFromDouble(double x, TSoftExtended& result) {
    const uint64_t bits = __builtin_bit_cast(uint64_t, x);
    const unsigned e = static_cast<unsigned>(bits >> 52) & 0x7FF;
    const bool negative = (bits >> 63) != 0;
    if (e - 1u < 0x7FEu) {
      result = Make(negative, e - 1023 + ExponentBias, IntegerBit | (bits << 11));
      return true;
    }
    if ((bits << 1) == 0) {
      result = Make(negative, 0, 0);
      return true;
    }
    return false;
  }

  // A normal x whose double is normal: 11 bits rounded off, ties to even.
  [[gnu::always_inline]] bool FastToDouble(double& result) const {
    if (!IsNormal()) {
      if (!IsZero()) return false;
      result = __builtin_bit_cast(double, SignBit() ? uint64_t{1} << 63 : uint64_t{0});
      return true;
    }
    int e = static_cast<int>(Exponent()) - ExponentBias + 1023;
    if (e < 1) return false;  // the double is subnormal
    uint64_t m = significand_ >> 11;
    const uint64_t dropped = significand_ & 0x7FF;
    if (dropped > 0x400 || (dropped == 0x400 && (m & 1))) {
      if (++m >> 53) m >>= 1, ++e;
    }
    if (e > 0x7FE) return false;  // overflow
    const uint64_t sign = SignBit() ? uint64_t{1} << 63 : 0;
    result = __builtin_bit_cast(double, sign | (static_cast<uint64_t>(e) << 52) | (m & ((uint64_t{1} << 52) - 1)));
    return true;
  }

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

// Inline, so that the fast paths reach into them; the throwing is out of line.
namespace SoftExtendedFailure {
// InvalidOp for a NaN, Overflow for an infinity.
[[noreturn]] void NotFinite(TSoftExtended r);
// InvalidOp for 0 / 0 or NaN / 0, ZeroDivide for any other a / 0.
[[noreturn]] void DivisionByZero(TSoftExtended a);
[[noreturn]] void InvalidOperand();
}  // namespace SoftExtendedFailure

// a / b. Throws ZeroDivide for x / 0 with x != 0 and not NaN, InvalidOp for
// 0 / 0 or NaN / 0, InvalidOp for a NaN quotient, Overflow for an infinite one.
inline TSoftExtended FDiv(TSoftExtended a, TSoftExtended b) {
  if (b == TSoftExtended()) SoftExtendedFailure::DivisionByZero(a);
  const TSoftExtended r = a / b;
  if (!r.IsFinite()) SoftExtendedFailure::NotFinite(r);
  return r;
}

// Square root. Throws InvalidOp below 0 or for NaN, Overflow for +inf.
inline TSoftExtended FSqrt(TSoftExtended x) {
  if (!(x >= TSoftExtended())) SoftExtendedFailure::InvalidOperand();
  TSoftExtended::TFlags ignored;
  const TSoftExtended r = TSoftExtended::Sqrt(x, ignored);
  if (!r.IsFinite()) SoftExtendedFailure::NotFinite(r);
  return r;
}

// x rounded to double. Throws Overflow when x lies beyond the double range,
// InvalidOp when x is NaN.
inline double FStore(TSoftExtended x) {
  const double d = x.ToDouble();
  constexpr uint64_t ExponentBits = uint64_t{0x7FF} << 52;
  if ((__builtin_bit_cast(uint64_t, d) & ExponentBits) == ExponentBits) SoftExtendedFailure::NotFinite(x);
  return d;
}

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
