#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/FloatMath.h"
#include "prob/TRowSum.h"
#include "prob/TStatisticTheory.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"
#include "tests/HistogramCounts.h"
#include "tests/MakeDist.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr uint32_t Seed = 20261215u;

// Every statistic, with a comparison of the first three values: each row's
// statistics are those of its values, and the random stream ends where the
// plain mean run's does, so the comparison draws nothing.
TEST(RunShapeTest, EachRowKeepsItsStatisticAndThatOfItsFirstValuesWithoutExtraDraws) {
  const TProbDist kinds[] = {MakeDist(dtNormal, {{5, 2}, {6, 1.5}}), MakeDist(dtExponential, {{9, 0.5}}),
                             MakeDist(dtBernoulli, {{8, 0.3}}), MakeDist(dtPoisson, {{SlotPoissonLambda, 2}}),
                             MakeDist(dtGamma, {{SlotGammaK, 2}, {SlotGammaTheta, 2}})};
  constexpr int m = 8, m2 = 3, iterations = 60;
  for (const TProbDist& dist : kinds) {
    TRun plain;
    uint32_t plainEnd = Seed;
    plain.Reset(dist, m, iterations, 10, 10, Seed);
    plain.StepTo(iterations, plainEnd);
    const double mu = dist.Mean(), sigma = std::sqrt(static_cast<double>(dist.Variance()));
    for (int s = 0; s < StatisticCount; ++s) {
      const TStatistic statistic = static_cast<TStatistic>(s);
      SCOPED_TRACE(std::string(DistNames[dist.DistType]) + ", " + StatisticKeys[s]);
      TRun run;
      uint32_t state = Seed;
      run.Reset(dist, m, iterations, 10, 10, Seed, {statistic, m2});
      run.StepTo(iterations, state);
      EXPECT_EQ(state, plainEnd);
      std::vector<double> values(m), scratch;
      for (int k = 1; k <= iterations; ++k) {
        run.RowValues(k, values.data());
        const double whole = RowStatistic(statistic, values.data(), m, ColumnSum(values.data(), m), mu, sigma, scratch);
        const double first = RowStatistic(statistic, values.data(), m2, ColumnSum(values.data(), m2), mu, sigma, scratch);
        ASSERT_TRUE(SameBits(run.RowStatistic(k), whole)) << "row " << k;
        ASSERT_TRUE(SameBits(run.RowCompare(k), first)) << "row " << k;
      }
      int counted = 0, compared = 0;
      for (int i = 0; i <= run.StatHist.NumBins + 1; ++i) {
        counted += run.StatHist.Bins[i].Count;
        compared += run.CompareHist.Bins[i].Count;
      }
      EXPECT_EQ(counted, iterations);
      EXPECT_EQ(compared, iterations);
    }
  }
}

// Changing the statistic, the comparison or the bins counts the rows drawn
// again, from their start states: the stream and the iteration stay, and the
// histograms are those of a run reset with that shape and stepped alike.
TEST(RunShapeTest, ReshapeRecountsTheSameRowsWithoutTouchingTheStream) {
  const TProbDist dist = MakeDist(dtBinomial, {{7, 10}, {8, 0.3}});
  const TRunShape shapes[] = {{TStatistic::Median, 2, false, true},
                              {TStatistic::Max, 0, true, false},
                              {TStatistic::Sd, 4, false, false},
                              {}};
  TRun run;
  uint32_t state = Seed;
  run.Reset(dist, 7, 100, 10, 12, Seed);
  run.StepTo(80, state);
  run.StepTo(30, state);
  const uint32_t end = state;
  const std::vector<int> meanCounts = Counts(run.StatHist), cumCounts = Counts(run.CumHist);
  for (const TRunShape& shape : shapes) {
    SCOPED_TRACE(StatisticKeys[StatisticIndex(shape.Statistic)]);
    run.Reshape(shape);
    EXPECT_EQ(state, end);
    EXPECT_EQ(run.CurrentIter(), 30);
    EXPECT_EQ(run.Generated(), 80);
    TRun fresh;
    uint32_t freshState = Seed;
    fresh.Reset(dist, 7, 100, 10, 12, Seed, shape);
    fresh.StepTo(30, freshState);
    EXPECT_EQ(Counts(run.IndHist), Counts(fresh.IndHist));
    EXPECT_EQ(Counts(run.CumHist), Counts(fresh.CumHist));
    EXPECT_EQ(Counts(run.StatHist), Counts(fresh.StatHist));
    EXPECT_EQ(Counts(run.CompareHist), Counts(fresh.CompareHist));
    EXPECT_EQ(run.StatHist.MinValue, fresh.StatHist.MinValue);
    run.StepTo(80, state);  // rows drawn before are not drawn again
    EXPECT_EQ(state, end);
    run.StepTo(30, state);
  }
  EXPECT_EQ(Counts(run.StatHist), meanCounts);
  EXPECT_EQ(Counts(run.CumHist), cumCounts);
}

