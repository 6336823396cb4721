/*
 * Builds one passage of plain text from a run: the iteration, a sentence for each histogram
 * TRunSummary lists, then the statistics line of TStatisticsText. The run is held by reference and
 * read anew at each call, so the text follows its current state.
 */
#include "picture/TRunDescription.h"

#include "histogram/THistogram.h"
#include "picture/TRunSummary.h"
#include "picture/TStatisticsText.h"
#include "platform/TextConv.h"
#include "sim/TRun.h"

namespace {

std::string Number(double value, int decimals) { return TStatisticsText::Number(value, decimals); }

}  // namespace

TRunDescription::TRunDescription(const TRun& run) : run_(run) {}

std::string TRunDescription::Text() const {
  const TRunStats stats = run_.Stats();
  std::string text = "Iteration " + IntToStr(stats.Iteration) + " of " + IntToStr(stats.Iterations) + ".";
  // The histograms and their bins as the exported summary lists them.
  const TRunSummary summary(run_);
  for (const TSummaryHistogram& part : summary.Histograms()) {
    const THistogram& hist = *part.Hist;
    text += " " + part.Name + " from " + Number(hist.MinValue, -1) + " to " + Number(hist.MaxValue, -1) + ": ";
    // Regular bins count from 1, so 0 can mean that none holds a value. The strict comparison
    // below keeps the lowest of equally full bins: counts 3, 5, 5 give bin 2.
    int fullest = 0;
    int32_t most = 0;
    for (int i = 1; i <= hist.NumBins; ++i)
      if (hist.Bins[i].Count > most) {
        most = hist.Bins[i].Count;
        fullest = i;
      }
    if (fullest == 0) {
      text += "no " + part.Things + " in range.";
      continue;
    }
    text += "fullest bin " + Number(hist.Bins[fullest].LowerEdge, -1) + " to " +
            Number(hist.Bins[fullest + 1].LowerEdge, -1) + " with " + IntToStr(hist.Bins[fullest].Count) + " of " +
            IntToStr(hist.Total()) + " " + part.Things + ".";
  }
  // The statistics line opens with the iteration, said already.
  const std::string statistics = TStatisticsText(stats, TStatisticsText::NotesOf(run_)).Line();
  // Cuts through the first separator, 2 characters long; a line without one is kept whole.
  const size_t rest = statistics.find("; ");
  text += " Statistics: " + (rest == std::string::npos ? statistics : statistics.substr(rest + 2)) + ".";
  return text;
}
