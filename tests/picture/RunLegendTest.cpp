#include "picture/RunLegend.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "picture/Palette.h"
#include "prob/TPopulation.h"
#include "sim/TRun.h"
#include "tests/MakeDist.h"

namespace {

TEST(RunLegendTest, NamesTheStatisticsHistogramAndAddsTheComparedOutlineOnlyWhenTheRunCompares) {
  const struct {
    TStatistic statistic;
    int compare;
    const char *title, *description;
  } cases[] = {
      {TStatistic::Mean, 0, "x-Mean Histogram", "Colour of the x-mean histogram"},
      {TStatistic::Sd, 0, "SD Histogram", "Colour of the SD histogram"},
      {TStatistic::Min, 5, "Minimum Histogram", "Colour of the minimum histogram"},
      {TStatistic::Z, 12, "z Histogram", "Colour of the z histogram"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TRunShape shape;
    shape.Statistic = c.statistic;
    shape.Compare = c.compare;
    const std::vector<TLegendEntry> legend = RunLegend(shape);
    // An assertion that ends the test, because the lines below index the entries: legend[3] exists
    // only when Compare is above 0.
    ASSERT_EQ(legend.size(), c.compare > 0 ? 4u : 3u);
    EXPECT_EQ(legend[0].Text, "Individual Histogram");
    EXPECT_EQ(legend[1].Text, "Cumulative Histogram");
    EXPECT_EQ(legend[2].Color, ColorBlue);
    EXPECT_EQ(legend[2].Text, c.title);
    EXPECT_EQ(legend[2].Description, c.description);
    // Without a comparison there is no fourth entry to look at, so the case ends here.
    if (c.compare == 0) continue;
    EXPECT_EQ(legend[3].Color, ColorOrange);
    EXPECT_EQ(legend[3].Text, "First " + std::to_string(c.compare) + " values");
    EXPECT_EQ(legend[3].Name, "Orange");
  }
}

// One rule for the mean and the sum of every kind: the exact law where theory
// has one, else the normal marked as the central limit theorem's
// approximation (dashed); the first seven kinds' mean keeps its solid bell,
// marked all the same. Every kind at its start values, m = 5, and the cases
// with no law or beyond the exact sums' bound.
// A kind at its start values with `params` set.
TProbDist AtStart(TDistType kind, std::initializer_list<std::pair<int, double>> params = {}) {
  TProbDist dist = MakeDist(kind, {});
  dist.Params = StartParams;
  for (const auto& [slot, value] : params) dist.Params[slot] = value;
  return dist;
}

TEST(RunLegendTest, TheoryCurveOfTheMeanAndSumIsExactOrMarkedAsTheNormalApproximation) {
  using enum TCurveLaw;
  TProbDist data = MakeDist(dtData, {});
  data.Population = std::make_shared<const TPopulation>(std::vector<double>{1.0, 2.0, 2.0, 5.0});
  const struct {
    const char* name;
    TProbDist dist;
    int m;
    TCurveLaw mean, sum;
  } cases[] = {
      {"Bernoulli", AtStart(dtBernoulli), 5, ApproximateBell, Exact},
      {"binomial", AtStart(dtBinomial), 5, ApproximateBell, Exact},
      {"exponential", AtStart(dtExponential), 5, ApproximateBell, Approximate},
      {"geometric", AtStart(dtGeometric), 5, ApproximateBell, Exact},
      {"lognormal", AtStart(dtLognormal), 5, ApproximateBell, Approximate},
      {"normal", AtStart(dtNormal), 5, Exact, Exact},
      {"uniform", AtStart(dtUniform), 5, ApproximateBell, Approximate},
      {"Poisson", AtStart(dtPoisson), 5, Exact, Exact},
      {"two dice", AtStart(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}}), 2, Exact, Exact},
      {"1000 dice: 5001 sums", AtStart(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}}), 1000, Approximate,
       Approximate},
      {"gamma", AtStart(dtGamma, {{SlotGammaK, 0.3}}), 5, Approximate, Approximate},
      {"beta", AtStart(dtBeta), 5, Approximate, Approximate},
      {"Student t, nu = 3", AtStart(dtStudentT, {{SlotNu, 3}}), 5, Approximate, Approximate},
      {"Student t, nu = 1.5", AtStart(dtStudentT, {{SlotNu, 1.5}}), 5, None, None},
      {"Cauchy", AtStart(dtCauchy), 5, Exact, Exact},
      {"normal mixture", AtStart(dtNormalMixture), 5, Approximate, Approximate},
      {"From Data", data, 5, Approximate, Approximate},
  };
  for (const auto& c : cases) {
    for (const TStatistic statistic : {TStatistic::Mean, TStatistic::Sum}) {
      const bool mean = statistic == TStatistic::Mean;
      SCOPED_TRACE(std::string(c.name) + (mean ? ", mean" : ", sum"));
      TRun run;
      run.Reset(c.dist, c.m, 10, 10, 10, 1u, {statistic});
      uint32_t state = 1u;
      run.StepTo(10, state);
      const TCurveLaw law = TheoryCurveLaw(run);
      EXPECT_EQ(law, mean ? c.mean : c.sum);
      // The mean's bell is drawn wherever its law is not exact, and over the
      // first seven kinds' means.
      EXPECT_EQ(TheoryCurveIsBell(run), mean && (law != Exact || c.dist.DistType == dtNormal));
      const std::string note = TheoryCurveNote(run);
      switch (law) {
        case Exact:
          EXPECT_EQ(note, "Curve: exact law");
          break;
        case ApproximateBell:
          EXPECT_EQ(note, "Curve: normal approximation");
          break;
        case Approximate:
          EXPECT_EQ(note, "Curve: normal approximation, dashed");
          break;
        case None:
          EXPECT_EQ(note, "No curve: \u03c3 is infinite, no bell");
          break;
      }
    }
  }
  // A kind without a mean says so; another statistic's approximation is not
  // called the normal one.
  TRun noMean;
  noMean.Reset(AtStart(dtStudentT, {{SlotNu, 0.8}}), 5, 10, 10, 10, 1u, {TStatistic::Mean});
  uint32_t state = 1u;
  noMean.StepTo(10, state);
  EXPECT_EQ(TheoryCurveNote(noMean), "No curve: \u03bc does not exist");
  TRun variance;
  variance.Reset(AtStart(dtExponential), 5, 10, 10, 10, 1u, {TStatistic::Variance});
  variance.StepTo(10, state);
  EXPECT_EQ(TheoryCurveNote(variance), "Curve: approximation, dashed");
}

// The geometric's Population Curve says what it counts; the other kinds' need no words.
TEST(RunLegendTest, OnlyTheGeometricsPopulationCurveSaysWhatItCounts) {
  EXPECT_EQ(PopulationCurveNote(AtStart(dtGeometric)), "Geometric: failures before the first success");
  for (int kind = 0; kind < dtData; ++kind) {
    if (kind == dtGeometric) continue;
    EXPECT_EQ(PopulationCurveNote(MakeDist(static_cast<TDistType>(kind), {})), "") << kind;
  }
}

}  // namespace
