/*
 * Tests how a TProbDist is set up, sampled, bounded and made to fail. MakeDist builds a
 * distribution from slot and value pairs; Sample and SampleRowFrom then draw from a 32-bit state
 * that the caller owns and they advance. TStream steps the same generator separately, so a test
 * can compute a value by hand and also check the state left behind, which reveals a draw too many
 * or too few. Seeds are fixed, so runs repeat exactly. Where a state is used for a second run it
 * must be set back to its seed first.
 */
#include "prob/TProbDistDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/FloatMath.h"
#include "platform/Random.h"
#include "tests/MakeDist.h"

namespace {

// An independent copy of the generator, so expected values do not come from
// the code under test.
struct TStream {
  // Unsigned, so the multiplication wraps modulo 2^32 as the generator needs; a signed type would
  // overflow.
  uint32_t state;
  int draws = 0;
  double U() {
    // The state steps before it is read, so the seed itself is never the first draw. Dividing by
    // 2^32 gives a value from 0 to 1 - 2^-32, exact in a double.
    state = state * 134775813u + 1u;
    ++draws;
    return state / 4294967296.0;
  }
};

// The seed whose next draw makes the state 0 (U = 0).
uint32_t SeedBeforeZero() {
  uint32_t inverse = 134775813u;
  // Newton's iteration for the inverse modulo 2^32. An odd number is its own inverse modulo 8, so
  // the start has 3 right bits, and each pass doubles them: 6, 12, 24, 48. The fifth pass changes
  // nothing.
  for (int i = 0; i < 5; ++i) inverse *= 2u - 134775813u * inverse;
  // Solves state * 134775813 + 1 = 0 modulo 2^32, which makes the state -1 times the inverse.
  return (0u - 1u) * inverse;
}

TEST(TProbDistTest, StartsAsUniformOnZeroOne) {
  TProbDist dist;
  EXPECT_EQ(dist.DistType, dtUniform);
  EXPECT_EQ(dist.ParamSet, 3);
  EXPECT_EQ(dist.Params[SlotA], 0.0);
  EXPECT_EQ(dist.Params[SlotB], 1.0);
  for (int slot = 3; slot <= 9; ++slot) EXPECT_EQ(dist.Params[slot], 0.0) << slot;
}

TEST(TProbDistTest, SetDistTypeWritesParamSetAndKeepsParams) {
  const struct {
    TDistType kind;
    // Slot k is bit k - 1 of the set: the binomial's slots 7 and 8 give 64 + 128 = 192, the
    // normal's 5 and 6 give 16 + 32 = 48.
    TParamSet set;
  } cases[] = {{dtBernoulli, 128}, {dtBinomial, 192}, {dtExponential, 256}, {dtGeometric, 128},
               {dtLognormal, 48},  {dtNormal, 48},    {dtUniform, 3}};
  // One object goes through all the kinds, so a bit left over from the kind before would show in
  // the next set.
  TProbDist dist;
  dist.Params[SlotA] = -2.0;
  dist.Params[SlotB] = 7.0;
  for (const auto& c : cases) {
    dist.SetDistType(c.kind);
    EXPECT_EQ(dist.DistType, c.kind);
    EXPECT_EQ(dist.ParamSet, c.set) << int(c.kind);
  }
  EXPECT_EQ(dist.Params[SlotA], -2.0);
  EXPECT_EQ(dist.Params[SlotB], 7.0);
  // Pins the enum's numeric value, so reordering the kinds fails here.
  EXPECT_EQ(static_cast<TDistType>(6), dtUniform);
}

TEST(TProbDistTest, EachKindTakesItsDrawsInOrder) {
  // Expected values are computed here from the same draws, in the stated order.
  for (uint32_t seed : {1u, 777u, 0xDEADBEEFu}) {
    {
      TStream s{seed};
      uint32_t state = seed;
      TProbDist d = MakeDist(dtUniform, {{1, 2.0}, {2, 5.0}});
      // Computed in long double and rounded to double once at the end. The comparison is exact, so
      // rounding at any other point could differ in the last bit.
      EXPECT_EQ(d.Sample(state), static_cast<double>(2.0L + 3.0L * s.U()));
      EXPECT_EQ(state, s.state);
    }
    {
      TStream s{seed};
      uint32_t state = seed;
      TProbDist d = MakeDist(dtExponential, {{9, 2.0}});
      EXPECT_EQ(d.Sample(state), static_cast<double>(-(1.0L / 2.0L) * std::log(static_cast<long double>(s.U()))));
      EXPECT_EQ(state, s.state);
    }
    {
      TStream s{seed};
      uint32_t state = seed;
      TProbDist d = MakeDist(dtGeometric, {{8, 0.3}});
      const long double lnU = std::log(static_cast<long double>(s.U()));
      // The 0.3 is a double widened to long double, as a stored parameter would be; writing 0.7L
      // instead would give a slightly different logarithm.
      EXPECT_EQ(d.Sample(state), static_cast<double>(std::floor(lnU / std::log(1.0L - 0.3))));
      EXPECT_EQ(state, s.state);
    }
    {
      TStream s{seed};
      uint32_t state = seed;
      TProbDist d = MakeDist(dtBinomial, {{7, 2.5}, {8, 0.4}});  // 2.5 rounds to 2 trials
      double expected = 0;
      // A trial succeeds when U is strictly below p, one draw per trial.
      for (int i = 0; i < 2; ++i) expected += s.U() < 0.4 ? 1 : 0;
      EXPECT_EQ(d.Sample(state), expected);
      EXPECT_EQ(state, s.state);
    }
    {
      TStream s{seed};
      uint32_t state = seed;
      TProbDist d = MakeDist(dtNormal, {{5, 10.0}, {6, 4.0}});
      // Intermediate results are rounded to double as they are stored.
      double u1, u2, sq = 2.0;
      // Points of the square outside the unit circle are thrown away, so the number of draws
      // depends on the seed.
      while (sq > 1.0) {
        u1 = 2.0 * s.U() - 1.0;
        u2 = 2.0 * s.U() - 1.0;
        sq = static_cast<double>(static_cast<long double>(u1) * u1 + static_cast<long double>(u2) * u2);
      }
      const double f = std::sqrt(-2.0L * std::log(static_cast<long double>(sq)) / sq);
      // One more draw picks which of the two normal values is returned; the other is dropped, and
      // nothing is carried over to the next call.
      const double z = s.U() < 0.5 ? static_cast<double>(static_cast<long double>(f) * u1)
                                   : static_cast<double>(static_cast<long double>(f) * u2);
      // Slot 6 holds the variance, so 4 scales z by 2.
      EXPECT_EQ(d.Sample(state), static_cast<double>(2.0L * z + 10.0L));
      EXPECT_EQ(state, s.state);
      // Two draws per try and one for the choice always make an odd count.
      EXPECT_EQ(s.draws % 2, 1);
    }
  }
}

TEST(TProbDistTest, DrawCountsPerKind) {
  const struct {
    TDistType kind;
    std::initializer_list<std::pair<int, double>> params;
    int draws;
  } cases[] = {
      {dtBernoulli, {{8, 0.5}}, 1},
      {dtBinomial, {{7, 1.0}, {8, 0.5}}, 1},
      {dtBinomial, {{7, 3.5}, {8, 0.5}}, 4},  // half to even
      {dtBinomial, {{7, 2.5}, {8, 0.5}}, 2},
      {dtBinomial, {{7, 0.0}, {8, 0.5}}, 0},
      {dtBinomial, {{7, -3.0}, {8, 0.5}}, 0},
      {dtExponential, {{9, 1.0}}, 1},
      {dtGeometric, {{8, 0.5}}, 1},
      {dtUniform, {{1, 0.0}, {2, 1.0}}, 1},
  };
  for (const auto& c : cases) {
    uint32_t state = 99;
    TProbDist d = MakeDist(c.kind, c.params);
    d.Sample(state);
    // The final state shows the number of draws without looking inside Sample. A binomial whose
    // count is zero or negative must match a skip of 0 draws.
    EXPECT_EQ(state, RandSkip(99, c.draws)) << int(c.kind) << " draws " << c.draws;
  }
}

TEST(TProbDistTest, PolarMethodTakesTwoDrawsPerTryPlusOne) {
  // Count the tries independently for many seeds; lognormal draws like normal.
  for (TDistType kind : {dtNormal, dtLognormal}) {
    for (uint32_t seed = 0; seed < 200; ++seed) {
      TStream s{seed * 7919u};
      int tries = 0;
      // Any value above 1 will do; it forces the first try.
      double sq = 2.0;
      while (sq > 1.0) {
        const double u1 = 2.0 * s.U() - 1.0, u2 = 2.0 * s.U() - 1.0;
        sq = u1 * u1 + u2 * u2;
        ++tries;
      }
      uint32_t state = seed * 7919u;
      TProbDist d = MakeDist(kind, {{5, 0.0}, {6, 1.0}});
      d.Sample(state);
      // A point accepted on the second try, for example, means 2 * 2 + 1 = 5 draws.
      ASSERT_EQ(state, RandSkip(seed * 7919u, 2 * tries + 1)) << seed;
    }
  }
}

// Rests on the strict comparison U < p: U is at least 0, so p = 0 never succeeds, and at most 1 -
// 2^-32, so p = 1 always does.
TEST(TProbDistTest, ExtremeProbabilitiesGiveFixedOutcomes) {
  uint32_t state = 5;
  TProbDist never = MakeDist(dtBinomial, {{7, 10.0}, {8, 0.0}});
  TProbDist always = MakeDist(dtBinomial, {{7, 10.0}, {8, 1.0}});
  TProbDist coinNever = MakeDist(dtBernoulli, {{8, 0.0}});
  TProbDist coinAlways = MakeDist(dtBernoulli, {{8, 1.0}});
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(never.Sample(state), 0.0);
    EXPECT_EQ(always.Sample(state), 10.0);
    EXPECT_EQ(coinNever.Sample(state), 0.0);
    EXPECT_EQ(coinAlways.Sample(state), 1.0);
  }
}

