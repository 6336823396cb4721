#include "platform/Random.h"

#include <gtest/gtest.h>

namespace {

uint32_t Step(uint32_t s) { return s * 134775813u + 1u; }

TEST(RandomTest, StreamFromSeedZeroFollowsTheRecurrence) {
  uint32_t state = 0;
  EXPECT_EQ(DrawU(state), 1.0 / 4294967296.0);
  EXPECT_EQ(DrawU(state), (134775813.0 + 1.0) / 4294967296.0);
  uint32_t s = Step(Step(0));
  for (int i = 0; i < 1000; ++i) {
    s = Step(s);
    const double u = DrawU(state);
    ASSERT_EQ(state, s);
    ASSERT_EQ(u, s / 4294967296.0);
    ASSERT_LT(u, 1.0);
    ASSERT_EQ(DrawState(state), Step(s));
    s = Step(s);
  }
}

TEST(RandomTest, LargestStateStaysBelowOne) {
  // Start from the predecessor of 0xFFFFFFFF: (target - 1) times the inverse multiplier.
  uint32_t inverse = 134775813u;
  for (int i = 0; i < 5; ++i) inverse *= 2u - 134775813u * inverse;
  uint32_t state = (0xFFFFFFFFu - 1u) * inverse;
  EXPECT_EQ(DrawU(state), 4294967295.0 / 4294967296.0);
  EXPECT_EQ(state, 0xFFFFFFFFu);
}

TEST(RandomTest, RandomizeSeedsWithMillisecondsOfTheDay) {
  for (int i = 0; i < 3; ++i) {
    Randomize();
    EXPECT_LT(RandSeed, 86400000u);
  }
}

TEST(RandomTest, SkipEqualsSteppingOneByOne) {
  for (uint32_t seed : {0u, 1u, 0xFFFFFFFFu, 123456789u}) {
    uint32_t s = seed;
    for (uint64_t steps = 0; steps <= 300; ++steps) {
      ASSERT_EQ(RandSkip(seed, steps), s) << "seed " << seed << " steps " << steps;
      s = Step(s);
    }
  }
  // Long jumps, whose counts have many bits set.
  uint32_t s = 2024;
  for (uint64_t steps = 1; steps <= (uint64_t{1} << 22); ++steps) {
    s = Step(s);
    if (steps % 65537 == 0 || steps == (uint64_t{1} << 22) - 1) {
      ASSERT_EQ(RandSkip(2024, steps), s) << steps;
    }
  }
  // Usable where the kernels build their lane tables.
  static_assert(RandSkip(0, 2) == 134775814u);
}

TEST(RandomTest, SkipCountsModuloThePeriod) {
  constexpr uint64_t period = uint64_t{1} << 32;
  EXPECT_EQ(RandSkip(42u, period), 42u);
  EXPECT_EQ(RandSkip(42u, period + 5), RandSkip(42u, 5));
  EXPECT_EQ(RandSkip(42u, 7 * period + 300), RandSkip(42u, 300));
  // 2^64 - 1 draws: one short of a whole number of periods, so one step back.
  EXPECT_EQ(RandSkip(Step(42u), UINT64_MAX), 42u);
}

}  // namespace
