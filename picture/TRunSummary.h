#pragma once

#include <string>
#include <vector>

#include "prob/statistics/TStatisticDef.h"

class THistogram;
class TRun;
class TStatisticTheory;

// One histogram of a run: what the summary lists bin by bin and the screen
// reader's description says of it.
struct TSummaryHistogram {
  std::string Name;    // "Individual histogram", "Median histogram", ...
  std::string Things;  // what it counts, plural: "values", "medians"
  const THistogram* Hist = nullptr;
  // Theory's law of what it counts; null for the population's own.
  const TStatisticTheory* Theory = nullptr;
};

// One line of the statistics: the samples' value against theory's, NaN
// where either is unknown; Exact says whether theory's value is exact or
// only approximate, Marked whether the row has theory at all.
struct TSummaryStatistic {
  std::string Name;
  double Observed;
  double Theory;
  bool Marked = true;
  bool Exact = true;
};

// The numbers behind the picture of a run at the iteration shown: its
// histograms with their bins and theory's share of each, and the statistics
// lines, each against theory marked exact or approximate. The run must
// outlive the summary.
class TRunSummary {
 public:
  // Requires run.CurrentIter() >= 1.
  explicit TRunSummary(const TRun& run);

  // The individual, cumulative and statistic's histograms, then the first
  // Compare values' statistic's, when comparing.
  const std::vector<TSummaryHistogram>& Histograms() const { return histograms_; }

  // The iteration, samples, observations and seed, then the statistics of
  // the picture: for the mean its mean and SD (and skewness where the picture
  // shows it), the compared values' mean and SD, the shares within 1 and 2
  // standard errors; for the others mean, SD and skewness, the compared
  // values'; last the values outside the ranges. Exact as the statistics'
  // marks have it (TStatisticsText::NotesOf).
  std::vector<TSummaryStatistic> Statistics() const;

  // Theory's share of each regular bin of `histogram` (NumBins of them,
  // NaN where theory knows no law of the statistic).
  std::vector<double> TheoryShares(const TSummaryHistogram& histogram) const;

  // The summary as tab-separated text, numbers in their shortest exact form
  // with `separator` as the decimal separator: a header line and a
  // statistic<TAB>observed<TAB>theory<TAB>exact|approximate row per
  // statistic, an empty line, then a header line and a
  // histogram<TAB>lower<TAB>upper<TAB>count<TAB>theory share row per regular
  // bin. Unknown numbers are empty cells, infinite ones inf.
  std::string Text(char separator) const;

 private:
  const TRun& run_;
  std::vector<TSummaryHistogram> histograms_;
};
