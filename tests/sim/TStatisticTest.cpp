/*
 * Checks the statistics computed from a row of observations against an independent reference and
 * against values worked out by hand. Most tests pass through one helper, which sums the row and
 * hands values, sum, population mean and standard deviation to RowStatistic; tests of extreme rows
 * call it themselves to choose the sum. The remaining tests compare plot ranges, keys, labels and
 * the sentences that explain why a statistic cannot be had.
 */
#include "prob/statistics/StatisticTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/BitCast.h"
#include "platform/FloatMath.h"
#include "prob/TPopulation.h"
#include "prob/TProbDistDef.h"
#include "prob/TRowSum.h"
#include "prob/TStatisticTheory.h"
#include "sim/TRun.h"
#include "tests/MakeDist.h"
#include "tests/StatisticReference.h"

namespace {

// The sum comes from ColumnSum, so a result here depends on both functions. The scratch vector is
// new for each call, and no earlier row can influence a later one.
double Statistic(TStatistic s, const std::vector<double>& row, double mu, double sigma) {
  std::vector<double> scratch;
  const int m = static_cast<int>(row.size());
  return RowStatistic(s, row.data(), m, ColumnSum(row.data(), m), mu, sigma, scratch);
}

// Rows drawn from several kinds, odd and even sizes: every statistic gives
// the bits of the direct computation, the mean those of the run's FDiv.
TEST(StatisticTest, EachStatisticOfDrawnRowsMatchesDirectComputation) {
  const struct {
    const char* Name;
    TProbDist Dist;
  } kinds[] = {
      {"normal", MakeDist(dtNormal, {{SlotMu, 3}, {SlotSigmaSq, 4}})},
      {"exponential", MakeDist(dtExponential, {{SlotLambda, 0.5}})},
      {"Poisson", MakeDist(dtPoisson, {{SlotPoissonLambda, 2}})},
      {"die", MakeDist(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}})},
      {"gamma", MakeDist(dtGamma, {{SlotGammaK, 0.5}, {SlotGammaTheta, 2}})},
  };
  for (const auto& kind : kinds) {
    TProbDist dist = kind.Dist;
    const double mu = dist.Mean(), sigma = std::sqrt(dist.Variance());
    // Starting again from the same state makes a kind's rows independent of the other kinds in the
    // table.
    uint32_t state = 20240611u;
    // Odd sizes take a single middle value as the median, even ones average two. Two is the
    // smallest size that has a standard deviation.
    for (int m : {2, 3, 10, 25, 1000}) {
      for (int row = 0; row < 20; ++row) {
        std::vector<double> values(m);
        dist.SampleRowFrom(state, values.data(), m);
        const TExpected e = Expected(values, mu, sigma);
        const std::pair<TStatistic, double> expected[] = {
            {TStatistic::Mean, e.Mean}, {TStatistic::Sum, e.Sum},           {TStatistic::Median, e.Median},
            {TStatistic::Sd, e.Sd},     {TStatistic::Variance, e.Variance}, {TStatistic::Min, e.Min},
            {TStatistic::Max, e.Max},   {TStatistic::Range, e.Range},       {TStatistic::Z, e.Z}};
        for (const auto& [s, value] : expected) {
          // Comparing bit patterns is stricter than comparing doubles: 0.0 and -0.0 would count as
          // different.
          ASSERT_EQ(BitCast<uint64_t>(Statistic(s, values, mu, sigma)), BitCast<uint64_t>(value))
              << kind.Name << " m " << m << " " << StatisticKeys[StatisticIndex(s)];
        }
        // A discrete row can have no spread; those are checked below.
        if (e.Sd > 0) {
          // Without spread T divides by zero, and a NaN would fail this comparison even against
          // another NaN.
          ASSERT_EQ(Statistic(TStatistic::T, values, mu, sigma), e.T) << kind.Name << " m " << m;
        }
      }
    }
  }
}