TEST(RunShapeTest, ImpossibleShapeIsRefusedAndTheRunStaysAsItWas) {
  TRun run;
  uint32_t state = Seed;
  run.Reset(MakeDist(dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1}}), 5, 20, 10, 10, Seed);
  run.StepTo(20, state);
  const std::vector<int> counts = Counts(run.StatHist);
  const TRunShape impossible[] = {{TStatistic::Z}, {TStatistic::Mean, 5}, {TStatistic::Sd, 1}};
  for (const TRunShape& shape : impossible) {
    EXPECT_THROW(run.Reshape(shape), std::invalid_argument);
    EXPECT_EQ(run.Shape(), TRunShape{});
    EXPECT_EQ(Counts(run.StatHist), counts);
  }
  TRun refused;
  EXPECT_THROW(refused.Reset(MakeDist(dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1}}), 5, 20, 10, 10, Seed, {TStatistic::T}),
               std::invalid_argument);
  EXPECT_FALSE(refused.Ready());
}

// A statistic that overflows on some row (the variance of a row holding a Cauchy
// value beyond 4e154) fails part-way through the recount: the run goes back to the
// shape it had, every row counted as before.
TEST(RunShapeTest, ReshapeThatFailsPartWayRestoresEveryRow) {
  TRun run;
  uint32_t state = Seed;
  run.Reset(MakeDist(dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1e152}}), 10, 200, 10, 10, Seed);
  run.StepTo(200, state);
  const std::vector<int> mean = Counts(run.StatHist), cum = Counts(run.CumHist);
  const double meanOfMeans = run.Stats().Summary.Mean;
  EXPECT_THROW(run.Reshape({TStatistic::Variance}), EArithError);
  EXPECT_EQ(run.Shape(), TRunShape{});
  EXPECT_EQ(Counts(run.StatHist), mean);
  EXPECT_EQ(Counts(run.CumHist), cum);
  EXPECT_EQ(run.Stats().Summary.Mean, meanOfMeans);
}

