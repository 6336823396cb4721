/*
 * Holds a software version of the x87's 80-bit format to bit-exact results, exception flags
 * included. An operation code with two operands goes through one dispatcher to the type and
 * through another of the same signature to a reference: the real x87 where long double has that
 * format, or the type's own general code. A comparing class sets the two packed results side by
 * side and reports differences. The tests feed it special encodings, seeded random operands and
 * families built around rounding and range edges. A table of known values and the checks of the
 * throwing functions need no x87.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/BitCast.h"
#include "platform/EArithError.h"
#include "platform/FpuPrecision.h"
#include "platform/SoftExtended.h"

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#include "platform/FloatMath.h"
// Being on x86 is not enough: a compiler there can make long double a plain double, so 64
// significand digits are required as well.
#define SAMPLORA_HAVE_X87 1
#endif

namespace {

using TSoft = TSoftExtended;
using TFlags = TSoftExtended::TFlags;

// The format stores the leading 1 of a significand explicitly, at bit 63. Normal numbers and
// infinities have it set; a nonzero exponent without it is one of the encodings the x87 rejects.
constexpr uint64_t IntegerBit = uint64_t{1} << 63;
constexpr int Bias = TSoft::ExponentBias;
// Exponent 0x7FFF belongs to infinities and NaNs, so finite numbers end one below it.
constexpr int MaxFiniteExponent = 0x7FFE;

// Tables of constants can be built at compile time.
constexpr TSoft CompileTimeOne = TSoft::FromBits(0x3FFF, IntegerBit);
// Negation touches the sign bit alone: 0x3FFF becomes 0xBFFF and the significand stays.
static_assert((-CompileTimeOne).SignExponent() == 0xBFFF && (-CompileTimeOne).Significand() == IntegerBit);

TSoft Bits(uint16_t signExponent, uint64_t significand) { return TSoft::FromBits(signExponent, significand); }

// Constants convert at compile time to the x87's value of the literal, whatever
// the host's long double: decimal ones rounded once to 64 bits, subnormals exact.
constexpr bool HasBits(TSoft x, uint16_t signExponent, uint64_t significand) {
  // Compares patterns and not values, because == would take -0 for +0 and could not match a NaN
  // with itself.
  return x.SignExponent() == signExponent && x.Significand() == significand;
}
// 0.1 is 1.6 * 2^-4, so the exponent is 0x3FFF - 4 = 0x3FFB. The significand 0xCCCCCCCCCCCCCCCC
// continues with more Cs, above half a unit, and so rounds up to end in CD.
static_assert(HasBits(TSoft(0.1L), 0x3FFB, 0xCCCCCCCCCCCCCCCD));
static_assert(HasBits(TSoft(-2.3263L), 0xC000, 0x94E219652BD3C361));
// A subnormal has exponent field 0 but is scaled as if it were 1, so one unit is 2^(1 - 16383 -
// 63) = 2^-16445.
static_assert(HasBits(TSoft(0x1p-16445L), 0, 1));
static_assert(HasBits(TSoft(0x8000000000000001p-63L), 0x3FFF, 0x8000000000000001));
static_assert(HasBits(TSoft(-0.0L), 0x8000, 0));

// Every operation the type offers, each with operands and result as bit
// patterns so one comparison covers them all: conversions from double or
// int64 take the operand's bits in a's significand, conversions to them give
// theirs in the result's significand, Compare gives the six comparisons as bits.
enum class TOp { Add, Sub, Mul, Div, Sqrt, Floor, Trunc, RoundEven, ToDouble, ToInt64, FromDouble, FromInt64, Compare };

// The name is looked up by the enumerator's value, so the array must follow the order of TOp, and
// a new operation needs its name at the same place.
const char* OpName(TOp op) {
  static const char* const names[] = {"Add",       "Sub",      "Mul",     "Div",        "Sqrt",      "Floor",  "Trunc",
                                      "RoundEven", "ToDouble", "ToInt64", "FromDouble", "FromInt64", "Compare"};
  return names[static_cast<int>(op)];
}

// Soft, General and X87 all report flags in these bits. Inexact, underflow and denormal-operand
// exceptions have no bit here, so they take no part in a comparison.
constexpr int InvalidBit = 1;
constexpr int DivideByZeroBit = 2;
constexpr int OverflowBit = 4;

// Results that are a double, an int64 or comparison bits sit in significand alone and leave
// signExponent at 0, so the defaulted == works for each operation.
struct TResult {
  uint16_t signExponent = 0;
  uint64_t significand = 0;
  int flags = 0;
  bool operator==(const TResult&) const = default;
};

std::string Hex(uint16_t signExponent, uint64_t significand) {
  std::ostringstream s;
  s << std::hex << std::setfill('0') << " 0x" << std::setw(4) << signExponent << ':' << std::setw(16) << significand;
  return s.str();
}
std::string Hex(TSoft x) { return Hex(x.SignExponent(), x.Significand()); }
std::string Hex(const TResult& r) { return Hex(r.signExponent, r.significand) + " flags " + std::to_string(r.flags); }
// GoogleTest finds this by argument-dependent lookup and prints a failing result in hex instead of
// as raw bytes.
void PrintTo(const TResult& r, std::ostream* os) { *os << Hex(r); }

TResult Extended(TSoft x, int flags) { return {x.SignExponent(), x.Significand(), flags}; }

int FlagBits(const TFlags& f) {
  return (f.invalid ? InvalidBit : 0) | (f.divideByZero ? DivideByZeroBit : 0) | (f.overflow ? OverflowBit : 0);
}

// Bit 0 is ==, followed upwards by !=, <, <=, > and >=. Equal operands give 1 + 8 + 32 = 0b101001,
// and a pair with a NaN gives 0b000010. Being a template, it applies one formula to the type's
// operators and to long double's.
template <class T>
int ComparisonBits(T a, T b) {
  return (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
}

// Runs op on the type. One-operand operations ignore b.
TResult Soft(TOp op, TSoft a, TSoft b) {
  TFlags f;
  // Holds f by reference and packs it in its body. The operation is the lambda's argument and so
  // has finished, with its flags set, before FlagBits reads them.
  const auto extended = [&f](TSoft x) { return Extended(x, FlagBits(f)); };
  switch (op) {
    case TOp::Add:
      return extended(TSoft::Add(a, b, f));
    case TOp::Sub:
      return extended(TSoft::Sub(a, b, f));
    case TOp::Mul:
      return extended(TSoft::Mul(a, b, f));
    case TOp::Div:
      return extended(TSoft::Div(a, b, f));
    case TOp::Sqrt:
      return extended(TSoft::Sqrt(a, f));
    case TOp::Floor:
      return extended(a.Floor(f));
    case TOp::Trunc:
      return extended(a.Trunc(f));
    case TOp::RoundEven:
      return extended(a.RoundEven(f));
    case TOp::ToDouble: {
      const double d = a.ToDouble(f);
      return {0, BitCast<uint64_t>(d), FlagBits(f)};
    }
    case TOp::ToInt64: {
      const int64_t i = a.ToInt64(f);
      return {0, static_cast<uint64_t>(i), FlagBits(f)};
    }
    case TOp::FromDouble:
      return extended(TSoft::FromDouble(BitCast<double>(a.Significand()), f));
    case TOp::FromInt64:
      // There are no flags to pass: 64 significand bits hold each int64 exactly, even the
      // magnitude 2^63 of INT64_MIN.
      return extended(TSoft::FromInt64(static_cast<int64_t>(a.Significand())));
    case TOp::Compare:
      // Operators have nowhere to report flags, so 0 stands here and in X87's case too, although
      // the hardware raises invalid when it orders a NaN.
      return {0, static_cast<uint64_t>(ComparisonBits(a, b)), 0};
  }
  return {};
}

// The same operations by the general code alone, the reference the inline
// fast paths must agree with where no x87 can check them.
TResult General(TOp op, TSoft a, TSoft b) {
  TFlags f;
  const auto extended = [&f](TSoft x) { return Extended(x, FlagBits(f)); };
  switch (op) {
    case TOp::Add:
      return extended(TSoft::AddGeneral(a, b, f));
    case TOp::Sub:
      return extended(TSoft::SubGeneral(a, b, f));
    case TOp::Mul:
      return extended(TSoft::MulGeneral(a, b, f));
    case TOp::Div:
      return extended(TSoft::DivGeneral(a, b, f));
    case TOp::Sqrt:
      return extended(TSoft::SqrtGeneral(a, f));
    case TOp::ToDouble: {
      const double d = a.ToDoubleGeneral(f);
      return {0, BitCast<uint64_t>(d), FlagBits(f)};
    }
    case TOp::FromDouble:
      return extended(TSoft::FromDoubleGeneral(BitCast<double>(a.Significand()), f));
    case TOp::Compare: {
      // Greater is less with the operands swapped, and the "or equal" forms combine two answers.
      // With a NaN all three are false, which leaves != as the one bit set, laid out as in
      // ComparisonBits.
      const bool eq = TSoft::EqualGeneral(a, b), lt = TSoft::LessGeneral(a, b), gt = TSoft::LessGeneral(b, a);
      return {0, static_cast<uint64_t>(eq | !eq << 1 | lt << 2 | (lt || eq) << 3 | gt << 4 | (gt || eq) << 5), 0};
    }
    // Floor, Trunc, RoundEven, ToInt64 and FromInt64 come here and would be compared with
    // themselves, so the tests that use this reference leave them out of their operations.
    default:  // no fast path
      return Soft(op, a, b);
  }
}

// Operands with names.
constexpr TSoft One = CompileTimeOne;
constexpr TSoft Zero = TSoft::FromBits(0, 0);
constexpr TSoft Inf = TSoft::FromBits(0x7FFF, IntegerBit);
// What the x87 delivers for a masked invalid operation: sign set, quiet bit 62 set, and the rest
// of the fraction zero.
constexpr TSoft DefaultNaN = TSoft::FromBits(0xFFFF, 0xC000000000000000);
constexpr TSoft MaxFinite = TSoft::FromBits(MaxFiniteExponent, ~uint64_t{0});
constexpr TSoft MinSubnormal = TSoft::FromBits(0, 1);

// One-operand operations get Zero as b. For FromDouble and FromInt64, a is no number but carries
// the operand's 64 bits in its significand.
struct TKnown {
  TOp op;
  TSoft a;
  TSoft b;
  TResult expected;
};

// Values the x87 gives, checked against it on x86 and against the type everywhere.
const std::vector<TKnown>& KnownValues() {
  // The two subtractions near 1 show the tie rule. Just below 1 the numbers are 2^-64 apart, so 1
  // - 2^-65 lies midway between 0xFFFFFFFFFFFFFFFF at exponent 0x3FFE, which is odd, and 1, which
  // is even: the result is 1. One more unit in the subtrahend passes the midpoint and gives the
  // lower neighbour.
  static const std::vector<TKnown> cases = {
      {TOp::Add, One, One, {0x4000, IntegerBit, 0}},
      {TOp::Div, One, Bits(0x4000, 0xC000000000000000), {0x3FFD, 0xAAAAAAAAAAAAAAAB, 0}},  // 1/3
      {TOp::Sqrt, Bits(0x4000, IntegerBit), Zero, {0x3FFF, 0xB504F333F9DE6484, 0}},        // sqrt 2
      {TOp::Mul, Bits(0x3FFF, 0xFFFFFFFFFFFFFFFF), Bits(0x3FFF, 0xFFFFFFFFFFFFFFFF), {0x4000, 0xFFFFFFFFFFFFFFFE, 0}},
      {TOp::Sub, One, Bits(0x3FBE, IntegerBit), {0x3FFF, IntegerBit, 0}},  // 1 - 2^-65: a tie, to even
      {TOp::Sub, One, Bits(0x3FBE, IntegerBit | 1), {0x3FFE, 0xFFFFFFFFFFFFFFFF, 0}},
      {TOp::Sub, One, One, {0, 0, 0}},  // +0
      {TOp::Add, -Zero, -Zero, {0x8000, 0, 0}},
      {TOp::Div, Zero, Zero, {0xFFFF, 0xC000000000000000, InvalidBit}},
      {TOp::Sub, Inf, Inf, {0xFFFF, 0xC000000000000000, InvalidBit}},
      {TOp::Mul, Zero, -Inf, {0xFFFF, 0xC000000000000000, InvalidBit}},
      {TOp::Sqrt, -One, Zero, {0xFFFF, 0xC000000000000000, InvalidBit}},
      {TOp::Sqrt, -Zero, Zero, {0x8000, 0, 0}},
      {TOp::Div, -One, Zero, {0xFFFF, IntegerBit, DivideByZeroBit}},
      {TOp::Div, Inf, Zero, {0x7FFF, IntegerBit, 0}},
      {TOp::Mul, MaxFinite, Bits(0x4000, IntegerBit), {0x7FFF, IntegerBit, OverflowBit}},
      {TOp::Add, MaxFinite, Bits(0x7FBE, IntegerBit), {0x7FFF, IntegerBit, OverflowBit}},  // a tie rounding up to inf
      {TOp::Mul, MinSubnormal, Bits(0x3FFE, IntegerBit), {0, 0, 0}},  // half the smallest: to even, 0
      {TOp::Mul, Bits(0, 3), Bits(0x3FFE, IntegerBit), {0, 2, 0}},    // 1.5 units: to even, 2
      {TOp::Div, Bits(0x0001, IntegerBit), Bits(0x4000, IntegerBit), {0, 0x4000000000000000, 0}},
      {TOp::Add, Bits(0, 0x7FFFFFFFFFFFFFFF), MinSubnormal, {0x0001, IntegerBit, 0}},  // into the normal range
      {TOp::Add, Bits(0x7FFF, 0xC000000000000001), Bits(0xFFFF, 0xC000000000000002), {0xFFFF, 0xC000000000000002, 0}},
      {TOp::Add, Bits(0x7FFF, 0xA000000000000000), One, {0x7FFF, 0xE000000000000000, InvalidBit}},  // quieted
      {TOp::Add, Bits(0x3FFF, 0x4000000000000000), One, {0xFFFF, 0xC000000000000000, InvalidBit}},  // unnormal
      {TOp::Add, Bits(0, IntegerBit), Zero, {0x0001, IntegerBit, 0}},                               // pseudo-denormal
      {TOp::Floor, -Bits(0x3FFE, IntegerBit), Zero, {0xBFFF, IntegerBit, 0}},                       // floor -0.5 = -1
      {TOp::Trunc, -Bits(0x3FFE, IntegerBit), Zero, {0x8000, 0, 0}},                                // -0
      {TOp::RoundEven, Bits(0x4000, 0xA000000000000000), Zero, {0x4000, IntegerBit, 0}},            // 2.5 -> 2
      {TOp::RoundEven, Bits(0x4000, 0xE000000000000000), Zero, {0x4001, IntegerBit, 0}},            // 3.5 -> 4
      {TOp::ToDouble, Bits(0x3FFD, 0xAAAAAAAAAAAAAAAB), Zero, {0, 0x3FD5555555555555, 0}},
      {TOp::ToDouble, Bits(0x3FFF, 0x8000000000000400), Zero, {0, 0x3FF0000000000000, 0}},  // a tie, to even
      {TOp::ToDouble, Bits(0x3FFF, 0x8000000000000C00), Zero, {0, 0x3FF0000000000002, 0}},
      {TOp::ToDouble, Bits(0x3BCC, IntegerBit), Zero, {0, 0, 0}},  // 2^-1075: to even, 0
      {TOp::ToDouble, Bits(0x3BCC, IntegerBit | 1), Zero, {0, 1, 0}},
      {TOp::ToDouble, Bits(0x43FE, 0xFFFFFFFFFFFFFC00), Zero, {0, 0x7FF0000000000000, OverflowBit}},
      {TOp::ToDouble, Bits(0xFFFF, 0x8000000000000001), Zero, {0, 0xFFF8000000000000, InvalidBit}},
      {TOp::ToInt64, -Bits(0x403E, IntegerBit), Zero, {0, IntegerBit, 0}},                         // -2^63 fits
      {TOp::ToInt64, Bits(0x403E, IntegerBit), Zero, {0, IntegerBit, InvalidBit}},                 // 2^63 does not
      {TOp::ToInt64, -Bits(0x4000, 0xF000000000000000), Zero, {0, static_cast<uint64_t>(-3), 0}},  // -3.75
      {TOp::FromDouble, Bits(0, 0x0000000000000001), Zero, {0x3BCD, IntegerBit, 0}},               // 2^-1074
      {TOp::FromDouble, Bits(0, 0x7FF0000000000001), Zero, {0x7FFF, 0xC000000000000800, InvalidBit}},
      {TOp::FromInt64, Bits(0, static_cast<uint64_t>(INT64_MIN)), Zero, {0xC03E, IntegerBit, 0}},
      {TOp::Compare, Zero, -Zero, {0, 0b101001, 0}},                               // ==, <=, >=
      {TOp::Compare, DefaultNaN, DefaultNaN, {0, 0b000010, 0}},                    // only !=
      {TOp::Compare, Bits(0, IntegerBit), Bits(1, IntegerBit), {0, 0b101001, 0}},  // pseudo-denormal
  };
  return cases;
}

#ifdef SAMPLORA_HAVE_X87

static_assert(std::numeric_limits<long double>::digits == 64);

// Writes the ten bytes x86 uses: the significand in bytes 0 to 7, sign and exponent in 8 and 9.
// Copying bytes lets signalling NaNs and rejected encodings through unchanged, where arithmetic
// would quiet or reject them.
long double ToX87(TSoft x) {
  long double r = 0;
  const uint64_t significand = x.Significand();
  const uint16_t signExponent = x.SignExponent();
  std::memcpy(&r, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&r) + sizeof significand, &signExponent, sizeof signExponent);
  return r;
}

// Takes only the ten meaningful bytes; a long double is larger in memory, and its padding must not
// reach a comparison.
TSoft FromX87(long double x) {
  uint64_t significand;
  uint16_t signExponent;
  std::memcpy(&significand, &x, sizeof significand);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + sizeof significand, sizeof signExponent);
  return TSoft::FromBits(signExponent, significand);
}

// Exception flags are sticky: this gives whatever was raised since they were last cleared, which
// X87 does before each operation.
int X87Flags() {
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  return ((raised & FE_INVALID) ? InvalidBit : 0) | ((raised & FE_DIVBYZERO) ? DivideByZeroBit : 0) |
         ((raised & FE_OVERFLOW) ? OverflowBit : 0);
}

// Reads the flags after the volatile store of the result, which the compiler
// must make before the call.
TResult X87Extended(const volatile long double& r) {
  // Read before r is loaded again, so that nothing done to unpack the result can add to them.
  const int flags = X87Flags();
  return Extended(FromX87(r), flags);
}

// The x87 control word's rounding field.
constexpr uint16_t RoundNearest = 0x0000;
// Rounding control is bits 10 and 11 of the control word: 00 rounds to nearest, 01 down and 11
// toward zero.
constexpr uint16_t RoundDown = 0x0400;
constexpr uint16_t RoundTowardZero = 0x0C00;

// FRNDINT in the given rounding mode.
long double X87RoundToWhole(long double x, uint16_t mode) {
  uint16_t saved;
  asm volatile("fnstcw %0" : "=m"(saved));
  // Both rounding bits are cleared first, so the requested mode replaces whatever was set. The
  // precision and exception mask bits stay as read.
  const uint16_t changed = static_cast<uint16_t>((saved & ~0x0C00) | mode);
  // Changing the mode, rounding and restoring form a single asm statement, so the compiler cannot
  // place other floating-point work where the wrong mode is in force. The constraint "+t" keeps x
  // at the top of the x87 stack, where FRNDINT takes its operand and leaves its result.
  asm volatile("fldcw %1\n\tfrndint\n\tfldcw %2" : "+t"(x) : "m"(changed), "m"(saved) : "memory");
  return x;
}

// FISTP in the truncating mode: a C cast without its undefined cases.
int64_t X87ToInt64(long double x) {
  uint16_t saved;
  asm volatile("fnstcw %0" : "=m"(saved));
  // Truncation has both rounding bits set, so an OR is enough without clearing the field.
  const uint16_t changed = static_cast<uint16_t>(saved | RoundTowardZero);
  int64_t i;
  // FISTP pops its operand, which the "st" clobber tells the compiler. For a NaN or a number out
  // of range it stores 0x8000000000000000 and raises invalid, as KnownValues expects for 2^63.
  asm volatile("fldcw %2\n\tfistpll %0\n\tfldcw %3" : "=m"(i) : "t"(x), "m"(changed), "m"(saved) : "st", "memory");
  return i;
}

// The hardware counterpart of Soft, with the same signature, so that either can stand behind a
// comparison. It relies on the calling thread's x87 rounding to 64 bits.
TResult X87(TOp op, TSoft a, TSoft b) {
  // volatile makes the operands unknown to the compiler. Otherwise it could compute the result
  // while compiling, and no flag would be raised at run time.
  volatile long double va = ToX87(a);
  volatile long double vb = ToX87(b);
  // Without this, a flag left by an earlier operation would be charged to this one.
  std::feclearexcept(FE_ALL_EXCEPT);
  switch (op) {
    case TOp::Add: {
      volatile long double r = va + vb;
      return X87Extended(r);
    }
    case TOp::Sub: {
      volatile long double r = va - vb;
      return X87Extended(r);
    }
    case TOp::Mul: {
      volatile long double r = va * vb;
      return X87Extended(r);
    }
    case TOp::Div: {
      volatile long double r = va / vb;
      return X87Extended(r);
    }
    case TOp::Sqrt: {
      long double x = va;
      // The bare instruction gives the x87's own result and flags, with no library code around it
      // that could treat negative operands in its own way.
      asm volatile("fsqrt" : "+t"(x) : : "memory");
      volatile long double r = x;
      return X87Extended(r);
    }
    case TOp::Floor: {
      volatile long double r = X87RoundToWhole(va, RoundDown);
      return X87Extended(r);
    }
    case TOp::Trunc: {
      volatile long double r = X87RoundToWhole(va, RoundTowardZero);
      return X87Extended(r);
    }
    case TOp::RoundEven: {
      volatile long double r = X87RoundToWhole(va, RoundNearest);
      return X87Extended(r);
    }
    case TOp::ToDouble: {
      // The store to a double is the operation under test: it rounds to 53 bits and raises
      // overflow or invalid, so the flags are read after it.
      volatile double d = va;
      const int flags = X87Flags();
      return {0, BitCast<uint64_t>(static_cast<double>(d)), flags};
    }
    case TOp::ToInt64: {
      volatile int64_t i = X87ToInt64(va);
      const int flags = X87Flags();
      return {0, static_cast<uint64_t>(static_cast<int64_t>(i)), flags};
    }
    case TOp::FromDouble: {
      volatile double d = BitCast<double>(a.Significand());
      // Loading a double widens it exactly, but a signalling NaN is quieted and raises invalid.
      // The pattern 0x7FF0000000000001 has its fraction moved up 11 places and the quiet bit
      // added, which gives 0xC000000000000800.
      volatile long double r = d;
      return X87Extended(r);
    }
    case TOp::FromInt64: {
      volatile int64_t i = static_cast<int64_t>(a.Significand());
      volatile long double r = i;
      return X87Extended(r);
    }
    case TOp::Compare: {
      const long double x = va;
      const long double y = vb;
      return {0, static_cast<uint64_t>(ComparisonBits(x, y)), 0};
    }
  }
  return {};
}

constexpr bool HaveX87 = true;

#else

// Lets the tests ask for an x87 with an ordinary if, so their code compiles on every platform.
// They check it before using the x87 as a reference, so the stub below is compiled but not called.
constexpr bool HaveX87 = false;
TResult X87(TOp, TSoft, TSoft) { return {}; }

#endif  // SAMPLORA_HAVE_X87

// A double's NaN is recognised as a double. In the extended format the top exponent marks
// infinities too, so the fraction decides: the shift drops the integer bit, and infinity's
// 0x8000000000000000 becomes 0.
bool IsNaNResult(TOp op, const TResult& r) {
  if (op == TOp::ToDouble) return std::isnan(BitCast<double>(r.significand));
  return (r.signExponent & 0x7FFF) == 0x7FFF && (r.significand << 1) != 0;
}

// Because the integer bit is ignored, a pseudo-NaN such as 0x7FFF with 0x4000000000000000 counts
// as a NaN, while a pseudo-infinity, with significand 0, does not.
bool IsNaNOperand(TSoft x) { return (x.SignExponent() & 0x7FFF) == 0x7FFF && (x.Significand() << 1) != 0; }

// Runs operations on the type and on the x87 and reports the first
// disagreements with their operands.
class TDifferential {
 public:
  // At a lower precision the x87 would be a wrong reference and each difference would be blamed on
  // the type, so its setting is checked first.
  TDifferential() { EXPECT_TRUE(HasExtendedPrecision()) << "the x87 must round to 64 bits"; }
  // Against another reference, such as the general code.
  TDifferential(TResult (*reference)(TOp, TSoft, TSoft), const char* name) : reference_(reference), name_(name) {}

  // Runs op on both sides and compares value and flags at once. Each call is counted, but after
  // MaxReported failures nothing more is printed: the test has failed by then, and one systematic
  // error could otherwise fill the log with thousands of lines.
  void Check(TOp op, TSoft a, TSoft b = TSoft()) {
    ++count_;
    const TResult soft = Soft(op, a, b);
    // Whatever the reference gave, so General's result where a test passed that in.
    const TResult x87 = reference_(op, a, b);
    if (soft == x87 || SignOfNaNTieOpen(op, a, b, soft, x87)) return;
    if (++failures_ <= MaxReported) {
      ADD_FAILURE() << OpName(op) << Hex(a) << Hex(b) << ": soft" << Hex(soft) << ", " << name_ << Hex(x87);
    }
  }

  long Count() const { return count_; }

 private:
  // Two NaN operands with one significand: the manuals leave open which sign wins.
  static bool SignOfNaNTieOpen(TOp op, TSoft a, TSoft b, const TResult& soft, const TResult& x87) {
    // The exception is narrow: it holds for the four arithmetic operations alone, and significand
    // and flags must still agree. Only the sign and exponent word is left uncompared, as when one
    // side answers 0x7FFF and the other 0xFFFF over 0xC000000000000001.
    const bool binary = op == TOp::Add || op == TOp::Sub || op == TOp::Mul || op == TOp::Div;
    return binary && IsNaNOperand(a) && IsNaNOperand(b) && a.Significand() == b.Significand() &&
           IsNaNResult(op, soft) && soft.significand == x87.significand && soft.flags == x87.flags;
  }

  static constexpr int MaxReported = 20;
  TResult (*reference_)(TOp, TSoft, TSoft) = X87;
  const char* name_ = "x87";
  long count_ = 0;
  int failures_ = 0;
};

TEST(SoftExtendedTest, ImplicitConversionsAreExact) {
  std::mt19937_64 gen(2027);
  for (int i = 0; i < 100000; ++i) {
    // Random patterns reach unusual doubles as well: one in 2048 has the exponent of infinities
    // and NaNs, about 50 in this loop. HasBits can compare those where == would fail.
    const double d = BitCast<double>(gen());
    const TSoft viaConversion = d, viaFromDouble = TSoft::FromDouble(d);
    ASSERT_TRUE(HasBits(viaConversion, viaFromDouble.SignExponent(), viaFromDouble.Significand())) << d;
  }
  // 2^64 - 1 needs all 64 significand bits, and its leading bit is worth 2^63, hence the exponent
  // 0x3FFF + 63 = 0x403E.
  EXPECT_TRUE(HasBits(TSoft(UINT64_MAX), 0x403E, UINT64_MAX));
  EXPECT_TRUE(HasBits(TSoft(INT64_MIN), 0xC03E, IntegerBit));
  EXPECT_TRUE(HasBits(TSoft(-3), 0xC000, 0xC000000000000000));
  EXPECT_EQ(static_cast<int>(TSoft(-2.75)), -2);
  // The low 11 bits of 0.1's extended significand are 0x4CD, above the half unit 0x400, so it
  // rounds up to the double nearest 0.1.
  EXPECT_EQ(static_cast<double>(TSoft(0.1L)), 0.1);
}

TEST(SoftExtendedTest, KnownValuesComeOutAsOnTheX87) {
  for (const TKnown& c : KnownValues()) {
    const std::string name = OpName(c.op) + Hex(c.a) + Hex(c.b);
    EXPECT_EQ(Soft(c.op, c.a, c.b), c.expected) << name;
    // Testing the table against the hardware as well tells a wrong entry from an error in the
    // type.
    if (HaveX87) {
      EXPECT_EQ(X87(c.op, c.a, c.b), c.expected) << name << " on the x87";
    }
  }
}

constexpr TOp BinaryOps[] = {TOp::Add, TOp::Sub, TOp::Mul, TOp::Div, TOp::Compare};
// FromDouble and FromInt64 are not listed, because they read 64 raw bits and not an extended
// operand. The random test covers them.
constexpr TOp UnaryOps[] = {TOp::Sqrt, TOp::Floor, TOp::Trunc, TOp::RoundEven, TOp::ToDouble, TOp::ToInt64};

// Operands at the edges: zeros, the ends of the subnormal and normal ranges,
// infinities, NaNs quiet and signalling, and the encodings the x87 rejects or
// reads in its own way. Each comes with both signs.
std::vector<TSoft> SpecialOperands() {
  const TSoft positive[] = {
      Zero,
      MinSubnormal,
      Bits(0, 0x7FFFFFFFFFFFFFFF),  // largest subnormal
      Bits(0x0001, IntegerBit),     // smallest normal
      Bits(0x0001, 0xFFFFFFFFFFFFFFFF),
      One,
      Bits(0x3FFF, 0xFFFFFFFFFFFFFFFF),  // just below 2
      Bits(0x3FFE, IntegerBit),          // 0.5
      Bits(0x4000, 0xC000000000000000),  // 3
      Bits(0x403E, IntegerBit),          // 2^63
      Bits(0x43FE, 0xFFFFFFFFFFFFF800),  // the largest double
      Bits(0x3BCD, IntegerBit),          // the smallest double
      MaxFinite,
      Bits(0x7FFE, IntegerBit),
      Inf,
      Bits(0x7FFF, 0xC000000000000000),  // a quiet NaN; with the sign, the default one
      Bits(0x7FFF, 0xC000000000000001),
      Bits(0x7FFF, 0xFFFFFFFFFFFFFFFF),
      Bits(0x7FFF, 0x8000000000000001),  // signalling NaNs
      Bits(0x7FFF, 0xBFFFFFFFFFFFFFFF),
      Bits(0, IntegerBit),  // pseudo-denormals
      Bits(0, 0xFFFFFFFFFFFFFFFF),
      Bits(0x3FFF, 0x4000000000000000),  // unnormal
      Bits(0x3FFF, 0),                   // unnormal zero
      Bits(0x7FFF, 0),                   // pseudo-infinity
      Bits(0x7FFF, 0x4000000000000000),  // pseudo-NaN
  };
  std::vector<TSoft> all;
  for (TSoft x : positive) {
    all.push_back(x);
    all.push_back(-x);
  }
  return all;
}

// Random operands from a fixed seed. Significands are fully random, or random
// in their top bits only, or a midpoint at some bit nudged by at most one
// unit, so that exact results and ties, which random bits almost never give,
// come up often.
class TOperands {
 public:
  // All draws advance this one generator, so adding, removing or moving a draw changes the
  // operands that follow. The helpers reduce its output with %, since the standard distributions
  // may give different numbers in different libraries.
  explicit TOperands(uint64_t seed) : rng_(seed) {}

  uint64_t Bits() { return rng_(); }
  // 0 .. n-1.
  int Below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
  // center - spread .. center + spread.
  int Near(int center, int spread) { return center - spread + Below(2 * spread + 1); }
  bool Coin() { return (rng_() & 1) != 0; }

  uint64_t Significand() {
    switch (Below(4)) {
      case 0:
      case 1:
        return IntegerBit | rng_();
      case 2: {
        const int kept = Below(64);
        // With kept = 3 the mask is 0xE000000000000000, so only the top three bits survive. With
        // kept = 0 the result is a power of two.
        return IntegerBit | (kept == 0 ? 0 : rng_() & ~(~uint64_t{0} >> kept));
      }
      default: {
        const int at = 1 + Below(63);
        // Clears the bits below position at and sets the highest of them, which is half a unit at
        // that position. With at = 11 this is a midpoint between two doubles.
        const uint64_t midpoint = ((IntegerBit | rng_()) & (~uint64_t{0} << at)) | (uint64_t{1} << (at - 1));
        // Adds -1, 0 or 1. As an unsigned number -1 is 2^64 - 1, and adding that wraps around to
        // one less.
        return midpoint + static_cast<uint64_t>(Below(3) - 1);
      }
    }
  }

  // A finite number of the given biased exponent, clamped into the finite
  // range; 0 gives a subnormal.
  TSoft Number(int exponent, bool negative) {
    // Callers work out exponents from a target and may land outside the range; the clamp spares
    // them the check.
    exponent = exponent < 0 ? 0 : exponent > MaxFiniteExponent ? MaxFiniteExponent : exponent;
    uint64_t significand = Significand();
    // Shifting by 1 to 63 places clears the integer bit, which at exponent 0 would make a
    // pseudo-denormal, and gives subnormals of each size down to a single unit.
    if (exponent == 0) significand >>= 1 + Below(63);
    return TSoft::FromBits(static_cast<uint16_t>((negative ? 0x8000 : 0) | exponent), significand);
  }
  TSoft Number(int exponent) { return Number(exponent, Coin()); }

  // A biased exponent anywhere in the range, subnormals included.
  int AnyExponent() { return Below(MaxFiniteExponent + 1); }

  // An exponent for a result: anywhere, or where results turn subnormal,
  // or where they overflow.
  int ResultExponent() {
    switch (Below(3)) {
      case 0:
        return AnyExponent();
      case 1:
        // A result at biased exponent e below 1 is shifted right by 1 - e places. At -70 that is
        // 71, more than the significand's 64 bits, so results that vanish to zero come up too.
        return Near(0, 70);
      default:
        return Near(MaxFiniteExponent, 3);
    }
  }

  TSoft Special(const std::vector<TSoft>& specials) {
    return specials[static_cast<size_t>(Below(static_cast<int>(specials.size())))];
  }

 private:
  std::mt19937_64 rng_;
};

// Two operands for op whose result lands near the exponent the source picks,
// so that rounding, underflow and overflow all come up.
std::pair<TSoft, TSoft> BinaryOperands(TOp op, TOperands& src, const std::vector<TSoft>& specials) {
  const int target = src.ResultExponent();
  // Three draws in eight ignore the target: a special operand on either side, or two numbers with
  // unrelated exponents.
  switch (src.Below(8)) {
    case 0:
      return {src.Special(specials), src.Number(src.AnyExponent())};
    case 1:
      return {src.Number(src.AnyExponent()), src.Special(specials)};
    case 2:
      return {src.Number(src.AnyExponent()), src.Number(src.AnyExponent())};
    default:
      break;
  }
  const int ea = src.AnyExponent();
  switch (op) {
    case TOp::Mul:
      // A product's biased exponent is the sum of both less one bias, so the second factor is
      // solved from that. For target 1 and ea 0x3000 it is 1 + 0x3FFF - 0x3000 = 0x1000, and
      // 0x3000 + 0x1000 - 0x3FFF is 1 again. The extra -1 to 1 allows for the significands' carry.
      return {src.Number(ea), src.Number(target + Bias - ea + src.Near(0, 1))};
    case TOp::Div:
      // Here ea is the divisor's exponent, and the dividend's is solved from quotient = dividend -
      // divisor + Bias.
      return {src.Number(target - Bias + ea + src.Near(0, 1)), src.Number(ea)};
    default: {  // sums and comparisons: close exponents, equal or one apart most of all
      const TSoft a = src.Number(target);
      // Gaps of at most one let leading bits cancel. Gaps up to 70 move the smaller operand below
      // the larger one's last bit, where it matters for rounding alone.
      const int gap = src.Coin() ? src.Near(0, 1) : src.Near(0, 70);
      TSoft b = src.Number(target + gap);
      if (op == TOp::Compare && src.Coin()) {
        // Independent random numbers are almost never equal, so half of these pairs are made the
        // same number or have significands at most one unit apart.
        b = src.Coin() ? a : TSoft::FromBits(a.SignExponent(), a.Significand() + static_cast<uint64_t>(src.Near(0, 1)));
      }
      return {a, b};
    }
  }
}

// An operand for a one-operand op, where it is interesting.
TSoft UnaryOperand(TOp op, TOperands& src, const std::vector<TSoft>& specials) {
  if (src.Below(16) == 0) return src.Special(specials);
  switch (op) {
    case TOp::Sqrt:
      // Only one in 16 is negative, since a negative operand tests little beyond the invalid
      // result.
      return src.Number(src.AnyExponent(), src.Below(16) == 0);
    case TOp::Floor:
    case TOp::Trunc:
    case TOp::RoundEven:
    case TOp::ToInt64:
      // Half the exponents run from 2^-6 to 2^66: from fractions that round to 0 or 1, through
      // numbers with a few fraction bits left, to those too large for an int64.
      return src.Number(src.Coin() ? src.Near(Bias + 30, 36) : src.AnyExponent());
    case TOp::ToDouble:
      switch (src.Below(4)) {
        case 0:
          return src.Number(src.AnyExponent());
        case 1:
          return src.Number(src.Near(Bias, 1100));
        case 2:
          // This spans 2^-1090 to 2^-1010. Doubles lose precision below 2^-1022, and from 2^-1075
          // down they round to zero.
          return src.Number(src.Near(Bias - 1050, 40));  // doubles turn subnormal
        default:
          return src.Number(src.Near(Bias + 1023, 2));  // doubles overflow
      }
    case TOp::FromDouble: {
      uint64_t bits = src.Bits();
      // Half the patterns get an exponent field of all ones or all zeros, that is NaNs and
      // subnormals. Unchanged random bits give each of these once in 2048.
      if (src.Coin()) bits = (bits & ~(uint64_t{0x7FF} << 52)) | (src.Coin() ? uint64_t{0x7FF} << 52 : 0);
      return TSoft::FromBits(0, bits);
    }
    case TOp::FromInt64:
      // The shift spreads the magnitudes over all lengths. Only an unshifted pattern can be
      // negative.
      return TSoft::FromBits(0, src.Bits() >> src.Below(64));
    default:
      return src.Number(src.AnyExponent());
  }
}

TEST(SoftExtendedTest, SpecialOperandsGiveTheX87sResultsAndFlags) {
  if (!HaveX87) GTEST_SKIP() << "no x87 to compare with";
  TDifferential diff;
  const std::vector<TSoft> specials = SpecialOperands();
  for (TSoft a : specials) {
    for (TOp op : UnaryOps) diff.Check(op, a);
    // The list holds 26 values with both signs, 52 operands, so this makes 52 * 52 = 2704 pairs
    // for each binary operation.
    for (TSoft b : specials) {
      for (TOp op : BinaryOps) diff.Check(op, a, b);
    }
  }
}

// 13 operations a round: 10^7 in about 3 s optimised. The debug build runs
// under the sanitizers, five times slower: a fifth of the rounds there.
#ifdef NDEBUG
constexpr long RandomRounds = 800000;
#else
constexpr long RandomRounds = 160000;
#endif

TEST(SoftExtendedTest, RandomOperandsGiveTheX87sResultsAndFlags) {
  if (!HaveX87) GTEST_SKIP() << "no x87 to compare with";
  constexpr TOp Ops[] = {TOp::Add,        TOp::Sub,       TOp::Mul,       TOp::Div,      TOp::Sqrt,
                         TOp::Floor,      TOp::Trunc,     TOp::RoundEven, TOp::ToDouble, TOp::ToInt64,
                         TOp::FromDouble, TOp::FromInt64, TOp::Compare};
  const std::vector<TSoft> specials = SpecialOperands();
  TOperands src(20240611);
  TDifferential diff;
  for (long i = 0; i < RandomRounds; ++i) {
    for (TOp op : Ops) {
      if (op == TOp::Add || op == TOp::Sub || op == TOp::Mul || op == TOp::Div || op == TOp::Compare) {
        const auto [a, b] = BinaryOperands(op, src, specials);
        diff.Check(op, a, b);
      } else {
        diff.Check(op, UnaryOperand(op, src, specials));
      }
    }
  }
  // Puts the number of checks made into the XML report.
  RecordProperty("operations", std::to_string(diff.Count()));
}

// The inline fast paths against the general code, on every platform (under
// node too, where no x87 checks them): the random operands above, fewer rounds.
TEST(SoftExtendedTest, FastPathsAgreeWithTheGeneralCode) {
  constexpr TOp Ops[] = {TOp::Add, TOp::Sub, TOp::Mul, TOp::Div, TOp::Sqrt, TOp::ToDouble, TOp::FromDouble, TOp::Compare};
  const std::vector<TSoft> specials = SpecialOperands();
  TOperands src(5150);
  TDifferential diff(General, "general");
  for (TSoft a : specials) {
    for (TOp op : Ops) {
      // One-operand operations get b too and ignore it, so they merely repeat the same check.
      // FromDouble reads a's significand as the bits of a double.
      for (TSoft b : specials) diff.Check(op, a, b);
    }
  }
  for (long i = 0; i < RandomRounds / 4; ++i) {
    for (TOp op : Ops) {
      if (op == TOp::Add || op == TOp::Sub || op == TOp::Mul || op == TOp::Div || op == TOp::Compare) {
        const auto [a, b] = BinaryOperands(op, src, specials);
        diff.Check(op, a, b);
      } else {
        diff.Check(op, UnaryOperand(op, src, specials));
      }
    }
  }
}

// Operands where the fast paths end or take their rarer branches, each
// family checked against the x87 where there is one and against the general
// code everywhere.
TEST(SoftExtendedTest, EdgesOfTheFastPathsGiveTheX87sResults) {
  TOperands src(314159);
  // This and the next helper replace one part of a number and keep the others. The exponent is
  // clamped to the finite range, so a family may subtract any gap.
  const auto sig = [](TSoft x, uint64_t significand) {
    return TSoft::FromBits(x.SignExponent(), significand);
  };
  const auto exponent = [](TSoft x, int e) {
    return TSoft::FromBits(static_cast<uint16_t>((x.SignExponent() & 0x8000) | std::clamp(e, 0, MaxFiniteExponent)),
                           x.Significand());
  };
  // A significand near one of the extremes: 2^63 (a power of two), 2^64 - 1.
  const auto extremeSignificand = [&src]() {
    // Shifting by at least one place keeps bit 63 of off clear, so the integer bit is set in both
    // results below: IntegerBit | off rises from 2^63, and ~off descends from 2^64 - 1.
    const uint64_t off = src.Bits() >> (1 + src.Below(63));
    return src.Coin() ? IntegerBit | (src.Coin() ? off : uint64_t(src.Below(4))) : ~(src.Coin() ? off : uint64_t(src.Below(4)));
  };
  const auto plusMinus = [&src]() { return src.Coin() ? TOp::Add : TOp::Sub; };
  // Each family draws one set of operands per call and checks them in whatever TDifferential it is
  // given, so one description serves both references.
  const struct {
    const char* name;
    std::function<void(TDifferential&)> run;
  } families[] = {
      {"sums of exponents 62 to 130 apart, powers of two and halves among them",
       [&](TDifferential& d) {
         // At a gap of 63 the smaller number's leading bit equals the larger's last one, at 64 it
         // is half of that and at 65 a quarter. When a power of two is reduced, the spacing below
         // it halves, so the tie moves to 65.
         constexpr int Gaps[] = {1, 2, 62, 63, 64, 65, 66, 126, 127, 128, 129};
         const int gap = src.Coin() ? Gaps[src.Below(std::size(Gaps))] : src.Near(96, 34);
         const TSoft a = src.Number(src.AnyExponent());
         // Number serves here for the sign alone; the exponent is replaced at once and the
         // significand in the next step.
         TSoft b = exponent(src.Number(0, src.Coin()), (a.SignExponent() & 0x7FFF) - gap);
         b = sig(b, src.Coin() ? IntegerBit | (uint64_t(src.Below(2)) << (src.Coin() ? 0 : src.Below(64))) : IntegerBit | src.Bits());
         const TSoft a2 = src.Coin() ? sig(a, extremeSignificand()) : a;
         // Both orders are checked, since the operand with the larger exponent may come first or
         // second.
         d.Check(plusMinus(), a2, b);
         d.Check(plusMinus(), b, a2);
       }},
      {"differences that cancel, down into the subnormals",
       [&](TDifferential& d) {
         const int e = src.Coin() ? src.Near(1, 70) : src.AnyExponent();
         const TSoft a = src.Number(e);
         uint64_t m = a.Significand();
         // The second significand is within two units of the first, shares its top bits, or is
         // unrelated, so that nearly everything, a random number of leading bits, or little
         // cancels.
         switch (src.Below(3)) {
           case 0: m += static_cast<uint64_t>(src.Near(0, 2)); break;
           case 1: m ^= src.Bits() >> src.Below(64); break;
           default: m = src.Bits() | IntegerBit; break;
         }
         // Adding or flipping bits may have cleared bit 63, so it is set again to keep b from
         // becoming an unnormal number. As b takes a's sign, a - b and a + -b both cancel.
         const TSoft b = exponent(sig(a, m | IntegerBit), e + src.Near(0, 1));
         d.Check(TOp::Sub, a, b);
         d.Check(TOp::Add, a, -b);
       }},
      {"sums at the top of the range",
       [&](TDifferential& d) {
         // One sign for both operands makes the magnitudes add up. Even a number 64 exponents
         // lower can matter: it is half a unit of the largest finite number, whose odd significand
         // makes the tie round up to infinity.
         const bool negative = src.Coin();
         const TSoft a = sig(src.Number(MaxFiniteExponent - src.Below(2), negative), extremeSignificand());
         const TSoft b = sig(src.Number(MaxFiniteExponent - src.Below(66), negative), extremeSignificand());
         d.Check(TOp::Add, a, b);
         d.Check(TOp::Sub, a, -b);
       }},
      {"products and quotients of extreme significands, results at both ends of the range",
       [&](TDifferential& d) {
         const int target = src.Coin() ? src.Near(1, 2) : src.Near(MaxFiniteExponent, 2);
         const int ea = src.AnyExponent();
         const TSoft a = sig(src.Number(ea), extremeSignificand());
         const TSoft m = sig(src.Number(std::clamp(target + Bias - ea, 1, MaxFiniteExponent)), extremeSignificand());
         // Solved for the divisor this time, ea - target + Bias, so that the same a serves for the
         // product and the quotient.
         const TSoft q = sig(src.Number(std::clamp(ea - target + Bias, 1, MaxFiniteExponent)), extremeSignificand());
         d.Check(TOp::Mul, a, m);
         d.Check(TOp::Div, a, q);
       }},
      {"quotients whose digits are estimated too large: dividend and divisor close",
       [&](TDifferential& d) {
         const uint64_t mb = src.Coin() ? extremeSignificand() : IntegerBit | src.Bits();
         const uint64_t near = mb + static_cast<uint64_t>(src.Near(0, 3)) + (src.Coin() ? 0 : src.Bits() >> src.Below(64));
         // If the sum ran past 2^64 the integer bit is lost. The dividend then takes the divisor's
         // own significand, and the quotient is an exact power of two.
         const uint64_t ma = (near & IntegerBit) ? near : mb;
         const int ea = src.Near(Bias, 40);
         d.Check(TOp::Div, TSoft::FromBits(static_cast<uint16_t>(ea), ma), TSoft::FromBits(static_cast<uint16_t>(src.Near(Bias, 40)), mb));
         // The opposite extreme: a dividend at most 7 units below the largest significand, over a
         // divisor that may be close to a power of two, for quotients just under 2.
         d.Check(TOp::Div, TSoft::FromBits(static_cast<uint16_t>(ea), ~uint64_t(src.Below(8))),
                 TSoft::FromBits(static_cast<uint16_t>(Bias), IntegerBit | (src.Bits() >> src.Below(64))));
       }},
      {"roots of extreme significands, both parities of the exponent",
       [&](TDifferential& d) { d.Check(TOp::Sqrt, TSoft::FromBits(static_cast<uint16_t>(1 + src.Below(MaxFiniteExponent)), extremeSignificand())); }},
      {"doubles at their normal range's ends and ties",
       [&](TDifferential& d) {
         // Bias - 1022 is the exponent of the smallest normal double and Bias + 1023 that of the
         // largest, so these results turn subnormal or overflow by a small margin.
         const int e = src.Coin() ? src.Near(Bias - 1022, 2) : src.Near(Bias + 1023, 1);
         uint64_t m = src.Coin() ? extremeSignificand() : IntegerBit | src.Bits();
         // A normal double drops the low 11 bits, and 0x400 is half of its last unit. The nudge
         // gives 0x3FF, which rounds down, 0x400, a tie, or 0x401, which rounds up.
         if (src.Coin()) m = (m & ~uint64_t{0x7FF}) + 0x400 + static_cast<uint64_t>(src.Near(0, 1));  // at a tie
         d.Check(TOp::ToDouble, TSoft::FromBits(static_cast<uint16_t>((src.Coin() ? 0x8000 : 0) | e), m));
         // Keeps the sign and the 52 fraction bits and sets the exponent field to 0, 1, 0x7FE or
         // 0x7FF, both sides of each end of the normal range.
         const uint64_t bits = (src.Bits() & 0x800FFFFFFFFFFFFF) | (uint64_t(src.Coin() ? src.Below(2) : 0x7FE + src.Below(2)) << 52);
         d.Check(TOp::FromDouble, TSoft::FromBits(0, bits));
       }},
      {"comparisons of zeros, neighbours and opposite signs",
       [&](TDifferential& d) {
         const TSoft a = src.Coin() ? (src.Coin() ? Zero : -Zero) : src.Number(src.AnyExponent());
         // Next to a zero, one unit more is the smallest subnormal, so zero is compared with its
         // nearest neighbour too.
         TSoft b = src.Coin() ? (src.Coin() ? Zero : -Zero) : sig(a, a.Significand() + uint64_t(src.Below(2)));
         if (src.Coin()) b = -b;
         d.Check(TOp::Compare, a, b);
       }},
  };
  for (const auto& family : families) {
    SCOPED_TRACE(family.name);
    TDifferential general(General, "general");
    for (int i = 0; i < 20000; ++i) family.run(general);
    if (HaveX87) {
      TDifferential x87;
      // The generator goes on from where the first loop left it, so the x87 sees new operands and
      // not those checked against the general code.
      for (int i = 0; i < 20000; ++i) family.run(x87);
    }
  }
}

// An odd whole number of the given bits, placed at the top of a significand.
uint64_t OddSignificand(TOperands& src, int bits) {
  // Setting the lowest and the highest bit makes the number exactly that many bits long: with 3
  // bits it is 5 or 7, placed at the top. bits must be 1 to 64, as a shift by 64 is undefined.
  const uint64_t odd = (src.Bits() >> (64 - bits)) | 1 | (uint64_t{1} << (bits - 1));
  return odd << (64 - bits);
}

// Results on or next to a midpoint of the 64-bit grid, which random operands
// almost never give: products of odd numbers of 65 or 66 bits, and quotients
// and roots that are exact, then the operand one unit up or down.
TEST(SoftExtendedTest, NearMidpointsRoundAsOnTheX87) {
  if (!HaveX87) GTEST_SKIP() << "no x87 to compare with";
  constexpr long Rounds = 200000;
  TOperands src(7);
  TDifferential diff;
  // A third of the draws are 0, so the exact case stays among the nudged ones.
  const auto nudged = [&src](TSoft x) {
    return TSoft::FromBits(x.SignExponent(), x.Significand() + static_cast<uint64_t>(src.Near(0, 1)));
  };
  const auto withExponent = [](TSoft x, int exponent) {
    return TSoft::FromBits(static_cast<uint16_t>((x.SignExponent() & 0x8000) | exponent), x.Significand());
  };
  for (long i = 0; i < Rounds; ++i) {
    const int target = src.ResultExponent();
    const int ea = src.Near(Bias, 8000);
    // a * b with 65 or 66 product bits: a tie half the time.
    const int bits = 2 + src.Below(62);
    const TSoft a = TSoft::FromBits(static_cast<uint16_t>(ea), OddSignificand(src, bits));
    const TSoft b = src.Number(0);
    const TSoft factor = withExponent(TSoft::FromBits(0, OddSignificand(src, 66 - bits)),
                                      std::clamp(target + Bias - ea, 1, MaxFiniteExponent));
    // An odd product of 65 bits has one bit too many, and that bit is a 1: exactly half a unit.
    // With 66 bits the two surplus bits are 01 or 11, a quarter unit to either side of the
    // midpoint.
    diff.Check(TOp::Mul, a, factor);
    diff.Check(TOp::Mul, nudged(a), factor);
    // q * d exact (32 bits each), divided by d again, nudged.
    const TSoft q = TSoft::FromBits(static_cast<uint16_t>(std::clamp(target, 1, MaxFiniteExponent)),
                                    OddSignificand(src, 1 + src.Below(32)));
    const TSoft d = withExponent(TSoft::FromBits(0, OddSignificand(src, 1 + src.Below(32))), src.Near(Bias, 60));
    // Two factors of at most 32 bits fill at most 64, so within the normal range nothing is
    // rounded and the division returns q. Where the range ends and this fails, the comparison
    // still holds, as both sides divide the same operands.
    const TSoft product = q * d;
    diff.Check(TOp::Div, product, d);
    diff.Check(TOp::Div, nudged(product), d);
    diff.Check(TOp::Div, b, d);  // a subnormal dividend
    // r * r exact, its root, nudged.
    const TSoft r = TSoft::FromBits(static_cast<uint16_t>(src.AnyExponent() / 2 + Bias / 2),
                                    OddSignificand(src, 1 + src.Below(32)));
    // r's exponent runs from 8191 to 24574, and twice that less the bias 16383 runs from -1 to
    // 32765, so the squares cover the whole range without overflowing.
    const TSoft square = r * r;
    diff.Check(TOp::Sqrt, square);
    diff.Check(TOp::Sqrt, nudged(square));
    diff.Check(TOp::Sqrt, withExponent(nudged(square), src.Near(0, 1) + 1));  // near the bottom of the range
  }
  RecordProperty("operations", std::to_string(diff.Count()));
}

// What a checked function gave: its result's bits, or the kind it threw.
struct TOutcome {
  // Fields that do not apply keep these defaults, so == on two values or two exceptions is not
  // upset by leftovers.
  bool threw = false;
  EArithError::TKind kind = EArithError::TKind::InvalidOp;
  uint64_t bits = 0;
  uint16_t signExponent = 0;
  bool operator==(const TOutcome&) const = default;
};

void PrintTo(const TOutcome& o, std::ostream* os) {
  if (o.threw) {
    *os << "threw kind " << static_cast<int>(o.kind);
  } else {
    *os << Hex(o.signExponent, o.bits);
  }
}

template <class F>
TOutcome Outcome(F f) {
  // Only EArithError becomes an outcome. Any other exception passes through and fails the test.
  try {
    return f();
  } catch (const EArithError& e) {
    return {true, e.Kind()};
  }
}

// The checked function's return type picks the overload. Doubles and integers go into bits with
// signExponent 0, in the same layout as a TResult.
TOutcome Value(TSoft x) { return {false, EArithError::TKind::InvalidOp, x.Significand(), x.SignExponent()}; }
TOutcome Value(double d) { return {false, EArithError::TKind::InvalidOp, BitCast<uint64_t>(d), 0}; }
TOutcome Value(int64_t i) { return {false, EArithError::TKind::InvalidOp, static_cast<uint64_t>(i), 0}; }

enum class TChecked { Div, Sqrt, Store, Trunc, Round, Floor };

const char* CheckedName(TChecked f) {
  // Must follow the order of TChecked, whose value is the index.
  static const char* const names[] = {"FDiv", "FSqrt", "FStore", "FTrunc", "FRound", "FFloor"};
  return names[static_cast<int>(f)];
}

// Calls the throwing functions on the type, so failures arrive as exceptions and not as flags.
// Only FDiv uses b.
TOutcome SoftChecked(TChecked f, TSoft a, TSoft b) {
  return Outcome([&]() {
    switch (f) {
      case TChecked::Div:
        return Value(FDiv(a, b));
      case TChecked::Sqrt:
        return Value(FSqrt(a));
      case TChecked::Store:
        return Value(FStore(a));
      case TChecked::Trunc:
        return Value(FTrunc(a));
      case TChecked::Round:
        return Value(FRound(a));
      case TChecked::Floor:
        return Value(FFloor(a));
    }
    return TOutcome{};
  });
}

TEST(SoftExtendedTest, CheckedFunctionsFailAsFloatMathsDo) {
  using TKind = EArithError::TKind;
  // An infinite result counts as Overflow even if an infinity went in, as Inf / 1 and the root of
  // Inf show, whereas a NaN result is InvalidOp. Conversions to int64 fail with InvalidOp when the
  // number does not fit.
  const struct {
    TChecked f;
    TSoft a;
    TSoft b;
    TKind kind;
  } failing[] = {
      {TChecked::Div, Zero, -Zero, TKind::InvalidOp},
      {TChecked::Div, DefaultNaN, Zero, TKind::InvalidOp},
      {TChecked::Div, -One, Zero, TKind::ZeroDivide},
      {TChecked::Div, Inf, Zero, TKind::ZeroDivide},  // no ZE on the x87, but FDiv checks b first
      {TChecked::Div, Inf, Inf, TKind::InvalidOp},
      {TChecked::Div, MaxFinite, Bits(0x3FFE, IntegerBit), TKind::Overflow},
      {TChecked::Div, Inf, One, TKind::Overflow},
      {TChecked::Sqrt, -One, Zero, TKind::InvalidOp},
      {TChecked::Sqrt, DefaultNaN, Zero, TKind::InvalidOp},
      {TChecked::Sqrt, Inf, Zero, TKind::Overflow},
      {TChecked::Store, Bits(0x43FF, IntegerBit), Zero, TKind::Overflow},  // 2^1024
      {TChecked::Store, -Inf, Zero, TKind::Overflow},
      {TChecked::Store, Bits(0x7FFF, 0x8000000000000001), Zero, TKind::InvalidOp},
      {TChecked::Trunc, Bits(0x403E, IntegerBit), Zero, TKind::InvalidOp},
      {TChecked::Round, -Bits(0x403E, 0x8000000000000001), Zero, TKind::InvalidOp},
      {TChecked::Round, DefaultNaN, Zero, TKind::InvalidOp},
      {TChecked::Floor, -Inf, Zero, TKind::Overflow},
  };
  for (const auto& c : failing) {
    EXPECT_EQ(SoftChecked(c.f, c.a, c.b), (TOutcome{true, c.kind})) << CheckedName(c.f) << Hex(c.a) << Hex(c.b);
  }
  // 2^-1076 is a quarter of the smallest double, 2^-1074, so it is stored as 0 without an
  // exception.
  EXPECT_EQ(SoftChecked(TChecked::Store, Bits(0x3BCB, IntegerBit), Zero), Value(0.0));  // underflow passes
  // -2^63 is the lower end of int64, so it passes although 2^63 fails in the table above.
  EXPECT_EQ(SoftChecked(TChecked::Trunc, -Bits(0x403E, IntegerBit), Zero), Value(INT64_MIN));

#if defined(SAMPLORA_HAVE_X87) && !SAMPLORA_EXTENDED_IS_SOFT
  // The same outcome as FloatMath's functions on long double, operand for operand.
  const auto floatMath = [](TChecked f, TSoft a, TSoft b) {
    // Overloads on long double do the work here, and extended results are turned back into the
    // type, so both sides yield outcomes that == can compare.
    return Outcome([&]() {
      const long double x = ToX87(a);
      switch (f) {
        case TChecked::Div:
          return Value(FromX87(FDiv(x, ToX87(b))));
        case TChecked::Sqrt:
          return Value(FromX87(FSqrt(x)));
        case TChecked::Store:
          return Value(FStore(x));
        case TChecked::Trunc:
          return Value(FTrunc(x));
        case TChecked::Round:
          return Value(FRound(x));
        case TChecked::Floor:
          return Value(FromX87(FFloor(x)));
      }
      return TOutcome{};
    });
  };
  const std::vector<TSoft> specials = SpecialOperands();
  std::vector<TSoft> operands = specials;
  TOperands src(99);
  for (int i = 0; i < 2000; ++i)
    operands.push_back(src.Number(src.Coin() ? src.Near(Bias + 40, 40) : src.AnyExponent()));
  for (TSoft a : operands) {
    // Divisors come from the special list alone: 2052 dividends with 52 divisors make 106704
    // divisions, where all pairs would be over four million.
    for (TSoft b : specials) {
      EXPECT_EQ(SoftChecked(TChecked::Div, a, b), floatMath(TChecked::Div, a, b)) << "FDiv" << Hex(a) << Hex(b);
    }
    for (TChecked f : {TChecked::Sqrt, TChecked::Store, TChecked::Trunc, TChecked::Round, TChecked::Floor}) {
      EXPECT_EQ(SoftChecked(f, a, Zero), floatMath(f, a, Zero)) << CheckedName(f) << Hex(a);
    }
  }
#endif
}

}  // namespace