TEST(StatisticTest, SingleValueRowIsItsOwnMeanMedianMinMaxAndSum) {
  const std::vector<double> row{2.5};
  for (TStatistic s : {TStatistic::Mean, TStatistic::Sum, TStatistic::Median, TStatistic::Min, TStatistic::Max})
    EXPECT_EQ(Statistic(s, row, 0, 1), 2.5) << StatisticKeys[StatisticIndex(s)];
  EXPECT_EQ(Statistic(TStatistic::Range, row, 0, 1), 0.0);
  // The standard error of one value is sigma itself: (2.5 - 2) / 0.5 = 1.
  EXPECT_EQ(Statistic(TStatistic::Z, row, 2, 0.5), 1.0);
}

// The middle two values are averaged in extended precision: their double
// sum would overflow.
TEST(StatisticTest, EvenMedianOfHugeValuesDoesNotOverflow) {
  // Sorted, the middle two are 1.5e308 and 1.7e308. Their sum, 3.2e308, exceeds the largest double
  // (about 1.8e308), but half of it, 1.6e308, fits.
  const std::vector<double> row{1.5e308, -1.0, 1.7e308, 1.7e308};
  std::vector<double> scratch;
  // The sum of this row does not fit a double either, so 0.0 is passed in its place; the median
  // must not depend on it.
  EXPECT_EQ(RowStatistic(TStatistic::Median, row.data(), 4, 0.0, 0, 1, scratch), 1.6e308);
}

TEST(StatisticTest, RowWithoutSpreadHasInfiniteOrUndefinedT) {
  const std::vector<double> row{2, 2, 2};
  // The mean is 2 and the deviation 0, so the sign comes from the numerator: 2 - 1 gives plus
  // infinity, 2 - 3 minus infinity, and 2 - 2 gives 0 / 0, which is NaN.
  EXPECT_EQ(Statistic(TStatistic::T, row, 1.0, 1), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Statistic(TStatistic::T, row, 3.0, 1), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(Statistic(TStatistic::T, row, 2.0, 1)));
  EXPECT_EQ(Statistic(TStatistic::Sd, row, 0, 1), 0.0);
}

TEST(StatisticTest, ImpossibleRowsThrow) {
  const std::vector<double> one{1.0}, two{1.0, 3.0}, huge{1e308, 1e308};
  std::vector<double> scratch;
  // Turns the outcome into one number: the kind of the arithmetic error, or -1 when the call
  // returns normally. An exception of another type passes through and fails the test.
  const auto kindOf = [&](TStatistic s, const std::vector<double>& row, double sum, double sigma) {
    try {
      RowStatistic(s, row.data(), static_cast<int>(row.size()), sum, 0.0, sigma, scratch);
    } catch (const EArithError& e) {
      return static_cast<int>(e.Kind());
    }
    return -1;
  };
  const auto invalid = static_cast<int>(EArithError::TKind::InvalidOp);
  const auto overflow = static_cast<int>(EArithError::TKind::Overflow);
  EXPECT_EQ(kindOf(TStatistic::Sd, one, 1.0, 1), invalid);
  EXPECT_EQ(kindOf(TStatistic::Variance, one, 1.0, 1), invalid);
  EXPECT_EQ(kindOf(TStatistic::T, one, 1.0, 1), invalid);
  // Any arithmetic error will do for a population without spread; which kind is left open.
  EXPECT_NE(kindOf(TStatistic::Z, two, 4.0, 0.0), -1);
  // The sum, 2e308, is too large even though the mean, 1e308, would fit. ColumnSum runs before the
  // try block is entered, so it has to return here and leave the throwing to RowStatistic.
  for (TStatistic s : {TStatistic::Mean, TStatistic::Sum, TStatistic::Sd, TStatistic::Z, TStatistic::T})
    EXPECT_EQ(kindOf(s, huge, ColumnSum(huge.data(), 2), 1), overflow) << StatisticKeys[StatisticIndex(s)];
  // The spread of these two overflows even though their sum does not.
  const std::vector<double> apart{-1.5e308, 1.5e308};
  // 1.5e308 - (-1.5e308) = 3e308 is out of range, while the sum is exactly 0.
  EXPECT_EQ(kindOf(TStatistic::Range, apart, 0.0, 1), overflow);
  EXPECT_EQ(kindOf(TStatistic::Variance, apart, 0.0, 1), overflow);
}

