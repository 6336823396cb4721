#include "prob/TPoissonTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/FloatMath.h"
#include "platform/Random.h"
#include "prob/TKindFormulas.h"
#include "prob/TProbDistDef.h"
#include "tests/prob/PreviousState.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Everyday means and the kind's edges: tiny means whose first probability
// takes every state or all but one, the mean where e^-lambda is 1 - 2^-32,
// and the largest means.
const double kLambdas[] = {0.3,  1,    4,       30,      100,    900,    2.5,
                           1e-3, 1e-9, 0x1p-32, 0x1.0000000000001p-32, 0x1.fffffffffffffp-33,
                           5e-324, 9999.999999999998, 10000};

// PoissonOf's own comparison: the draw of state s below the sum.
bool DrawBelow(uint32_t s, TExtended sum) {
  uint32_t previous = PreviousState(s);
  const TExtended u = DrawU(previous);
  return u < sum;
}

// The lowest state the sum does not take (2^32 when it takes every state), by
// bisection on PoissonOf's comparison.
uint64_t FirstStateNotBelow(TExtended sum) {
  uint64_t lo = 0, hi = uint64_t{1} << 32;  // the answer lies in [lo, hi]
  while (lo < hi) {
    const uint64_t mid = lo + (hi - lo) / 2;
    if (DrawBelow(static_cast<uint32_t>(mid), sum))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// The scalar formula's value when its draw makes the state s; the state it
// leaves must be s.
double ScalarValue(uint32_t s, double lambda) {
  uint32_t state = PreviousState(s);
  const double value = PoissonOf(state, lambda);
  EXPECT_EQ(state, s);
  return value;
}

std::string Named(double lambda) {
  char text[40];
  std::snprintf(text, sizeof text, "lambda %.17g", lambda);
  return text;
}

// Each threshold is where PoissonOf's comparison with that sum turns, found
// by bisection over the states; the table ends at the first sum that takes
// every state, or past the last sum with one that does.
TEST(PoissonTableTest, ThresholdsAreWhereTheComparisonsTurn) {
  for (const double lambda : kLambdas) {
    const TPoissonTable table(lambda);
    const std::span<const uint32_t> top = table.Thresholds();
    TPoissonSums sums(lambda);
    size_t k = 0;
    bool ended = false;
    for (;; ++k) {
      ASSERT_LT(k, top.size()) << Named(lambda);
      const uint64_t first = FirstStateNotBelow(sums.Sum);
      const uint32_t want = first > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(first - 1);
      ASSERT_EQ(top[k], want) << Named(lambda) << " k " << k;
      if (want == 0xFFFFFFFFu) break;
      if (!sums.Next()) {
        ended = true;
        break;
      }
    }
    if (ended) {
      // PoissonOf's answer beyond every sum is the next whole number.
      ASSERT_EQ(top.size(), k + 2) << Named(lambda);
      EXPECT_EQ(top.back(), 0xFFFFFFFFu) << Named(lambda);
    } else {
      EXPECT_EQ(top.size(), k + 1) << Named(lambda);
    }
  }
}

// The states at, before and after every threshold, the stretches' first and
// last states and the generator's ends give PoissonOf's value.
TEST(PoissonTableTest, StatesAtAndNextToEveryThresholdGiveTheScalarValue) {
  for (const double lambda : kLambdas) {
    const TPoissonTable table(lambda);
    std::set<uint32_t> states{0u, 1u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    for (uint32_t g = 0; g < 256; ++g) {
      states.insert(g << 24);
      states.insert((g << 24) | 0xFFFFFFu);
    }
    for (const uint32_t t : table.Thresholds())
      for (const uint32_t s : {t - 1u, t, t + 1u, t + 2u}) states.insert(s);
    for (const uint32_t s : states)
      ASSERT_EQ(table.Value(s), ScalarValue(s, lambda)) << Named(lambda) << " state " << s;
  }
}

// Rows as long runs of PoissonOf: the same values and the same final state.
// Large means cost PoissonOf a step per whole number, so they run fewer draws
// against it and millions against the same comparisons on the sums bisected
// (the smallest k with U < F(k)).
TEST(PoissonTableTest, RowsAreRunsOfTheScalarFormula) {
  for (const double lambda : kLambdas) {
    const TPoissonTable table(lambda);
    const int scalarDraws = lambda <= 4 ? 1000000 : lambda <= 100 ? 100000 : lambda <= 1000 ? 10000 : 1000;
    uint32_t state = 20270104u, reference = state;
    std::vector<double> row(static_cast<size_t>(scalarDraws));
    table.Fill(state, row.data(), scalarDraws);
    int mismatches = 0;
    for (int j = 0; j < scalarDraws; ++j) mismatches += row[size_t(j)] != PoissonOf(reference, lambda);
    EXPECT_EQ(mismatches, 0) << Named(lambda);
    EXPECT_EQ(state, reference) << Named(lambda);

    std::vector<TExtended> sums;
    TPoissonSums s(lambda);
    sums.push_back(s.Sum);
    while (s.Next()) sums.push_back(s.Sum);
    constexpr int Draws = 3000000;
    row.resize(Draws);
    table.Fill(state, row.data(), Draws);
    for (int j = 0; j < Draws; ++j) {
      const TExtended u = DrawU(reference);
      mismatches += row[size_t(j)] != static_cast<double>(std::upper_bound(sums.begin(), sums.end(), u) - sums.begin());
    }
    EXPECT_EQ(mismatches, 0) << Named(lambda);
    EXPECT_EQ(state, reference) << Named(lambda);
  }
}

// The kind's rows go through the thread's table: rows of means in turn, and of
// means it cannot sample, which fail after one draw as Sample does, match
// Sample value for value.
TEST(PoissonTableTest, KindRowsMatchSamplesAcrossMeansAndErrors) {
  const double means[] = {4, 900, 4, 0, 4, NaN, 10001, -1, 0.3, 0.3, 10000, 1};
  uint32_t rowState = 99u, sampleState = 99u;
  for (const double lambda : means) {
    TProbDist d;
    d.SetDistType(dtPoisson);
    d.Params[SlotPoissonLambda] = lambda;
    std::vector<double> row(300, -1.0), want(300, -1.0);
    bool rowFailed = false, sampleFailed = false;
    try {
      d.SampleRowFrom(rowState, row.data(), 300);
    } catch (const EArithError&) {
      rowFailed = true;
    }
    try {
      for (double& x : want) x = d.Sample(sampleState);
    } catch (const EArithError&) {
      sampleFailed = true;
    }
    EXPECT_EQ(rowFailed, sampleFailed) << Named(lambda);
    EXPECT_EQ(rowState, sampleState) << Named(lambda);
    if (!rowFailed) {
      EXPECT_EQ(row, want) << Named(lambda);
    }
  }
}

// Each thread keeps its own table: two threads alternating means side by side
// get the values of one.
TEST(PoissonTableTest, ThreadsKeepTheirOwnTables) {
  const double means[2][3] = {{4, 900, 30}, {900, 0.3, 4}};
  auto rows = [&](int t) {
    std::vector<double> all;
    uint32_t state = 7u;
    for (int round = 0; round < 50; ++round)
      for (const double lambda : means[t]) {
        TProbDist d;
        d.SetDistType(dtPoisson);
        d.Params[SlotPoissonLambda] = lambda;
        std::vector<double> row(1000);
        d.SampleRowFrom(state, row.data(), 1000);
        all.insert(all.end(), row.begin(), row.end());
      }
    return all;
  };
  const std::vector<double> want[2] = {rows(0), rows(1)};
  std::vector<double> got[2];
  std::thread a([&] { got[0] = rows(0); }), b([&] { got[1] = rows(1); });
  a.join();
  b.join();
  EXPECT_EQ(got[0], want[0]);
  EXPECT_EQ(got[1], want[1]);
}

}  // namespace
