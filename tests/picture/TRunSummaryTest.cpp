#include "picture/TRunSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "picture/TRunDescription.h"
#include "platform/TextConv.h"
#include "prob/TProbDistCdf.h"
#include "prob/TStatisticTheory.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"
#include "tests/MakeDist.h"

namespace {

std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    rows.push_back(cells);
  }
  return rows;
}

// A cell read back with ',' as the decimal separator; NaN for an empty one.
double Read(const std::string& cell) {
  if (cell.empty()) return std::nan("");
  if (cell == "inf") return INFINITY;
  return StrToFloat(cell, ',');
}

// The same double, NaN equal to NaN.
bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

TRunShape ShapeOf(TStatistic statistic, int compare = 0) {
  TRunShape shape;
  shape.Statistic = statistic;
  shape.Compare = compare;
  return shape;
}

}  // namespace

// Every number of the text is the run's own, to the last bit: the statistics
// as the run gives them, each bin's edges and count, and theory's share of it
// as the population's or the statistic's law gives it.
TEST(RunSummaryTest, TheTextHoldsTheRunsNumbersToTheLastBit) {
  const struct {
    TProbDist dist;
    TRunShape shape;
  } cases[] = {
      {MakeDist(dtExponential, {{SlotLambda, 1}}), {}},
      {MakeDist(dtExponential, {{SlotLambda, 1}}), ShapeOf(TStatistic::Median, 4)},
      {MakeDist(dtPoisson, {{SlotPoissonLambda, 3}}), ShapeOf(TStatistic::Sd)},
  };
  for (const auto& c : cases) {
    TRun run;
    uint32_t stream = 7;
    run.Reset(c.dist, 10, 300, 12, 9, stream, c.shape);
    run.StepTo(250, stream);
    const TRunSummary summary(run);
    const auto rows = Rows(summary.Text(','));
    const TRunStats stats = run.Stats();
    SCOPED_TRACE(StatisticPlurals[StatisticIndex(c.shape.Statistic)]);

    ASSERT_EQ(rows.at(0), (std::vector<std::string>{"statistic", "observed", "theory", "theory is"}));
    const std::vector<TSummaryStatistic> statistics = summary.Statistics();
    for (size_t i = 0; i < statistics.size(); ++i) {
      const auto& row = rows.at(i + 1);
      const TSummaryStatistic& s = statistics[i];
      ASSERT_EQ(row.size(), 4u) << s.Name;
      EXPECT_EQ(row[0], s.Name);
      EXPECT_TRUE(Same(Read(row[1]), s.Observed)) << s.Name << ": " << row[1];
      EXPECT_TRUE(Same(Read(row[2]), s.Theory)) << s.Name << ": " << row[2];
      EXPECT_EQ(row[3], !s.Marked || std::isnan(s.Theory) ? "" : s.Exact ? "exact" : "approximate") << s.Name;
    }
    // The rows are the run's statistics, not numbers worked out again.
    const auto named = [&](const std::string& name) {
      for (const TSummaryStatistic& s : statistics)
        if (s.Name == name) return s;
      ADD_FAILURE() << "no row " << name;
      return TSummaryStatistic{};
    };
    EXPECT_EQ(named("Iteration").Observed, 250);
    EXPECT_EQ(named("Seed").Observed, 7);
    const std::string mean = StatisticMeanLabels[StatisticIndex(c.shape.Statistic)];
    EXPECT_EQ(named(mean).Observed, stats.Summary.Mean);
    EXPECT_EQ(named("Values outside the range").Observed, double(stats.ValuesOutside));
    if (c.shape.Statistic == TStatistic::Mean) {
      EXPECT_EQ(named(mean).Theory, stats.Mu);
      EXPECT_EQ(named("SD of sample means").Theory, stats.StandardError);
      EXPECT_EQ(named("Within \u00b11 SE").Observed, stats.Within1);
    } else {
      EXPECT_EQ(named(mean).Theory, run.Theory().Mean());
      EXPECT_EQ(named("SD of sample " + std::string(StatisticPlurals[StatisticIndex(c.shape.Statistic)])).Theory,
                run.Theory().Sd());
    }
    if (c.shape.Compare > 0) {
      EXPECT_EQ(named("First 4 values: mean of sample medians").Observed, stats.CompareSummary.Mean);
    }

    // The bins, after one empty line.
    size_t at = statistics.size() + 1;
    EXPECT_EQ(rows.at(at), std::vector<std::string>{""});
    EXPECT_EQ(rows.at(++at), (std::vector<std::string>{"histogram", "lower", "upper", "count", "theory share"}));
    const std::string description = TRunDescription(run).Text();
    ASSERT_EQ(summary.Histograms().size(), c.shape.Compare > 0 ? 4u : 3u);
    for (const TSummaryHistogram& histogram : summary.Histograms()) {
      const THistogram& hist = *histogram.Hist;
      EXPECT_NE(description.find(histogram.Name + " from "), std::string::npos) << description;
      const TBinProbs probs = histogram.Theory ? histogram.Theory->BinProbabilities(hist.LowerEdges())
                                               : TProbDistCdf(run.Dist()).BinProbabilities(hist.LowerEdges());
      for (int i = 1; i <= hist.NumBins; ++i) {
        const auto& row = rows.at(++at);
        ASSERT_EQ(row.size(), 5u);
        EXPECT_EQ(row[0], histogram.Name);
        EXPECT_EQ(Read(row[1]), hist.Bins[i].LowerEdge);
        EXPECT_EQ(Read(row[2]), hist.Bins[i + 1].LowerEdge);
        EXPECT_EQ(row[3], std::to_string(hist.Bins[i].Count));
        EXPECT_EQ(Read(row[4]), probs[size_t(i)]) << histogram.Name << " bin " << i;
      }
    }
    EXPECT_EQ(at + 1, rows.size()) << "nothing after the bins";
  }
}

