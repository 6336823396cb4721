/*
 * Checks the interval that StatisticSupport gives for a statistic of m draws, from three sides. A
 * table compares both ends with values worked out by hand, infinite ones included. Rows of dice
 * placed at 1 and 6 then show that the ends are attained, and seeded random rows show that no
 * finite value falls outside them. The last two tests get each row's value through one helper,
 * which turns an arithmetic error into NaN, so a caller has to expect NaN wherever a row may lack
 * spread.
 */
#include "prob/StatisticSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/EArithError.h"
#include "prob/TPopulation.h"
#include "prob/TRowSum.h"
#include "prob/statistics/StatisticTable.h"
#include "tests/MakeDist.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

const TProbDist Die = MakeDist(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}});

// The statistic of one row; NaN where it has none (t of a row without spread).
double Statistic(TStatistic s, const TProbDist& dist, const std::vector<double>& row) {
  std::vector<double> scratch;
  const int m = static_cast<int>(row.size());
  // Mean and Variance are asked only of a distribution that reports having them; otherwise 0 and 1
  // stand in, so a Cauchy row can still be given a median or range.
  const double mu = dist.HasMean() ? dist.Mean() : 0.0;
  const double sigma = dist.HasFiniteVariance() ? std::sqrt(dist.Variance()) : 1.0;
  try {
    return RowStatistic(s, row.data(), m, ColumnSum(row.data(), m), mu, sigma, scratch);
  } catch (const EArithError&) {
    return std::numeric_limits<double>::quiet_NaN();
  }
}

TEST(StatisticSupportTest, EndsFollowTheKindsValuesAndWhatTheStatisticDoesWithThem) {
  const struct {
    const char* name;
    TProbDist dist;
    TStatistic statistic;
    int m;
    double lower, upper;
  } cases[] = {
      {"exponential mean", MakeDist(dtExponential, {{SlotLambda, 2}}), TStatistic::Mean, 2, 0, Inf},
      {"gamma mean", MakeDist(dtGamma, {{SlotGammaK, 0.3}}), TStatistic::Mean, 5, 0, Inf},
      {"Bernoulli mean", MakeDist(dtBernoulli, {{SlotP, 0.1}}), TStatistic::Mean, 3, 0, 1},
      {"two dice' sum", Die, TStatistic::Sum, 2, 2, 12},
      {"two dice' mean", Die, TStatistic::Mean, 2, 1, 6},
      {"geometric sum", MakeDist(dtGeometric, {{SlotP, 0.5}}), TStatistic::Sum, 3, 0, Inf},
      {"dice median, m even", Die, TStatistic::Median, 4, 1, 6},
      {"dice range", Die, TStatistic::Range, 5, 0, 5},
      {"normal sum", MakeDist(dtNormal, {}), TStatistic::Sum, 4, -Inf, Inf},
      {"beta median", MakeDist(dtBeta, {}), TStatistic::Median, 4, 0, 1},
      {"dice minimum", Die, TStatistic::Min, 7, 1, 6},
      {"uniform maximum", MakeDist(dtUniform, {{SlotA, -1}, {SlotB, 3}}), TStatistic::Max, 7, -1, 3},
      {"uniform range", MakeDist(dtUniform, {{SlotA, -1}, {SlotB, 3}}), TStatistic::Range, 7, 0, 4},
      {"Cauchy range", MakeDist(dtCauchy, {}), TStatistic::Range, 7, 0, Inf},
      // One die at each end: ((6 - 1) / 2)^2 * 2 / 1; at m = 3, 1, 1, 6.
      {"two dice' variance", Die, TStatistic::Variance, 2, 0, 12.5},
      {"three dice' variance", Die, TStatistic::Variance, 3, 0, 25.0 / 3},
      {"four dice' sd", Die, TStatistic::Sd, 4, 0, std::sqrt(25.0 / 3)},
      {"lognormal variance", MakeDist(dtLognormal, {}), TStatistic::Variance, 5, 0, Inf},
      // The mean of exponentials of rate 1 is at least 0: z >= -sqrt(4).
      {"exponential z", MakeDist(dtExponential, {{SlotLambda, 1}}), TStatistic::Z, 4, -2, Inf},
      // (1 - 3.5) / sqrt(35 / 12) * sqrt(3).
      {"three dice' z", Die, TStatistic::Z, 3, -15 / std::sqrt(35.0), 15 / std::sqrt(35.0)},
      {"Bernoulli t", MakeDist(dtBernoulli, {}), TStatistic::T, 4, -Inf, Inf},
  };
  for (const auto& c : cases) {
    const TSupport support = StatisticSupport(c.dist, c.statistic, c.m);
    // Passes within 4 units in the last place, which absorbs rounding in ends such as 25/3, and
    // also for equal infinities.
    EXPECT_DOUBLE_EQ(support.Lower, c.lower) << c.name;
    EXPECT_DOUBLE_EQ(support.Upper, c.upper) << c.name;
  }
}

