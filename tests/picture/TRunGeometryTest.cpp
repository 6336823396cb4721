#include "picture/TRunGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "prob/TStatisticTheory.h"
#include "sim/TRun.h"
#include "tests/MakeDist.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// The axes of a run of `m` values of dist shown as `statistic`.
TRunGeometry GeometryOf(TProbDist dist, int m, TStatistic statistic, bool wholeNumberBins = false) {
  TRun run;
  TRunShape shape;
  shape.Statistic = statistic;
  shape.WholeNumberBins = wholeNumberBins;
  run.Reset(dist, m, 20, 10, 10, 12345u, shape);
  return TRunGeometry(run, 800, 500);
}

// Where a run's axes say their values can lie and where their centre is:
// the population's axes the kind's values, the statistic's its own, with mu
// for the mean and theory's mean for the others.
TEST(RunGeometryTest, AxesMarkWhereTheValuesCanLieAndTheStatisticsCentre) {
  TProbDist gamma = MakeDist(dtGamma, {});
  gamma.Params = StartParams;  // k = 2, theta = 2: mu = 4
  TProbDist die = MakeDist(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}});
  TProbDist cauchy = MakeDist(dtCauchy, {{SlotX0, 1}, {SlotCauchyGamma, 1}});
  TProbDist t = MakeDist(dtStudentT, {{SlotNu, 1.5}});
  const TProbDist unit = MakeDist(dtUniform, {{SlotA, 0}, {SlotB, 1}});
  const struct {
    const char* name;
    TProbDist dist;
    int m;
    TStatistic statistic;
    double valuesLower, valuesUpper;
    double lower, upper, centre;  // NaN: no centre
  } cases[] = {
      {"gamma mean", gamma, 2, TStatistic::Mean, 0, Inf, 0, Inf, 4},
      {"two dice' sum", die, 2, TStatistic::Sum, 1, 6, 2, 12, 7},
      {"uniform median", unit, 5, TStatistic::Median, 0, 1, 0, 1, 0.5},
      {"uniform range", unit, 5, TStatistic::Range, 0, 1, 0, 1, 4.0 / 6},
      // The mean of a Cauchy has no mu; Student t with nu = 1.5 has one, though
      // theory gives its mean no law.
      {"Cauchy mean", cauchy, 5, TStatistic::Mean, -Inf, Inf, -Inf, Inf, NAN},
      {"t mean", t, 5, TStatistic::Mean, -Inf, Inf, -Inf, Inf, 0},
  };
  for (const auto& c : cases) {
    const TRunGeometry at = GeometryOf(c.dist, c.m, c.statistic);
    for (const THistogramAxis* values : {&at.IndHist.Axis, &at.CumHist.Axis}) {
      EXPECT_EQ(values->Lower, c.valuesLower) << c.name;
      EXPECT_EQ(values->Upper, c.valuesUpper) << c.name;
      EXPECT_TRUE(std::isnan(values->Centre)) << c.name;
    }
    EXPECT_EQ(at.StatHist.Axis.Lower, c.lower) << c.name;
    EXPECT_EQ(at.StatHist.Axis.Upper, c.upper) << c.name;
    if (std::isnan(c.centre)) {
      EXPECT_TRUE(std::isnan(at.StatHist.Axis.Centre)) << c.name;
    } else {
      EXPECT_NEAR(at.StatHist.Axis.Centre, c.centre, 1e-9) << c.name;
    }
  }
  // Whole-number bins: bars half a step either side of the values, which
  // for the mean of three are thirds; the regular bins stand for intervals.
  const TProbDist poisson = MakeDist(dtPoisson, {{SlotPoissonLambda, 2}});
  const TRunGeometry whole = GeometryOf(poisson, 3, TStatistic::Mean, true);
  EXPECT_EQ(whole.IndHist.Axis.Slack, 0.5);
  EXPECT_EQ(whole.CumHist.Axis.Slack, 0.5);
  EXPECT_DOUBLE_EQ(whole.StatHist.Axis.Slack, 1.0 / 6);
  EXPECT_EQ(GeometryOf(die, 2, TStatistic::Sum, true).StatHist.Axis.Slack, 0.5);
  const TRunGeometry regular = GeometryOf(poisson, 3, TStatistic::Mean);
  EXPECT_EQ(regular.IndHist.Axis.Slack, 0.0);
  EXPECT_EQ(regular.StatHist.Axis.Slack, 0.0);
  EXPECT_EQ(GeometryOf(unit, 3, TStatistic::Mean, true).StatHist.Axis.Slack, 0.0) << "a continuous kind";

  // A run not reset yet marks nothing.
  const TRun none;
  const TRunGeometry empty(none, 800, 500);
  EXPECT_EQ(empty.StatHist.Axis.Lower, -Inf);
  EXPECT_TRUE(std::isnan(empty.StatHist.Axis.Centre));
}

}  // namespace
