/*
 * Turns a run into two tab-separated tables: observed statistics beside theory's values, and the
 * bins of each histogram beside theory's shares. The constructor fixes the list of histograms with
 * pointers into the run, so the run must outlive the summary. Text joins what Statistics and
 * TheoryShares return. Throughout, NaN stands for a value that is unknown or does not apply, and
 * Cell turns it into an empty field.
 */
#include "picture/TRunSummary.h"

#include <cmath>
#include <limits>

#include "histogram/THistogram.h"
#include "picture/RunLegend.h"
#include "picture/TStatisticsText.h"
#include "platform/TextConv.h"
#include "prob/TProbDistCdf.h"
#include "prob/TStatisticTheory.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Unshown = TStatisticsText::Unshown;

// A number of the text: empty when unknown, inf where the statistics stand
// for infinity.
std::string Cell(double value, char separator) {
  // NaN must be caught first: it fails every comparison, so the negated test on the next line
  // would write it as inf.
  if (std::isnan(value)) return {};
  if (!(std::fabs(value) < Unshown)) return value < 0 ? "-inf" : "inf";
  return FloatToStrShortest(value, separator);
}

}  // namespace

TRunSummary::TRunSummary(const TRun& run) : run_(run) {
  const TRunShape& shape = run.Shape();
  const size_t statistic = StatisticIndex(shape.Statistic);
  const std::string title = StatisticLegendTitles[statistic];
  const std::string plural = StatisticPlurals[statistic];
  // A null theory marks a histogram of single values, whose shares TheoryShares takes from the
  // population's distribution. The statistic's title loses its last word before "histogram" is
  // added; a title without a space is kept whole.
  histograms_ = {{"Individual histogram", "values", &run.IndHist, nullptr},
                 {"Cumulative histogram", "values", &run.CumHist, nullptr},
                 {title.substr(0, title.rfind(' ')) + " histogram", plural, &run.StatHist, &run.Theory()}};
  if (shape.Compare > 0)
    histograms_.push_back({"Histogram of the first " + IntToStr(shape.Compare) + " values' " + plural, plural,
                           &run.CompareHist, run.CompareTheory()});
}

std::vector<TSummaryStatistic> TRunSummary::Statistics() const {
  const TRunStats s = run_.Stats();
  const TStatisticDef& row = StatisticRow(s.Statistic);
  const std::string plural = StatisticPlurals[StatisticIndex(s.Statistic)];
  const TStatisticsNotes notes = TStatisticsText::NotesOf(run_);
  std::vector<TSummaryStatistic> rows = {{"Iteration", double(s.Iteration), NaN, false},
                                         {"Samples", double(s.Iterations), NaN, false},
                                         {"Observations per sample", double(s.Observations), NaN, false},
                                         {"Seed", double(s.Seed), NaN, false}};
  // Adds nothing when no values are compared or the comparison has no theory. It is a lambda
  // because its rows come before the skewness in one branch and after it in the other.
  const auto compare = [&] {
    if (s.Compare <= 0 || !run_.CompareTheory()) return;
    const std::string first = CompareTitle(s.Compare);
    const TStatisticSummary& c = s.CompareSummary;
    rows.push_back({first + ": mean of sample " + plural, c.Mean, c.TheoryMean, true, notes.CompareMeanExact});
    rows.push_back({first + ": SD of sample " + plural, c.Sd, c.TheorySd, true, notes.CompareSdExact});
  };
  if (row.AgainstStandardError) {
    rows.push_back({"Mean of sample means", s.Summary.Mean, s.HasMean ? s.Mu : NaN, true, notes.MeanExact});
    rows.push_back({"SD of sample means", s.Summary.Sd, s.StandardError, true, notes.SdExact});
    if (notes.Skewness) {
      compare();
      rows.push_back({"Skewness", s.Summary.Skewness, s.Summary.TheorySkewness, true, notes.SkewnessExact});
    }
    if (s.SigmaFinite) {
      // Without a usable standard error the observed shares are left empty. Theory's shares are
      // those of the normal law, erf(k / sqrt(2)): about 0.6827 within 1 standard error and 0.9545
      // within 2.
      const bool seKnown = s.StandardError < Unshown && std::isfinite(s.StandardError);
      rows.push_back(
          {"Within \u00b11 SE", seKnown ? s.Within1 : NaN, std::erf(1 / std::sqrt(2.0)), true, notes.SharesExact});
      rows.push_back(
          {"Within \u00b12 SE", seKnown ? s.Within2 : NaN, std::erf(2 / std::sqrt(2.0)), true, notes.SharesExact});
    }
  } else {
    rows.push_back({StatisticMeanLabels[StatisticIndex(s.Statistic)], s.Summary.Mean, s.Summary.TheoryMean, true,
                    notes.MeanExact});
    rows.push_back({"SD of sample " + plural, s.Summary.Sd, s.Summary.TheorySd, true, notes.SdExact});
    // Theory's skewness is given here only when it is exact; otherwise its field and its mark stay
    // empty.
    rows.push_back({"Skewness", s.Summary.Skewness, notes.SkewnessExact ? s.Summary.TheorySkewness : NaN, true,
                    notes.SkewnessExact});
    compare();
  }
  rows.push_back({"Values outside the range", double(s.ValuesOutside), NaN, false});
  rows.push_back({"Sample " + plural + " outside the range", double(s.MeansOutside), NaN, false});
  return rows;
}

// Gives one share per regular bin, or an empty vector when there are no bins. The shares start as
// NaN and stay so where theory is not known.
std::vector<double> TRunSummary::TheoryShares(const TSummaryHistogram& histogram) const {
  const THistogram& hist = *histogram.Hist;
  if (hist.NumBins <= 0) return {};
  std::vector<double> shares(static_cast<size_t>(hist.NumBins), NaN);
  TBinProbs probs;
  if (!histogram.Theory)
    probs = TProbDistCdf(run_.Dist()).BinProbabilities(hist.LowerEdges());
  else if (histogram.Theory->Known())
    probs = histogram.Theory->BinProbabilities(hist.LowerEdges());
  // The probabilities start with the underflow bin.
  for (size_t i = 0; i < shares.size() && i + 1 < probs.size(); ++i) shares[i] = probs[i + 1];
  return shares;
}

std::string TRunSummary::Text(char separator) const {
  std::string text = "statistic\tobserved\ttheory\ttheory is\n";
  for (const TSummaryStatistic& row : Statistics()) {
    text += row.Name + '\t' + Cell(row.Observed, separator) + '\t' + Cell(row.Theory, separator) + '\t';
    // Rows that are plain counts, and rows without a theory value, leave the last column empty.
    if (row.Marked && !std::isnan(row.Theory)) text += row.Exact ? "exact" : "approximate";
    text += '\n';
  }
  text += "\nhistogram\tlower\tupper\tcount\ttheory share\n";
  for (const TSummaryHistogram& histogram : histograms_) {
    const THistogram& hist = *histogram.Hist;
    const std::vector<double> shares = TheoryShares(histogram);
    // A bin's upper edge is the next bin's lower edge, so the last pass reads Bins[NumBins + 1].
    // Bins count from 1 and shares from 0, hence the i - 1.
    for (int i = 1; i <= hist.NumBins; ++i)
      text += histogram.Name + '\t' + Cell(hist.Bins[i].LowerEdge, separator) + '\t' +
              Cell(hist.Bins[i + 1].LowerEdge, separator) + '\t' + IntToStr(hist.Bins[i].Count) + '\t' +
              Cell(shares[size_t(i - 1)], separator) + '\n';
  }
  return text;
}
