#include "picture/TRunSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "picture/RunLegend.h"
#include "picture/TRunDescription.h"
#include "picture/TStatisticsText.h"
#include "platform/TextConv.h"
#include "prob/TPopulation.h"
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

namespace {

// The theory cell of the statistics' line labelled `label`; "?" where there is none.
std::string TheoryCell(const std::vector<TStatLine>& lines, const std::string& label) {
  for (const TStatLine& line : lines)
    if (line.Label == label) return line.Theory;
  return "?";
}

const TSummaryStatistic* SummaryRow(const std::vector<TSummaryStatistic>& rows, const std::string& name) {
  for (const TSummaryStatistic& row : rows)
    if (row.Name == name) return &row;
  return nullptr;
}

bool HasLine(const std::vector<TStatLine>& lines, const std::string& label) { return TheoryCell(lines, label) != "?"; }

}  // namespace

// The summary's exact or approximate column, the statistics' "≈" marks and
// the Theory Curve's line say the same of the same fact, for every kind and
// statistic. Theory's moments and its law are separate facts: the mean of
// uniforms has the normal approximation for its law but its exact SD
// sigma / sqrt(m); the shares within the standard errors are the normal's,
// exact only where the bell is the exact law.
TEST(RunSummaryTest, SummaryMarksAndCurveLineAgreeOnWhatIsExact) {
  std::vector<std::pair<std::string, TProbDist>> dists;
  for (int kind = 0; kind < DistKindCount; ++kind) {
    TProbDist dist = MakeDist(static_cast<TDistType>(kind), {});
    dist.Params = StartParams;
    if (kind == dtData) dist.Population = std::make_shared<const TPopulation>(std::vector<double>{1.0, 2.0, 2.0, 5.0});
    dists.push_back({DistListTexts[kind], dist});
  }
  // Sums of few values, a variance without a fourth moment and a mean without a law.
  dists.push_back({"two dice", MakeDist(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}})});
  dists.push_back({"Student t, nu = 3.5", MakeDist(dtStudentT, {{SlotNu, 3.5}})});
  dists.push_back({"Student t, nu = 1.5", MakeDist(dtStudentT, {{SlotNu, 1.5}})});
  const struct {
    int m, compare;
  } shapes[] = {{2, 0}, {5, 0}, {5, 2}};
  const std::string approximately = "\u2248";
  const std::string noValue = "theory \u2013";
  for (const auto& [name, dist] : dists) {
    for (int st = 0; st < StatisticCount; ++st) {
      const TStatistic statistic = static_cast<TStatistic>(st);
      const TStatisticDef& def = StatisticRow(statistic);
      for (const auto& shape : shapes) {
        if (!StatisticProblem(statistic, dist, shape.compare > 0 ? shape.compare : shape.m).empty()) continue;
        SCOPED_TRACE(std::string(def.Key) + " of " + std::to_string(shape.m) + " " + name + ", compare " +
                     std::to_string(shape.compare));
        TRun run;
        run.Reset(dist, shape.m, 20, 10, 10, 1u, ShapeOf(statistic, shape.compare));
        uint32_t state = 1u;
        run.StepTo(20, state);
        const TStatisticsNotes notes = TStatisticsText::NotesOf(run, true, false);
        const std::vector<TStatLine> lines = TStatisticsText(run.Stats(), notes).Lines();
        const std::vector<TSummaryStatistic> rows = TRunSummary(run).Statistics();
        const std::string curve = TheoryCurveNote(run);
        const TStatisticTheory& theory = run.Theory();
        const std::string plural = StatisticPlurals[st];
        const std::string first = "First " + std::to_string(shape.compare) + " values: ";
        if (def.AgainstStandardError) {
          // mu, sigma / sqrt(m) and gamma / sqrt(m) are the mean's own moments:
          // never marked, exact wherever they are known.
          for (const TStatLine& line : lines) EXPECT_EQ(line.Theory.find(approximately), std::string::npos) << line.Label;
          for (const TSummaryStatistic& row : rows) {
            if (row.Marked && !std::isnan(row.Theory) && row.Name.find("Within") == std::string::npos) {
              EXPECT_TRUE(row.Exact) << row.Name;
            }
          }
          const TSummaryStatistic* shares = SummaryRow(rows, "Within \u00b11 SE");
          ASSERT_EQ(shares != nullptr, HasLine(lines, "Within \u00b11 SE"));
          if (shares) {
            const bool bellExact = TheoryCurveIsBell(run) && curve == "Curve: exact law";
            EXPECT_EQ(shares->Exact, bellExact) << curve;
            EXPECT_EQ(shares->Exact, theory.NormalExact());
          }
          continue;
        }
        // The mean and SD: exact in the summary where no "≈" marks them, as theory says.
        const struct {
          std::string summary, text;
          bool exact;
          const TStatisticTheory* theory;
        } moments[] = {
            {StatisticMeanLabels[st], StatisticMeanLabels[st], theory.MeanExact(), &theory},
            {"SD of sample " + plural, "SD of sample " + plural, theory.SdExact(), &theory},
            {first + "mean of sample " + plural, first + "mean",
             run.CompareTheory() && run.CompareTheory()->MeanExact(), run.CompareTheory()},
            {first + "SD of sample " + plural, first + "SD", run.CompareTheory() && run.CompareTheory()->SdExact(),
             run.CompareTheory()},
        };
        for (const auto& moment : moments) {
          const TSummaryStatistic* row = SummaryRow(rows, moment.summary);
          ASSERT_EQ(row != nullptr, moment.theory != nullptr) << moment.summary;
          if (!row) continue;
          const std::string cell = TheoryCell(lines, moment.text);
          if (std::isnan(row->Theory)) {
            EXPECT_EQ(cell, noValue) << moment.text;
            continue;
          }
          EXPECT_EQ(row->Exact, cell.find(approximately) == std::string::npos) << moment.summary << ": " << cell;
          EXPECT_EQ(row->Exact, moment.exact) << moment.summary;
        }
        // The skewness: shown, and exact, only where it is the statistic's own.
        const TSummaryStatistic* skewness = SummaryRow(rows, "Skewness");
        ASSERT_NE(skewness, nullptr);
        EXPECT_EQ(std::isnan(skewness->Theory), TheoryCell(lines, "Skewness") == noValue);
        if (!std::isnan(skewness->Theory)) {
          EXPECT_TRUE(skewness->Exact);
          EXPECT_TRUE(theory.SkewnessExact());
        }
        // The law: the line saying it is approximate, the curve's line and theory.
        const bool approximate = theory.Known() && !theory.Exact();
        const bool compareApproximate =
            run.CompareTheory() && run.CompareTheory()->Known() && !run.CompareTheory()->Exact();
        // With the Theory Curve shown its line names an approximate law, which
        // is then not said a second time; without the curve the line says it.
        EXPECT_EQ(HasLine(lines, ApproximateText), compareApproximate);
        const std::vector<TStatLine> curveless = TStatisticsText(run.Stats(), TStatisticsText::NotesOf(run)).Lines();
        EXPECT_EQ(HasLine(curveless, ApproximateText), approximate || compareApproximate);
        EXPECT_EQ(curve.ends_with(", dashed"), approximate) << curve;
        EXPECT_EQ(curve == "Curve: exact law", theory.Known() && theory.Exact()) << curve;
      }
    }
  }
}