TEST(TProbDistTest, BoundsAndMoments) {
  const double sd = std::sqrt(4.0);
  const struct {
    TDistType kind;
    std::initializer_list<std::pair<int, double>> params;
    // The bounds are for display rather than hard limits: the normal's lie 2.3263 standard
    // deviations out, and the exponential's upper one leaves 1 % above it, -ln(0.01) / 2 = 2.303.
    // Bernoulli and binomial end 0.01 past their greatest value. The geometric counts failures
    // before the first success, so p = 0.5 has mean 0.5 / 0.5 = 1 and variance 0.5 / 0.25 = 2.
    double lower, upper, mean, variance;
  } cases[] = {
      {dtBernoulli, {{8, 0.3}}, 0, 1.01, 0.3, 0.3 * 0.7},
      {dtBinomial, {{7, 5.0}, {8, 0.5}}, 0, 5.01, 2.5, 1.25},
      {dtExponential, {{9, 2.0}}, 0, -std::log(0.01) / 2.0, 0.5, 0.25},
      {dtGeometric, {{8, 0.5}}, 0, std::log(0.01) / std::log(0.5), 1.0, 2.0},
      {dtLognormal, {{5, 0.0}, {6, 1.0}}, 0, std::exp(2.3263), std::exp(0.5), std::exp(1.0) * (std::exp(1.0) - 1)},
      {dtNormal, {{5, 10.0}, {6, 4.0}}, 10 - 2.3263 * sd, 10 + 2.3263 * sd, 10.0, 4.0},
      {dtUniform, {{1, -1.0}, {2, 3.0}}, -1.0, 3.0, 1.0, 16.0 / 12.0},
  };
  for (const auto& c : cases) {
    TProbDist d = MakeDist(c.kind, c.params);
    EXPECT_NEAR(d.GetBound(true), c.lower, 1e-12) << int(c.kind);
    EXPECT_NEAR(d.GetBound(false), c.upper, 1e-12) << int(c.kind);
    EXPECT_NEAR(d.Mean(), c.mean, 1e-12) << int(c.kind);
    EXPECT_NEAR(d.Variance(), c.variance, 1e-12) << int(c.kind);
  }
  // Compared exactly, where the table above allows 1e-12.
  EXPECT_EQ(MakeDist(dtBernoulli, {{8, 0.3}}).GetBound(false), 1.01);
  EXPECT_EQ(MakeDist(dtBinomial, {{7, 5.0}}).GetBound(false), 5.01);
  // Geometric without successes: infinite moments stand in as 1e300.
  EXPECT_EQ(MakeDist(dtGeometric, {{8, 0.0}}).Mean(), 1e300);
  EXPECT_EQ(MakeDist(dtGeometric, {{8, 0.0}}).Variance(), 1e300);
}