// The examples where regular bins drew holes: every bin of the values and of
// the means holds possible values, the means' bins one lattice point each
// (1/30 apart), and the mean 0.1 is its bin's centre.
TEST(RunShapeTest, WholeNumberBinsLeaveNoEmptyBinInsideTheRange) {
  const struct {
    const char* name;
    TProbDist dist;
    int m;
  } cases[] = {
      {"Bernoulli(0.1), m = 30", MakeDist(dtBernoulli, {{8, 0.1}}), 30},
      {"Binomial(10, 0.1), m = 5", MakeDist(dtBinomial, {{7, 10}, {8, 0.1}}), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRun run;
    uint32_t state = Seed;
    run.Reset(c.dist, c.m, 2000, 10, 10, Seed, {TStatistic::Mean, 0, false, true});
    run.StepTo(2000, state);
    const double mu = c.dist.Mean();
    const int centreBin = run.StatHist.BinOf(mu);
    EXPECT_NEAR((run.StatHist.Bins[centreBin].LowerEdge + run.StatHist.Bins[centreBin + 1].LowerEdge) / 2, mu, 1e-12);
    for (const THistogram* hist : {&run.CumHist, &run.StatHist}) {
      int first = 1, last = hist->NumBins;
      while (first < last && hist->Bins[first].Count == 0) ++first;
      while (last > first && hist->Bins[last].Count == 0) --last;
      for (int i = first; i <= last; ++i) EXPECT_GT(hist->Bins[i].Count, 0) << "bin " << i;
      // Every bin holds some whole number, or some mean j / m.
      const double per = hist == &run.CumHist ? 1.0 : c.m;
      for (int i = 1; i <= hist->NumBins; ++i) {
        const double lowest = std::ceil(hist->Bins[i].LowerEdge * per) / per;
        EXPECT_EQ(hist->BinOf(lowest), i) << "bin " << i << " holds no possible value";
      }
    }
  }
  // The continuous kinds keep their regular bins.
  TRun normal, shaped;
  normal.Reset(MakeDist(dtNormal, {{5, 0}, {6, 1}}), 30, 10, 10, 10, Seed);
  shaped.Reset(MakeDist(dtNormal, {{5, 0}, {6, 1}}), 30, 10, 10, 10, Seed, {TStatistic::Mean, 0, false, true});
  EXPECT_EQ(normal.StatHist.MinValue, shaped.StatHist.MinValue);
  EXPECT_EQ(normal.CumHist.MaxValue, shaped.CumHist.MaxValue);
}

// Two dice: with Whole-Number Bins the sum's axis ends where the sums do (2
// and 12, not mu +- 3 SE beyond them), and once the bins are as many as the
// sums, each sum gets a bar of its own; the mean the same on halves. Without
// Whole-Number Bins the range stays the run's own.
TEST(RunShapeTest, WholeNumberBinsOfTwoDiceGiveEachPossibleValueItsBar) {
  const TProbDist dice = MakeDist(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}});
  const struct {
    TStatistic statistic;
    int meanBins;
    double lower, upper;
    int bins;
  } cases[] = {
      {TStatistic::Sum, 11, 1.5, 12.5, 11}, {TStatistic::Sum, 13, 1.5, 12.5, 11}, {TStatistic::Sum, 40, 1.5, 12.5, 11},
      {TStatistic::Mean, 11, 0.75, 6.25, 11}, {TStatistic::Mean, 13, 0.75, 6.25, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(StatisticKeys[StatisticIndex(c.statistic)]) + " " + std::to_string(c.meanBins));
    TRun run;
    uint32_t state = Seed;
    run.Reset(dice, 2, 3000, 10, c.meanBins, Seed, {c.statistic, 0, false, true});
    run.StepTo(3000, state);
    EXPECT_EQ(run.StatHist.MinValue, c.lower);
    EXPECT_EQ(run.StatHist.MaxValue, c.upper);
    ASSERT_EQ(run.StatHist.NumBins, c.bins);
    // No bar stays empty, none holds two values, nothing falls outside.
    for (int i = 1; i <= run.StatHist.NumBins; ++i) EXPECT_GT(run.StatHist.Bins[i].Count, 0) << "bin " << i;
    EXPECT_EQ(run.StatHist.Bins[0].Count + run.StatHist.Bins[run.StatHist.NumBins + 1].Count, 0);
    // The run's range without Whole-Number Bins is theory's, mu +- 3 SE.
    TRun regular;
    regular.Reset(dice, 2, 3000, 10, c.meanBins, Seed, {c.statistic});
    const TStatisticRange range = regular.Theory().PlotRange();
    EXPECT_EQ(regular.StatHist.MinValue, range.Lower);
    EXPECT_EQ(regular.StatHist.MaxValue, range.Upper);
    EXPECT_LT(range.Lower, c.lower);
  }
  // Fewer bins than sums: bars of equal width still cover 2 .. 12 alone.
  TRun ten;
  ten.Reset(dice, 2, 100, 10, 10, Seed, {TStatistic::Sum, 0, false, true});
  EXPECT_LE(ten.StatHist.NumBins, 10);
  EXPECT_LE(ten.StatHist.MinValue, 1.5);
  EXPECT_GE(ten.StatHist.MaxValue, 12.5);
  // A kind without an upper end keeps the upper end of its range; the
  // lower one stops at the least sum, 0.
  TRun poisson;
  poisson.Reset(MakeDist(dtPoisson, {{SlotPoissonLambda, 0.5}}), 3, 100, 10, 12, Seed, {TStatistic::Sum, 0, false, true});
  EXPECT_EQ(poisson.StatHist.MinValue, -0.5);
}