// Where the three once disagreed: the variance of t(3.5) has the exact mean
// sigma^2 = 7/3 though no law; the normal's shares are not the lattice law's
// of the Bernoulli mean, whose curve is the normal approximation; the
// Cauchy's means have an infinite SD, as the statistics say; and the mean
// of uniforms keeps its exact SD under an approximate law.
TEST(RunSummaryTest, TheoryIsMarkedExactOnlyWhereItIs) {
  const struct {
    const char* name;
    TProbDist dist;
    TStatistic statistic;
    int m;
    const char* row;
    bool exact;
  } cases[] = {
      {"variance of t(3.5)", MakeDist(dtStudentT, {{SlotNu, 3.5}}), TStatistic::Variance, 10,
       "Mean of sample variances", true},
      {"Bernoulli mean", MakeDist(dtBernoulli, {{SlotP, 0.5}}), TStatistic::Mean, 5, "Within \u00b11 SE", false},
      {"Poisson mean", MakeDist(dtPoisson, {{SlotPoissonLambda, 2}}), TStatistic::Mean, 5, "Within \u00b12 SE",
       false},
      {"normal mean", MakeDist(dtNormal, {{SlotMu, 0}, {SlotSigmaSq, 1}}), TStatistic::Mean, 5, "Within \u00b11 SE",
       true},
      {"Cauchy mean", MakeDist(dtCauchy, {}), TStatistic::Mean, 5, "SD of sample means", true},
      {"uniform mean", MakeDist(dtUniform, {{SlotA, 0}, {SlotB, 1}}), TStatistic::Mean, 5, "SD of sample means", true},
      {"uniform mean's shares", MakeDist(dtUniform, {{SlotA, 0}, {SlotB, 1}}), TStatistic::Mean, 5,
       "Within \u00b11 SE", false},
      {"SD of exponentials", MakeDist(dtExponential, {{SlotLambda, 1}}), TStatistic::Sd, 10, "SD of sample SDs", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRun run;
    run.Reset(c.dist, c.m, 20, 10, 10, 1u, ShapeOf(c.statistic));
    uint32_t state = 1u;
    run.StepTo(20, state);
    const std::vector<TSummaryStatistic> rows = TRunSummary(run).Statistics();
    const TSummaryStatistic* row = SummaryRow(rows, c.row);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(std::isnan(row->Theory));
    EXPECT_EQ(row->Exact, c.exact);
  }
  TRun uniform;
  uniform.Reset(MakeDist(dtUniform, {{SlotA, 0}, {SlotB, 1}}), 5, 20, 10, 10, 1u, ShapeOf(TStatistic::Mean));
  uint32_t state = 1u;
  uniform.StepTo(20, state);
  EXPECT_EQ(TheoryCurveNote(uniform), "Curve: normal approximation");
}