// With p = 0 the geometric divides by ln(1) = 0, with p = 1 it needs ln(0), and e^1000 is beyond
// the largest double, about e^709.78. Mean and Variance return 1e300 for p = 0, while Sample and
// the upper bound raise.
TEST(TProbDistTest, ArithmeticFailuresRaiseAndKeepFields) {
  const struct {
    const char* name;
    TDistType kind;
    std::initializer_list<std::pair<int, double>> params;
    uint32_t seed;
    bool sample, upperBound;
  } cases[] = {
      {"geometric p = 0", dtGeometric, {{8, 0.0}}, 1, true, true},
      {"geometric p = 1", dtGeometric, {{8, 1.0}}, 1, true, true},
      {"lognormal overflow", dtLognormal, {{5, 1000.0}, {6, 1.0}}, 1, true, true},
  };
  for (const auto& c : cases) {
    TProbDist d = MakeDist(c.kind, c.params);
    // Copied before the failing calls, so that a field changed on the way to the exception is
    // noticed.
    const TProbDist before = d;
    uint32_t state = c.seed;
    if (c.sample) {
      EXPECT_THROW(d.Sample(state), EArithError) << c.name;
    }
    if (c.upperBound) {
      EXPECT_THROW(d.GetBound(false), EArithError) << c.name;
    }
    EXPECT_EQ(d.DistType, before.DistType) << c.name;
    for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(d.Params[slot], before.Params[slot]) << c.name;
  }
}