TEST(RunShapeTest, SameAxisPutsLocationStatisticsOnTheValuesRange) {
  const TProbDist dist = MakeDist(dtExponential, {{9, 1}});
  for (const TStatistic s : {TStatistic::Mean, TStatistic::Median, TStatistic::Min, TStatistic::Max,
                             TStatistic::Sum, TStatistic::Sd}) {
    SCOPED_TRACE(StatisticKeys[StatisticIndex(s)]);
    TRun own, same;
    own.Reset(dist, 20, 10, 10, 10, Seed, {s});
    same.Reset(dist, 20, 10, 10, 10, Seed, {s, 0, true});
    const bool onAxis = s != TStatistic::Sum && s != TStatistic::Sd;
    EXPECT_EQ(same.StatHist.MinValue, onAxis ? same.IndHist.MinValue : own.StatHist.MinValue);
    EXPECT_EQ(same.StatHist.MaxValue, onAxis ? same.IndHist.MaxValue : own.StatHist.MaxValue);
  }
}

// The means of 5 values spread further than those of 30: with the comparison
// the axis holds both ranges, so the outline is not cut off.
TEST(RunShapeTest, ComparisonWidensTheStatisticsAxisToHoldBothSampleSizes) {
  const TProbDist dist = MakeDist(dtExponential, {{9, 1}});
  TRun run;
  run.Reset(dist, 30, 10, 10, 10, Seed, {TStatistic::Mean, 5});
  const TRunRanges five = TRun::Ranges(dist, 5);
  EXPECT_EQ(run.StatHist.MinValue, five.MeanLower);
  EXPECT_EQ(run.StatHist.MaxValue, five.MeanUpper);
  EXPECT_EQ(run.CompareHist.MaxValue, five.MeanUpper);
}

// The statistics of the statistic: the skew of exponential means shrinks as
// 2 / sqrt(m); the maximum of m uniforms has mean m / (m + 1).
TEST(RunShapeTest, SummaryMatchesTheoryForLargeRuns) {
  TRun means;
  uint32_t state = Seed;
  means.Reset(MakeDist(dtExponential, {{9, 1}}), 5, 20000, 10, 10, Seed);
  means.StepTo(20000, state);
  const TRunStats s = means.Stats();
  EXPECT_NEAR(s.Summary.Skewness, 2 / std::sqrt(5.0), 0.1);
  EXPECT_NEAR(s.Summary.TheorySkewness, 2 / std::sqrt(5.0), 1e-12);

  TRun maxima;
  state = Seed;
  maxima.Reset(MakeDist(dtUniform, {{1, 0}, {2, 1}}), 9, 20000, 10, 10, Seed, {TStatistic::Max, 3});
  maxima.StepTo(20000, state);
  const TRunStats t = maxima.Stats();
  EXPECT_NEAR(t.Summary.Mean, 0.9, 0.003);
  EXPECT_NEAR(t.Summary.TheoryMean, 0.9, 1e-12);
  EXPECT_NEAR(t.CompareSummary.Mean, 0.75, 0.004);
  EXPECT_NEAR(t.CompareSummary.TheoryMean, 0.75, 1e-12);
  EXPECT_EQ(t.Compare, 3);
}

// t of samples without spread is infinite: such rows are counted outside the
// range and left out of the mean and SD.
TEST(RunShapeTest, InfiniteTValuesAreLeftOutOfTheSummary) {
  TRun run;
  uint32_t state = Seed;
  run.Reset(MakeDist(dtBernoulli, {{8, 0.05}}), 3, 200, 10, 10, Seed, {TStatistic::T});
  run.StepTo(200, state);
  const TRunStats s = run.Stats();
  EXPECT_GT(s.Summary.NonFinite, 0);
  EXPECT_TRUE(std::isfinite(s.Summary.Mean));
  EXPECT_GE(s.MeansOutside, s.Summary.NonFinite);
}

