/*
 * Checks TRun against a reference that samples the same distribution value by value from the same
 * seed. The tests own the stream state and pass it to StepTo, so the reference's record of states
 * shows whether the run drew each row once. The first test moves the shown iteration at random,
 * the second recomputes the statistics from the reference rows, and the third covers refused
 * settings and overflowing sums.
 */
#include "sim/TRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/HistogramCounts.h"
#include "platform/FloatMath.h"
#include "tests/MakeDist.h"

namespace {

// Each partial sum is rounded back to double before the next value is added. The histograms are
// compared exactly, so rounding differently from the run could move a mean that lies on a bin edge
// into the neighbouring bin.
double MeanOf(const std::vector<double>& row) {
  double sum = 0.0;
  for (double x : row) sum = static_cast<double>(static_cast<long double>(sum) + x);
  return sum / row.size();
}

// The run drawn the plain way: Sample one value at a time from the seed.
struct TReference {
  // The empty row at index 0 lets iteration numbers index directly; likewise stateAfter[0] is the
  // seed, the state before any row is drawn.
  std::vector<std::vector<double>> rows{{}};  // index 1 .. iterations
  std::vector<uint32_t> stateAfter;           // stateAfter[g]: the state once rows 1..g are drawn

  TReference(TProbDist dist, uint32_t seed, int observations, int iterations) {
    uint32_t state = seed;
    stateAfter.push_back(seed);
    for (int it = 1; it <= iterations; ++it) {
      std::vector<double> row(observations);
      for (double& x : row) x = dist.Sample(state);
      rows.push_back(row);
      stateAfter.push_back(state);
    }
  }
};

// After every move: each histogram equals a fresh count of what it should hold,
// every row was drawn exactly once from `state`, the stream the run was stepped
// with, and rows drawn again match the first draw.
void ExpectShowing(const TRun& run, const TReference& ref, int k, const uint32_t& state) {
  SCOPED_TRACE("iteration " + std::to_string(k));
  // ASSERT_EQ leaves only this function, so the caller must check for failure itself before it
  // moves on.
  ASSERT_EQ(run.CurrentIter(), k);
  THistogram ind = EmptyLike(run.IndHist), cum = EmptyLike(run.CumHist), mean = EmptyLike(run.StatHist);
  for (int it = 1; it <= k; ++it) {
    for (double x : ref.rows[it]) cum.AddValue(x);
    mean.AddValue(MeanOf(ref.rows[it]));
  }
  // The individual histogram holds row k alone, while the other two gather rows 1 to k.
  for (double x : ref.rows[k]) ind.AddValue(x);
  EXPECT_EQ(Counts(run.IndHist), Counts(ind));
  EXPECT_EQ(Counts(run.CumHist), Counts(cum));
  EXPECT_EQ(Counts(run.StatHist), Counts(mean));
  // Generated() may exceed k: after a move from 50 back to 10 the stream must still stand behind
  // row 50, so k would be the wrong index here.
  EXPECT_EQ(state, ref.stateAfter[run.Generated()]) << "a row was drawn twice or skipped";
  std::vector<double> again(run.Observations());
  run.RowValues(k, again.data());
  EXPECT_EQ(again, ref.rows[k]);
  EXPECT_EQ(state, ref.stateAfter[run.Generated()]) << "drawing a row again moved the stream";
}

TEST(TRunTest, RandomWalksOfTheSliderKeepEveryHistogramExact) {
  const struct {
    const char* name;
    TProbDist dist;
  } kinds[] = {
      {"Bernoulli", MakeDist(dtBernoulli, {{8, 0.3}})},
      {"Binomial", MakeDist(dtBinomial, {{7, 12}, {8, 0.4}})},
      {"Exponential", MakeDist(dtExponential, {{9, 2.0}})},
      {"Geometric", MakeDist(dtGeometric, {{8, 0.25}})},
      {"Lognormal", MakeDist(dtLognormal, {{5, 0.5}, {6, 0.8}})},
      {"Normal", MakeDist(dtNormal, {{5, -2.0}, {6, 3.0}})},
      {"Uniform", MakeDist(dtUniform, {{1, -1.0}, {2, 3.0}})},
  };
  constexpr int Observations = 17, Iterations = 120;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const uint32_t seed = 20261215u;
    const TReference ref(kind.dist, seed, Observations, Iterations);
    uint32_t state = seed;
    TRun run;
    run.Reset(kind.dist, Observations, Iterations, 9, 11, state);
    EXPECT_EQ(run.Seed(), seed);
    EXPECT_EQ(run.Generated(), 0);

    // The walk repeats for a given hash value, but std::hash differs between standard libraries,
    // so another platform may take other moves.
    std::mt19937 moves(std::hash<std::string>{}(kind.name));
    int k = 1;
    for (int step = 0; step < 150; ++step) {
      switch (moves() % 6) {
        // Forward by 1 to 5, held at the last iteration: from 118 a move of 5 gives 123, which
        // becomes 120. The case below goes back by 1 to 7 and stops at 1.
        case 0: k = std::min(Iterations, k + 1 + int(moves() % 5)); break;
        case 1: k = std::max(1, k - 1 - int(moves() % 7)); break;
        case 2: break;  // the same position again
        case 3: k = Iterations; break;
        case 4: k = 1; break;
        default: k = 1 + int(moves() % Iterations); break;
      }
      run.StepTo(k, state);
      ExpectShowing(run, ref, k, state);
      // One failure ends the whole test, remaining kinds included, since later moves would start
      // from a run already known to be wrong.
      if (HasFatalFailure() || HasFailure()) return;
    }
  }
}

