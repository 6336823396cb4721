#include "picture/TRunDescription.h"

#include <vector>

#include "histogram/THistogram.h"
#include "picture/TStatisticsText.h"
#include "platform/TextConv.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

namespace {

std::string Number(double value, int decimals) { return TStatisticsText::Number(value, decimals); }

}  // namespace

TRunDescription::TRunDescription(const TRun& run) : run_(run) {}

std::string TRunDescription::Text() const {
  const TRunStats stats = run_.Stats();
  std::string text = "Iteration " + IntToStr(stats.Iteration) + " of " + IntToStr(stats.Iterations) + ".";
  const std::string title = StatisticLegendTitles[StatisticIndex(stats.Statistic)];
  const std::string plural = StatisticPlurals[StatisticIndex(stats.Statistic)];
  struct TPart {
    std::string name;
    std::string things;
    const THistogram& hist;
  };
  std::vector<TPart> parts = {{"Individual histogram", "values", run_.IndHist},
                              {"Cumulative histogram", "values", run_.CumHist},
                              {title.substr(0, title.rfind(' ')) + " histogram", plural, run_.StatHist}};
  if (stats.Compare > 0)
    parts.push_back(
        {"Histogram of the first " + IntToStr(stats.Compare) + " values' " + plural, plural, run_.CompareHist});
  for (const TPart& part : parts) {
    const THistogram& hist = part.hist;
    text += std::string(" ") + part.name + " from " + Number(hist.MinValue, -1) + " to " +
            Number(hist.MaxValue, -1) + ": ";
    int fullest = 0;
    int32_t most = 0;
    for (int i = 1; i <= hist.NumBins; ++i)
      if (hist.Bins[i].Count > most) {
        most = hist.Bins[i].Count;
        fullest = i;
      }
    if (fullest == 0) {
      text += std::string("no ") + part.things + " in range.";
      continue;
    }
    text += "fullest bin " + Number(hist.Bins[fullest].LowerEdge, -1) + " to " +
            Number(hist.Bins[fullest + 1].LowerEdge, -1) + " with " + IntToStr(hist.Bins[fullest].Count) + " of " +
            IntToStr(hist.Total()) + " " + part.things + ".";
  }
  // The statistics line opens with the iteration, said already.
  const std::string statistics = TStatisticsText(stats, TStatisticsText::NotesOf(run_)).Line();
  const size_t rest = statistics.find("; ");
  text += " Statistics: " + (rest == std::string::npos ? statistics : statistics.substr(rest + 2)) + ".";
  return text;
}