// Which choices can change what a run counts: whole-number bins only for a
// kind of whole numbers, the same axis only for a statistic on the values'
// axis. A choice that counts alike is taken by Reshape without counting the
// rows again, and the run is then what a run made in that shape shows.
TEST(RunShapeTest, OnlyChoicesThatMoveABinOrAValueCountAgain) {
  const TProbDist normal = MakeDist(dtNormal, {{5, 2}, {6, 1.5}});
  const TProbDist binomial = MakeDist(dtBinomial, {{7, 10}, {8, 0.3}});
  const struct {
    const char* name;
    TProbDist dist;
    TRunShape from, to;
    bool alike;
  } cases[] = {
      {"whole numbers, normal", normal, {}, {TStatistic::Mean, 0, false, true}, true},
      {"whole numbers, normal median", normal, {TStatistic::Median}, {TStatistic::Median, 0, false, true}, true},
      {"whole numbers, binomial", binomial, {}, {TStatistic::Mean, 0, false, true}, false},
      {"same axis, normal sd", normal, {TStatistic::Sd}, {TStatistic::Sd, 0, true, false}, true},
      {"same axis, normal median", normal, {TStatistic::Median}, {TStatistic::Median, 0, true, false}, false},
      {"another statistic", normal, {}, {TStatistic::Median}, false},
      {"a comparison", normal, {}, {TStatistic::Mean, 3}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRun run;
    uint32_t state = Seed;
    run.Reset(c.dist, 7, 50, 10, 12, Seed, c.from);
    run.StepTo(30, state);
    EXPECT_EQ(run.CountsAlike(c.to), c.alike);
    run.Reshape(c.to);
    EXPECT_EQ(run.Shape(), c.to);
    TRun fresh;
    uint32_t freshState = Seed;
    fresh.Reset(c.dist, 7, 50, 10, 12, Seed, c.to);
    fresh.StepTo(30, freshState);
    EXPECT_EQ(Counts(run.CumHist), Counts(fresh.CumHist));
    EXPECT_EQ(Counts(run.StatHist), Counts(fresh.StatHist));
    EXPECT_EQ(run.StatHist.MinValue, fresh.StatHist.MinValue);
    EXPECT_EQ(run.StatHist.MaxValue, fresh.StatHist.MaxValue);
  }
}

// Counting a run again in pieces (as the session does in the background,
// many rows side by side) gives the bits of one row after another: the same
// running sums, and a row that fails stops the count right before it.
TEST(RunShapeTest, ARunCountedAgainInPiecesEqualsOneRowAfterAnother) {
  const TProbDist cauchy = MakeDist(dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1e152}});
  const TProbDist normal = MakeDist(dtNormal, {{5, 2}, {6, 1.5}});
  for (const TRunShape& shape : {TRunShape{TStatistic::Median, 4}, TRunShape{TStatistic::Variance}}) {
    for (const TProbDist* dist : {&normal, &cauchy}) {
      SCOPED_TRACE(std::string(StatisticKeys[StatisticIndex(shape.Statistic)]) + (dist == &cauchy ? " cauchy" : " normal"));
      TRun shown;
      uint32_t state = Seed;
      shown.Reset(*dist, 10, 300, 10, 10, Seed);
      shown.StepTo(300, state);
      shown.StepTo(250, state);
      // One row after another, up to the first that fails.
      TRun plain;
      uint32_t plainState = Seed;
      plain.Reset(*dist, 10, 300, 10, 10, Seed, shape);
      int good = 0;
      try {
        for (; good < 300; ++good) plain.StepTo(good + 1, plainState);
      } catch (const EArithError&) {
      }
      TRun again;
      again.BeginReshapeOf(shown, shape);
      if (good < 300) {
        EXPECT_THROW(again.TallyUpTo(300), EArithError);
        EXPECT_EQ(again.Tallied(), good);
        continue;
      }
      EXPECT_FALSE(dist == &cauchy && shape.Statistic == TStatistic::Variance)
          << "no row's variance overflowed: the case is not covered";
      again.TallyUpTo(300);
      uint32_t unused = 0;
      again.StepTo(250, unused);
      plain.StepTo(250, plainState);
      EXPECT_EQ(Counts(again.StatHist), Counts(plain.StatHist));
      EXPECT_EQ(Counts(again.CompareHist), Counts(plain.CompareHist));
      EXPECT_EQ(Counts(again.CumHist), Counts(plain.CumHist));
      const TRunStats a = again.Stats(), b = plain.Stats();
      EXPECT_TRUE(SameBits(a.Summary.Mean, b.Summary.Mean));
      EXPECT_TRUE(SameBits(a.Summary.Sd, b.Summary.Sd));
      EXPECT_TRUE(SameBits(a.Summary.Skewness, b.Summary.Skewness));
      EXPECT_TRUE(SameBits(a.CompareSummary.Mean, b.CompareSummary.Mean));
      EXPECT_EQ(a.Within1, b.Within1);
    }
  }
}

}  // namespace