TEST(TRunTest, StatisticsCompareTheMeansWithTheory) {
  const TProbDist dist = MakeDist(dtUniform, {{1, 0.0}, {2, 1.0}});
  const TReference ref(dist, 7, 12, 200);
  uint32_t state = 7;
  TRun run;
  run.Reset(dist, 12, 200, 10, 10, state);
  run.StepTo(1, state);
  // One mean has no spread to estimate: the sample deviation divides by n - 1, which is 0 here.
  EXPECT_TRUE(std::isnan(run.Stats().Summary.Sd));
  run.StepTo(150, state);
  const TRunStats s = run.Stats();
  // A uniform value on 0 to 1 has variance 1/12, and a mean of 12 values has 1/144, so the
  // standard error is 1/12, about 0.083.
  const double se = std::sqrt(1.0 / 12 / 12);
  double sum = 0, within1 = 0, within2 = 0;
  for (int it = 1; it <= 150; ++it) {
    const double m = MeanOf(ref.rows[it]);
    sum += m;
    within1 += std::fabs(m - 0.5) <= se;
    within2 += std::fabs(m - 0.5) <= 2 * se;
  }
  double sq = 0;
  // A second pass, because the deviations need the final mean of all 150 rows.
  for (int it = 1; it <= 150; ++it) sq += std::pow(MeanOf(ref.rows[it]) - sum / 150, 2);
  EXPECT_EQ(s.Iteration, 150);
  EXPECT_EQ(s.Iterations, 200);
  EXPECT_EQ(s.Mu, 0.5);
  EXPECT_DOUBLE_EQ(s.StandardError, se);
  EXPECT_NEAR(s.Summary.Mean, sum / 150, 1e-14);
  EXPECT_NEAR(s.Summary.Sd, std::sqrt(sq / 149), 1e-12);
  // The shares are whole counts divided by 150, so they must match exactly, whereas the mean and
  // deviation above may differ by rounding.
  EXPECT_EQ(s.Within1, within1 / 150);
  EXPECT_EQ(s.Within2, within2 / 150);
  EXPECT_EQ(s.ValuesOutside, 0);
  EXPECT_EQ(s.Seed, 7u);
}

TEST(TRunTest, FailuresLeaveTheShownIterationAlone) {
  // A range that cannot be computed: no run.
  TRun run;
  EXPECT_THROW(run.Reset(MakeDist(dtGeometric, {{8, 1.0}}), 10, 50, 10, 10, 1), EArithError);
  EXPECT_FALSE(run.Ready());
  // Counts outside the allowed range, here zero bins and then one observation too many, raise a
  // different exception type from a failed computation.
  EXPECT_THROW(run.Reset(MakeDist(dtUniform, {}), 10, 50, 0, 10, 1), std::invalid_argument);
  EXPECT_THROW(run.Reset(MakeDist(dtUniform, {}), MaxObservations + 1, 50, 10, 10, 1), std::invalid_argument);

  // Two values of about 1e308 overflow every row's sum: the row is drawn
  // once and kept, nothing is counted, and a retry does not draw it again.
  uint32_t state = 1;
  run.Reset(MakeDist(dtNormal, {{5, 1e308}, {6, 1.0}}), 2, 50, 10, 10, state);
  EXPECT_THROW(run.StepTo(3, state), EArithError);
  // Even row 1 cannot be counted, so the run stays at iteration 0 although all three rows have
  // been drawn.
  EXPECT_EQ(run.CurrentIter(), 0);
  EXPECT_EQ(run.Generated(), 3);
  for (const THistogram* h : {&run.IndHist, &run.CumHist, &run.StatHist})
    for (int c : Counts(*h)) EXPECT_EQ(c, 0);
  const uint32_t after = state;
  // The target lies within the three rows already drawn, so the step fails again without needing
  // the stream.
  EXPECT_THROW(run.StepTo(2, state), EArithError);
  EXPECT_EQ(state, after);
}

}  // namespace