TEST(TProbDistTest, StateZeroStandsForHalfAStepInLogarithms) {
  // U = 0 would be ln(0); the draw reads as 2^-33 and the stream goes on as usual.
  const struct {
    TDistType kind;
    std::initializer_list<std::pair<int, double>> params;
    // The geometric's 33 is ln(2^-33) / ln(0.5), already whole before it is rounded down.
    double expected;
  } cases[] = {
      {dtExponential, {{9, 1.0}}, static_cast<double>(-FLn(0x1p-33_ext))},
      {dtExponential, {{9, 4.0}}, static_cast<double>(-FLn(0x1p-33_ext) / 4)},
      {dtGeometric, {{8, 0.5}}, 33.0},
  };
  for (const auto& c : cases) {
    TProbDist d = MakeDist(c.kind, c.params);
    uint32_t state = SeedBeforeZero();
    EXPECT_EQ(d.Sample(state), c.expected);
    // The half step is used for the logarithm only and must not be written back to the state.
    EXPECT_EQ(state, 0u);
    double row[3];
    state = SeedBeforeZero();
    d.SampleRowFrom(state, row, 3);
    EXPECT_EQ(row[0], c.expected);
    // The first of the three values leaves the state at 0, so two more draws follow from there.
    EXPECT_EQ(state, RandSkip(0, 2));
  }
}

TEST(TProbDistTest, LargestMagnitudeBoundsEveryDrawAndTheSmallestLogDrawReachesIt) {
  const struct {
    TDistType kind;
    std::initializer_list<std::pair<int, double>> params;
  } cases[] = {
      {dtBernoulli, {{8, 0.5}}},
      {dtBinomial, {{7, 20}, {8, 0.9}}},
      {dtExponential, {{9, 0.25}}},
      {dtGeometric, {{8, 0.01}}},
      {dtLognormal, {{5, -3.0}, {6, 4.0}}},
      {dtNormal, {{5, -1e300}, {6, 1e200}}},
      {dtNormal, {{5, 2.0}, {6, 9.0}}},
      {dtUniform, {{1, -7.0}, {2, 3.0}}},
  };
  std::vector<double> row(200000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TProbDist d = MakeDist(c.kind, c.params);
    // The bound must hold for any draw, not just those made here, so it is checked from both
    // sides: no sample may exceed it, and it may not be needlessly large.
    const double bound = d.LargestMagnitude();
    uint32_t state = 12345;
    d.SampleRowFrom(state, row.data(), static_cast<int>(row.size()));
    double largest = 0;
    for (double x : row) largest = std::max(largest, std::fabs(x));
    EXPECT_LE(largest, bound);
    // Within a small factor, but for the lognormal, whose exponent's bound is
    // twice what 200000 draws reach.
    if (c.kind != dtLognormal) {
      EXPECT_GT(largest, bound / 4) << "a bound this loose refuses settings that work";
    }
    if (c.kind == dtExponential || c.kind == dtGeometric) {
      state = SeedBeforeZero();
      // The zero state reads as 2^-33, the smallest argument the logarithm gets and so the largest
      // result. The bound must equal it exactly, not just approach it.
      EXPECT_EQ(std::fabs(d.Sample(state)), bound);
    }
  }
  // 33 ln 2 is about 22.9, and divided by 1e-320 it overflows a double.
  EXPECT_THROW(MakeDist(dtExponential, {{9, 1e-320}}).LargestMagnitude(), EArithError);
  EXPECT_THROW(MakeDist(dtGeometric, {{8, 1.0}}).LargestMagnitude(), EArithError);
  // A mean of 710 is already past ln of the largest double, about 709.78, even before any spread
  // is added.
  EXPECT_THROW(MakeDist(dtLognormal, {{5, 710.0}, {6, 1.0}}).LargestMagnitude(), EArithError);
}