// Theory's value is marked exact where the law is, or where the moment is
// exact also under the normal approximation; the SD of sample SDs of a
// skewed population is only the delta method's.
TEST(RunSummaryTest, TheoryIsMarkedExactOnlyWhereItIs) {
  const TProbDist exponential = MakeDist(dtExponential, {{SlotLambda, 1}});
  const TProbDist normal = MakeDist(dtNormal, {{SlotMu, 0}, {SlotSigmaSq, 1}});
  const struct {
    TProbDist dist;
    TStatistic statistic;
    bool mean, sd, skewness;
  } cases[] = {
      {exponential, TStatistic::Mean, true, true, true},
      {exponential, TStatistic::Sum, true, true, true},
      {exponential, TStatistic::Z, true, true, true},
      {exponential, TStatistic::T, false, false, false},
      {exponential, TStatistic::Variance, true, true, false},
      {exponential, TStatistic::Sd, false, false, false},
      {exponential, TStatistic::Median, true, true, true},
      {normal, TStatistic::Sd, true, true, true},
      {normal, TStatistic::T, true, true, true},
      {MakeDist(dtStudentT, {{SlotNu, 1.5}}), TStatistic::Mean, false, false, false},
  };
  for (const auto& c : cases) {
    const TStatisticTheory theory(c.dist, c.statistic, 10);
    const TStatisticDef& row = StatisticRow(c.statistic);
    SCOPED_TRACE(std::string(row.Key) + " of " + DistListTexts[c.dist.DistType]);
    EXPECT_EQ(TRunSummary::MomentExact(theory, row, TTheoryMoment::Mean), c.mean);
    EXPECT_EQ(TRunSummary::MomentExact(theory, row, TTheoryMoment::Sd), c.sd);
    EXPECT_EQ(TRunSummary::MomentExact(theory, row, TTheoryMoment::Skewness), c.skewness);
  }
}