// The samples that sit on the values' ends reach the statistic's ends: the
// bounds are the least and greatest values, not merely bounds.
TEST(StatisticSupportTest, SamplesAtTheValuesEndsReachTheStatisticsEnds) {
  for (const int m : {2, 3, 4, 7, 10}) {
    std::vector<double> ones(m, 1.0), sixes(m, 6.0), split(m, 6.0);
    // Integer division puts m/2 ones before the sixes, the most even split and so the greatest
    // variance. For m = 7, 3 ones and 4 sixes give 25 * 3 * 4 / 7 / 6, about 7.14, while 2 and 5
    // give about 5.95.
    for (int i = 0; i < m / 2; ++i) split[i] = 1.0;
    // T cannot join this list: a row of ones has no spread, so its value would be NaN and the
    // comparison below would fail.
    for (const TStatistic s : {TStatistic::Mean, TStatistic::Sum, TStatistic::Median, TStatistic::Min, TStatistic::Max,
                               TStatistic::Range, TStatistic::Variance, TStatistic::Sd}) {
      const TSupport support = StatisticSupport(Die, s, m);
      const std::string name = std::string(StatisticRow(s).Key) + " of " + std::to_string(m);
      const double least = Statistic(s, Die, ones);
      EXPECT_DOUBLE_EQ(least, support.Lower) << name;
      // Equal sixes would give these three 0, their least value, so their upper end needs the
      // split row.
      const bool spread = s == TStatistic::Range || s == TStatistic::Variance || s == TStatistic::Sd;
      // The tolerance is relative, which works because each upper end here is positive.
      EXPECT_NEAR(Statistic(s, Die, spread ? split : sixes), support.Upper, 1e-12 * support.Upper) << name;
    }
  }
}

// Drawn samples of every kind at the start values (From Data on a small
// population) never leave their statistic's support.
TEST(StatisticSupportTest, NoDrawnStatisticLiesOutsideItsSupport) {
  // The cast relies on the kinds being numbered from 0 without gaps.
  for (int kind = 0; kind < DistKindCount; ++kind) {
    TProbDist dist = MakeDist(static_cast<TDistType>(kind), {});
    dist.Params = StartParams;
    // A row from these values has a mean within [-2, 7] and a range of at most 9.
    if (kind == dtData) dist.Population = std::make_shared<const TPopulation>(std::vector<double>{-2.0, 0.5, 0.5, 7.0});
    // One stream per kind runs on through both sizes and all statistics, so a failure repeats
    // exactly, but changing an earlier loop shifts every later draw.
    uint32_t state = 20270104u + kind;
    for (const int m : {2, 5}) {
      for (int s = 0; s < StatisticCount; ++s) {
        const TStatistic statistic = static_cast<TStatistic>(s);
        // Skipped combinations use no draws and never reach StatisticSupport.
        if (!StatisticProblem(statistic, dist, m).empty()) continue;
        const TSupport support = StatisticSupport(dist, statistic, m);
        for (int row = 0; row < 300; ++row) {
          std::vector<double> values(m);
          for (double& v : values) v = dist.Sample(state);
          const double value = Statistic(statistic, dist, values);
          // NaN compares false with everything, so without this check a row lacking spread would
          // fail both assertions.
          if (!std::isfinite(value)) continue;
          // There is no tolerance here: a value that rounding pushes just past an end fails, and
          // the first failure ends the test.
          ASSERT_GE(value, support.Lower) << KindTable[kind].Name << " " << StatisticRow(statistic).Key << " of " << m;
          ASSERT_LE(value, support.Upper) << KindTable[kind].Name << " " << StatisticRow(statistic).Key << " of " << m;
        }
      }
    }
  }
}

}  // namespace