// Runs m calls of Sample from `state`; returns the values and leaves `state` after them.
std::vector<double> OneByOne(const TProbDist& dist, uint32_t& state, int m) {
  std::vector<double> row(m);
  for (double& x : row) x = dist.Sample(state);
  return row;
}

TEST(TProbDistTest, RowEqualsSamplesOneByOneForBernoulliAndBinomial) {
  // With p = 1e-9 only the states 0 to 4 succeed, since 1e-9 * 2^32 is about 4.29; an error in how
  // a row compares draws with p would show at such an edge.
  const double ps[] = {0.0, 1e-9, 0.3, 0.5, 1.0};
  // Counts that round to even (2.5 to 2, 3.5 to 4) and counts that take no draws stand beside
  // ordinary ones.
  const double ns[] = {1, 2, 2.5, 3.5, 999, 1000, 0, -2};
  for (uint32_t seed : {0u, 2024u, 0xFFFFFFF0u}) {
    for (double p : ps) {
      for (double n : ns) {
        for (int m : {1, 7, 1000}) {
          for (TDistType kind : {dtBernoulli, dtBinomial}) {
            // Bernoulli does not use slot 7, so one value of n is enough for it.
            if (kind == dtBernoulli && n != 1) continue;
            TProbDist dist = MakeDist(kind, {{7, n}, {8, p}});
            uint32_t state = seed;
            const std::vector<double> expected = OneByOne(dist, state, m);
            const uint32_t expectedState = state;
            // One extra element holds -1, which neither kind can return, to catch a write past the
            // m values.
            std::vector<double> row(m + 1, -1.0);
            state = seed;
            dist.SampleRowFrom(state, row.data(), m);
            ASSERT_EQ(state, expectedState) << "kind " << int(kind) << " p " << p << " n " << n << " m " << m;
            ASSERT_EQ(row[m], -1.0);
            // The guard goes before the comparison, as vectors of different lengths are never
            // equal.
            row.pop_back();
            ASSERT_EQ(row, expected) << "kind " << int(kind) << " p " << p << " n " << n << " m " << m;
          }
        }
      }
    }
  }
}

TEST(TProbDistTest, RowEqualsSamplesOneByOneForTheOtherKinds) {
  const struct {
    TDistType kind;
    std::initializer_list<std::pair<int, double>> params;
  } cases[] = {{dtExponential, {{9, 0.7}}},
               {dtGeometric, {{8, 0.2}}},
               {dtLognormal, {{5, 1.0}, {6, 0.5}}},
               {dtNormal, {{5, -3.0}, {6, 2.0}}},
               {dtUniform, {{1, -1.0}, {2, 4.0}}}};
  for (const auto& c : cases) {
    for (uint32_t seed : {3u, 0xABCDEF01u}) {
      TProbDist dist = MakeDist(c.kind, c.params);
      uint32_t state = seed;
      const std::vector<double> expected = OneByOne(dist, state, 1000);
      const uint32_t expectedState = state;
      std::vector<double> row(1000);
      state = seed;
      // The normal and lognormal take a varying number of draws per value, so a row must consume
      // them value by value in the same order to match both the values and the final state.
      dist.SampleRowFrom(state, row.data(), 1000);
      EXPECT_EQ(state, expectedState) << int(c.kind);
      EXPECT_EQ(row, expected) << int(c.kind);
    }
  }
}

TEST(TProbDistTest, RowFailsWhereSamplesOneByOneFail) {
  const struct {
    const char* name;
    TDistType kind;
    // Each setting fails on its first value, so a row of 10 must stop where a single Sample stops.
    // The binomial's 1e30 trials do not fit a 64-bit integer, whose limit is about 9.2e18.
    std::initializer_list<std::pair<int, double>> params;
  } cases[] = {{"geometric p = 1", dtGeometric, {{8, 1.0}}},
               {"binomial n beyond 64 bits", dtBinomial, {{7, 1e30}, {8, 0.5}}},
               {"lognormal overflow", dtLognormal, {{5, 1000.0}, {6, 1.0}}}};
  for (const auto& c : cases) {
    TProbDist dist = MakeDist(c.kind, c.params);
    uint32_t state = 11;
    EXPECT_THROW(dist.Sample(state), EArithError) << c.name;
    const uint32_t afterScalar = state;
    std::vector<double> row(10);
    state = 11;
    EXPECT_THROW(dist.SampleRowFrom(state, row.data(), 10), EArithError) << c.name;
    // Draws made before the exception stay consumed, and by the same amount on both paths.
    EXPECT_EQ(state, afterScalar) << c.name;
  }
}

}  // namespace
