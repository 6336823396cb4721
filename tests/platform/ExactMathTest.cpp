/*
 * Checks ExactLn and ExactExp in three ways that back each other up. Tables of hard arguments
 * demand exact results and run with either kind of TExtended. Where long double is the native
 * 64-bit-significand type, random arguments are also compared with quad precision, wherever that
 * is accurate enough to settle the rounding, and with glibc to within one unit. The generators
 * have fixed seeds, so a failing argument comes up again on the next run.
 */
#include "platform/ExactMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#ifdef SAMPLORA_HAVE_QUADMATH
extern "C" {
#include <quadmath.h>
}
#endif

namespace {

constexpr TExtended kInf = std::numeric_limits<TExtended>::infinity();

#if !SAMPLORA_EXTENDED_IS_SOFT
// Spacing of 64-bit values around a normal x. For 1.0, frexp gives e = 1, so the result is 2^-63.
long double Ulp(long double x) {
  int e;
  std::frexp(x, &e);
  return std::ldexp(1.0L, e - 64);
}

// A long double with a random 64-bit significand and binary exponent in [lo, hi).
long double RandomLd(std::mt19937_64& gen, int lo, int hi) {
  // Setting the top bit puts mant in [2^63, 2^64), so the result lies in [2^e, 2^(e+1)). Down in
  // the subnormal range ldexp has to round low bits away.
  const uint64_t mant = gen() | uint64_t{1} << 63;
  const int e = lo + static_cast<int>(gen() % static_cast<uint64_t>(hi - lo));
  return std::ldexp(static_cast<long double>(mant), e - 63);
}
#endif

// NaN is the one value unequal to itself, so EXPECT_EQ could never confirm it.
bool IsNaN(TExtended x) { return x != x; }

struct TCase {
  const char* name;
  TExtended x;
  TExtended expected;
};

// Expected values come from 400-bit evaluations; most lie within 2^-120 of a
// rounding midpoint or at the ends of the range, where rounding twice (through
// a wider format) or a faithful-only library gets them wrong.
TEST(ExactMathTest, LnOfEdgeArgumentsIsCorrectlyRounded) {
  // The square term decides some of these: ln(1 + 2^-63) is close to 2^-63 - 2^-127, which is
  // exactly 0xffffffffffffffffp-127, one unit below 2^-63.
  const TCase cases[] = {
      {"1", 1.0L, 0.0L},
      {"2", 2.0L, 0x2c5c85fdf473de6bp-62L},
      {"1.5", 1.5L, 0x67cc8fb2fe612fcbp-64L},
      {"smallest subnormal", 0x1p-16445L, -0x2c86ce2daa80dcdbp-48L},
      {"smallest normal", 0x1p-16382L, -0xb16c8c671210eb3p-46L},
      {"largest finite", std::numeric_limits<TExtended>::max(), 0x2c5c85fdf473de6bp-48L},
      {"1 - 2^-63: past a midpoint by 2^-190/3", 0xf.ffffffffffffffep-4L, -0x8000000000000001p-126L},
      {"1 + 3*2^-62", 0x8.000000000000003p-3L, 0x5fffffffffffffffp-124L},
      {"1 + 2^-63", 0x8.000000000000001p-3L, 0xffffffffffffffffp-127L},
      {"2^-32, the smallest draw", 0x1p-32L, -0x2c5c85fdf473de6bp-57L},
      {"1 - 2^-32, the largest draw", 0xffffffffp-32L, -0x200000001p-65L},
      {"+inf", kInf, kInf},
      {"0", 0.0L, -kInf},
  };
  for (const auto& c : cases) EXPECT_EQ(ExactLn(c.x), c.expected) << c.name;
  EXPECT_TRUE(IsNaN(ExactLn(-1.0_ext)));
  EXPECT_TRUE(IsNaN(ExactLn(std::numeric_limits<TExtended>::quiet_NaN())));
}

TEST(ExactMathTest, ExpOfEdgeArgumentsIsCorrectlyRounded) {
  // The range limits are tested from both sides with adjacent arguments: 0x2c5c85fdf473de6bp-48
  // equals 0xb17217f7d1cf79acp-50, one unit above the last argument with a finite result. The two
  // arguments around underflow to 0 are neighbours in the same way.
  const TCase cases[] = {
      {"0", 0.0L, 1.0L},
      {"-2", -2.0L, 0x8a95551dfc0e5cffp-66L},
      {"10.5", 10.5L, 0x2376e02bd09a766fp-46L},
      {"2^-20", 0x1p-20L, 0x8000080000400001p-63L},
      {"2^-64: just above the midpoint 1 + 2^-64", 0x1p-64L, 0x8000000000000001p-63L},
      {"-2^-65: just above the midpoint 1 - 2^-65", -0x1p-65L, 1.0L},
      {"-2^-65 - 2^-128: just below it", -0x8.000000000000001p-68L, 0xffffffffffffffffp-64L},
      {"1.5 * 2^-63: above its midpoint by the square term", 0xc.0p-66L, 0x4000000000000001p-62L},
      {"largest argument with a finite result", 0xb17217f7d1cf79abp-50L, 0xffffffffffffcd87p16320L},
      {"smallest argument that overflows", 0x2c5c85fdf473de6bp-48L, kInf},
      {"subnormal result", -0xb.1c4ad47ba4c8e2ep+10L, 0x4a40e9fcc06cdb97p-16476L},
      {"deep subnormal result", -0xb.21aa0abaf3b7c2bp+10L, 0x947d23196f4a781p-16504L},
      {"smallest argument giving the smallest subnormal", -0xb21dfe7f09e2baa9p-50L, 0x1p-16445L},
      {"largest argument that underflows to 0", -0x590eff3f84f15d55p-49L, 0.0L},
      {"+inf", kInf, kInf},
      {"-inf", -kInf, 0.0L},
  };
  for (const auto& c : cases) EXPECT_EQ(ExactExp(c.x), c.expected) << c.name;
  EXPECT_TRUE(IsNaN(ExactExp(std::numeric_limits<TExtended>::quiet_NaN())));
}

#if defined(SAMPLORA_HAVE_QUADMATH) && !SAMPLORA_EXTENDED_IS_SOFT

// The quad-precision value rounded to 64 bits, when it decides the rounding:
// a 113-bit result farther than 2^-100 (relative) from a midpoint of the
// 64-bit grid. Returns false otherwise.
bool QuadRounded(__float128 q, long double& out) {
  out = static_cast<long double>(q);
  // Zero and infinity have no useful spacing to measure, so they are accepted as they are.
  if (out == 0 || std::isinf(out)) return true;
  const __float128 diff = q - static_cast<__float128>(out);
  const __float128 half = static_cast<__float128>(Ulp(out)) / 2;
  const __float128 margin = static_cast<__float128>(std::fabs(out)) * static_cast<__float128>(0x1p-100L);
  // A midpoint normally lies half a unit from out. Below a power of two the spacing halves, so
  // there it lies a quarter unit away; the second test covers that and is simply applied to every
  // value.
  return fabsq(fabsq(diff) - half) > margin && fabsq(fabsq(diff) - half / 2) > margin;
}

TEST(ExactMathTest, AgreesWithQuadPrecisionOnRandomAndSamplerArguments) {
  std::mt19937_64 gen(20240611);
  int checked = 0;
  auto checkLn = [&](long double x) {
    long double ref;
    if (!QuadRounded(logq(static_cast<__float128>(x)), ref)) return;
    ++checked;
    // ASSERT_EQ leaves only the lambda, so the loop goes on to the next argument after a mismatch.
    ASSERT_EQ(ExactLn(x), ref) << std::hexfloat << x;
  };
  auto checkExp = [&](long double x) {
    long double ref;
    if (!QuadRounded(expq(static_cast<__float128>(x)), ref)) return;
    ++checked;
    ASSERT_EQ(ExactExp(x), ref) << std::hexfloat << x;
  };
  for (int i = 0; i < 100000; ++i) {
    checkLn(RandomLd(gen, -16445, 16384));
    checkLn(RandomLd(gen, -40, 40));
    // Close to 1 the logarithm nearly cancels to 0, which is where relative accuracy is hardest to
    // keep.
    checkLn(1.0L + (gen() % 2 ? 1 : -1) * RandomLd(gen, -64, -8));
    checkLn(static_cast<long double>(gen() >> 32 | 1) * 0x1p-32L);  // the draws of the stream
    // Magnitudes reach almost 2^14 = 16384, past both the overflow and the underflow limits of
    // exp.
    checkExp((gen() % 2 ? 1 : -1) * RandomLd(gen, -80, 14));
    checkExp((gen() % 2 ? 1 : -1) * RandomLd(gen, 0, 4));
    checkExp(-11355.0L - 45 * static_cast<long double>(gen() >> 11) * 0x1p-53L);  // subnormal results
  }
  // Seven checks per round make 700000 candidates. The bound keeps the test from passing when
  // QuadRounded turns too many of them away.
  EXPECT_GT(checked, 650000);
}

#endif

#if defined(__GLIBC__) && !SAMPLORA_EXTENDED_IS_SOFT

// glibc's x87 logl and expl are faithful, not always correctly rounded: they
// may differ by one unit in the last place, never more.
TEST(ExactMathTest, StaysWithinOneUlpOfGlibc) {
  std::mt19937_64 gen(7);
  for (int i = 0; i < 100000; ++i) {
    const long double x = RandomLd(gen, -1000, 1000);
    const long double ln = ExactLn(x);
    EXPECT_LE(std::fabs(ln - logl(x)), Ulp(ln)) << std::hexfloat << x;
    const long double y = (gen() % 2 ? 1 : -1) * RandomLd(gen, -40, 13);
    const long double ex = ExactExp(y);
    // Ulp assumes a full 64-bit significand, which subnormals lack, and inf - inf would give NaN
    // and fail the comparison.
    if (ex > 0x1p-16382L && !std::isinf(ex)) {
      EXPECT_LE(std::fabs(ex - expl(y)), Ulp(ex)) << std::hexfloat << y;
    }
  }
}

#endif

}  // namespace
