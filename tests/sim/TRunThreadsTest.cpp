#include "sim/TRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/EArithError.h"
#include "platform/Threads.h"
#include "prob/TPopulation.h"
#include "tests/HistogramCounts.h"
#include "tests/MakeDist.h"

// A long step drawn on 1, 2 and 8 threads: the same rows, tallies, statistics,
// errors and final state, bit for bit.
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What a run shows and keeps after a step, and how the step ended.
struct TOutcome {
  std::string error;  // empty when the step succeeded
  uint32_t state = 0;
  int generated = 0, tallied = 0, current = 0;
  std::vector<std::vector<int>> counts;
  std::vector<double> statistics;  // rows 1 .. current
  std::vector<double> summary;     // mean, sd, skewness, shares within
  std::vector<double> values;      // every drawn row drawn again
};

TOutcome StepOn(const TProbDist& dist, int threads, int m, int iterations, int k, uint32_t seed, bool pieces,
               TStatistic statistic = TStatistic::Mean) {
  TRun run;
  run.SetThreads(threads);
  run.Reset(dist, m, iterations, 20, 20, seed, {statistic, m / 2});
  TOutcome out;
  uint32_t state = seed;
  try {
    if (pieces) {
      // As the session's long step goes: pieces, then the iteration shown.
      while (run.Generated() < k) run.DrawRowsUpTo(std::min(k, run.Generated() + run.StepPieceRows()), state);
    }
    run.StepTo(k, state);
  } catch (const EArithError& e) {
    out.error = e.what();
  }
  out.state = state;
  out.generated = run.Generated();
  out.tallied = run.Tallied();
  out.current = run.CurrentIter();
  for (const THistogram* h : {&run.IndHist, &run.CumHist, &run.StatHist, &run.CompareHist})
    out.counts.push_back(Counts(*h));
  for (int row = 1; row <= run.CurrentIter(); ++row) {
    out.statistics.push_back(run.RowStatistic(row));
    out.statistics.push_back(run.RowCompare(row));
  }
  if (run.CurrentIter() > 0) {
    const TRunStats s = run.Stats();
    out.summary = {s.Summary.Mean, s.Summary.Sd,        s.Summary.Skewness, s.CompareSummary.Mean,
                   s.CompareSummary.Sd, s.CompareSummary.Skewness, s.Within1, s.Within2};
  }
  std::vector<double> row(m);
  for (int r = 1; r <= run.Generated(); ++r) {
    run.RowValues(r, row.data());
    out.values.insert(out.values.end(), row.begin(), row.end());
  }
  return out;
}

void ExpectSame(const TOutcome& one, const TOutcome& many) {
  EXPECT_EQ(many.error, one.error);
  EXPECT_EQ(many.state, one.state);
  EXPECT_EQ(many.generated, one.generated);
  EXPECT_EQ(many.tallied, one.tallied);
  EXPECT_EQ(many.current, one.current);
  EXPECT_EQ(many.counts, one.counts);
  const auto sameAll = [](const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameBits(a[i], b[i])) return false;
    return true;
  };
  EXPECT_TRUE(sameAll(many.statistics, one.statistics));
  EXPECT_TRUE(sameAll(many.summary, one.summary));
  EXPECT_TRUE(sameAll(many.values, one.values)) << "a row's start state differs";
}

TProbDist StartDist(TDistType kind) {
  TProbDist dist;
  dist.SetDistType(kind);
  dist.Params = StartParams;
  if (kind == dtData) dist.Population = std::make_shared<const TPopulation>(std::vector<double>{2.5, -1, 7, 7, 0.125});
  return dist;
}

// Kinds whose normals come from the ziggurat go one row after another.
bool SideBySide(const TProbDist& dist) {
  switch (dist.DistType) {
    case dtGamma:
    case dtStudentT:
    case dtNormalMixture:
      return false;
    case dtBeta:
      return dist.Params[SlotAlpha] == 0.5 && dist.Params[SlotBeta] == 0.5;
    default:
      return true;
  }
}

TEST(TRunThreadsTest, EveryKindDrawsTheSameRowsOnAnyNumberOfThreads) {
  constexpr int M = 100, Iterations = 3000;
  std::vector<TProbDist> dists;
  for (int kind = 0; kind < DistKindCount; ++kind) dists.push_back(StartDist(static_cast<TDistType>(kind)));
  dists.push_back(MakeDist(dtBeta, {{SlotAlpha, 2}, {SlotBeta, 5}}));
  dists.push_back(MakeDist(dtBinomial, {{SlotN, 0}, {SlotP, 0.5}}));
  for (const TProbDist& dist : dists) {
    SCOPED_TRACE(std::string(DistNames[dist.DistType]));
    TRun probe;
    probe.SetThreads(2);
    probe.Reset(dist, M, Iterations, 20, 20, 1);
    // Without threads (the page) every kind goes one row after another.
    EXPECT_EQ(probe.StepPieceRows() > TRun::RowBatch, HasThreads && SideBySide(dist));
    for (const bool pieces : {false, true}) {
      SCOPED_TRACE(pieces ? "in pieces" : "in one step");
      const TOutcome one = StepOn(dist, 1, M, Iterations, Iterations - 7, 12345, pieces);
      EXPECT_EQ(one.error, "");
      for (const int threads : {2, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        ExpectSame(one, StepOn(dist, threads, M, Iterations, Iterations - 7, 12345, pieces));
      }
    }
  }
}

TEST(TRunThreadsTest, AFailingRowStopsTheStepWhereOneThreadStops) {
  struct TCase {
    const char* what;
    TProbDist dist;
    TStatistic statistic;
  };
  const TCase cases[] = {
      // 100 values about 1.7e306 sum to near the largest double: a Cauchy
      // tail past 1e5 gamma overflows a row's sum about once in 3000 rows. Every
      // row is drawn; the tallies stop before the first that overflows.
      {"statistic overflows", MakeDist(dtCauchy, {{SlotX0, 1.7e306}, {SlotCauchyGamma, 1e302}}), TStatistic::Mean},
      // A Cauchy value past 1.8e5 gamma overflows, about once in 3000 rows:
      // the drawing stops inside the row, and so does the stream.
      {"value overflows", MakeDist(dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1e303}}), TStatistic::Min},
  };
  constexpr int M = 100, Iterations = 10000;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool pieces : {false, true}) {
      SCOPED_TRACE(pieces ? "in pieces" : "in one step");
      TOutcome one;
      ASSERT_NO_THROW(one = StepOn(c.dist, 1, M, Iterations, Iterations, 99, pieces, c.statistic));
      ASSERT_NE(one.error, "");
      EXPECT_EQ(one.generated == Iterations, c.statistic == TStatistic::Mean) << "the row is drawn or fails drawing";
      // The failure lies well inside the step, past the first piece.
      EXPECT_GT(one.tallied, 2000);
      EXPECT_LT(one.tallied, Iterations - 2000);
      for (const int threads : {2, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        ExpectSame(one, StepOn(c.dist, threads, M, Iterations, Iterations, 99, pieces, c.statistic));
      }
    }
  }
}

}  // namespace