// Showing the mean through its theory keeps today's histogram range, bit
// for bit, with or without a finite variance.
TEST(StatisticTest, TheoryRangeOfTheMeanIsTheRunsRange) {
  const TProbDist kinds[] = {
      MakeDist(dtNormal, {{SlotMu, 3}, {SlotSigmaSq, 4}}),     MakeDist(dtExponential, {{SlotLambda, 0.3}}),
      MakeDist(dtPoisson, {{SlotPoissonLambda, 2}}),           MakeDist(dtBernoulli, {{SlotP, 0.1}}),
      MakeDist(dtCauchy, {{SlotX0, 1}, {SlotCauchyGamma, 2}}), MakeDist(dtStudentT, {{SlotNu, 1.5}}),
      MakeDist(dtLognormal, {{SlotMu, 1}, {SlotSigmaSq, 2}}),
  };
  for (const TProbDist& dist : kinds) {
    for (int m : {1, 7, 1000}) {
      const TRunRanges run = TRun::Ranges(dist, m);
      const TStatisticRange theory = TStatisticTheory(dist, TStatistic::Mean, m).PlotRange();
      EXPECT_EQ(BitCast<uint64_t>(theory.Lower), BitCast<uint64_t>(run.MeanLower))
          << DistNames[dist.DistType] << " m " << m;
      EXPECT_EQ(BitCast<uint64_t>(theory.Upper), BitCast<uint64_t>(run.MeanUpper))
          << DistNames[dist.DistType] << " m " << m;
    }
  }
}

TEST(StatisticTest, KeysAreFoundInAnyCaseAndTodaysMeanTextsStay) {
  // The casts below rely on the enumerators running from 0 in the order of the key table; a
  // statistic inserted in just one of them fails here.
  for (int s = 0; s < StatisticCount; ++s) {
    std::string upper = StatisticKeys[s];
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(StatisticNamed(StatisticKeys[s]), static_cast<TStatistic>(s));
    EXPECT_EQ(StatisticNamed(upper), static_cast<TStatistic>(s)) << upper;
  }
  EXPECT_EQ(StatisticNamed("medians"), std::nullopt);
  EXPECT_EQ(StatisticNamed(""), std::nullopt);
  EXPECT_STREQ(StatisticLegendTitles[StatisticIndex(TStatistic::Mean)], "x-Mean Histogram");
  EXPECT_STREQ(StatisticMeanLabels[StatisticIndex(TStatistic::Mean)], "Mean of sample means");
}

TEST(StatisticTest, ProblemsNameTheStatisticAndTheReason) {
  const TProbDist normal = MakeDist(dtNormal, {{SlotMu, 0}, {SlotSigmaSq, 1}});
  const TProbDist cauchy = MakeDist(dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1}});
  // With 1.5 degrees of freedom the mean exists but the variance is infinite, so the reason
  // differs from the Cauchy's, which has neither.
  const TProbDist heavyT = MakeDist(dtStudentT, {{SlotNu, 1.5}});
  const TProbDist constant = MakeDist(dtBernoulli, {{SlotP, 0}});
  // An empty text means that the statistic can be had. The last four cases sit at the limits: T
  // with 2 observations, Z with 1, and mean and median of a population without a mean.
  const struct {
    TStatistic S;
    const TProbDist& Dist;
    int M;
    std::string Expected;
  } cases[] = {
      {TStatistic::Z, cauchy, 10,
       "The standardised mean z needs a population with a finite mean and variance; the Cauchy distribution has "
       "neither."},
      {TStatistic::T, heavyT, 10,
       "The t statistic needs a population with a finite mean and variance; this Student t distribution has an "
       "infinite variance."},
      {TStatistic::Z, constant, 10,
       "The standardised mean z needs a population whose values vary; this one has variance 0."},
      {TStatistic::Sd, normal, 1, "The standard deviation needs at least 2 observations per sample."},
      {TStatistic::Variance, normal, 1, "The variance needs at least 2 observations per sample."},
      {TStatistic::T, normal, 1, "The t statistic needs at least 2 observations per sample."},
      {TStatistic::T, normal, 2, ""},
      {TStatistic::Z, normal, 1, ""},
      {TStatistic::Mean, cauchy, 1, ""},
      {TStatistic::Median, cauchy, 10, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StatisticProblem(c.S, c.Dist, c.M), c.Expected) << StatisticKeys[StatisticIndex(c.S)] << " m " << c.M;
}

}  // namespace
