/*
 * Puts into words what a run's picture shows: the legend's entries, the name of the statistic's
 * bins field and the notes on the curves. TheoryCurveLaw makes the decision that TheoryCurveIsBell
 * and TheoryCurveNote build on, so the curve's form and its wording follow the same case. Nothing
 * is kept between calls: each answer is worked out from the arguments.
 */
#include "picture/RunLegend.h"

#include <algorithm>
#include <cctype>

#include "picture/Palette.h"
#include "platform/TextConv.h"
#include "prob/TStatisticTheory.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

namespace {

// `title` as words inside a sentence: "x-Mean Histogram" reads "x-mean
// histogram"; abbreviations such as "SD" stay as they are.
std::string InSentence(std::string title) {
  for (size_t start = 0; start < title.size();) {
    const size_t end = std::min(title.find(' ', start), title.size());
    // The first letter of each word, and of each part after a hyphen.
    for (size_t i = start; i < end; ++i) {
      const bool wordStart = i == start || title[i - 1] == '-';
      // A capital right after the first letter, within the same word, marks an abbreviation: the S
      // of "SD" stays because D follows, the M of "x-Mean" is lowered because e follows.
      const bool abbreviation = i + 1 < end && std::isupper(static_cast<unsigned char>(title[i + 1]));
      if (wordStart && !abbreviation) title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    }
    start = end + 1;
  }
  return title;
}

}  // namespace

std::string CompareTitle(int compare) { return "First " + IntToStr(compare) + " values"; }

std::vector<TLegendEntry> RunLegend(const TRunShape& shape) {
  const std::string statistic = StatisticLegendTitles[StatisticIndex(shape.Statistic)];
  std::vector<TLegendEntry> entries = {
      {ColorYellow, "Individual Histogram", "Yellow", "Colour of the individual histogram"},
      {ColorGreen, "Cumulative Histogram", "Green", "Colour of the cumulative histogram"},
      {ColorBlue, statistic, "Blue", "Colour of the " + InSentence(statistic)},
  };
  if (shape.Compare > 0) {
    const std::string title = CompareTitle(shape.Compare);
    entries.push_back({ColorOrange, title, "Orange",
                       "Colour of the outline of the same statistic of each sample's first " +
                           IntToStr(shape.Compare) + " values"});
  }
  return entries;
}

namespace {

// The kinds whose mean's bell the picture has always drawn, solid.
bool FirstKind(TDistType kind) { return kind <= dtUniform; }

}  // namespace

TCurveLaw TheoryLaw(const TStatisticTheory& theory) {
  if (!theory.Known()) return TCurveLaw::None;
  return theory.Exact() ? TCurveLaw::Exact : TCurveLaw::Approximate;
}

TCurveLaw TheoryCurveLaw(const TRun& run) {
  const TStatisticTheory& theory = run.Theory();
  // FirstKind goes by the order of TDistType, so a kind inserted before dtUniform would take this
  // branch too. NormalExact decides here, not Exact: beside an exact law that is not normal, the
  // bell is still an approximation.
  if (StatisticRow(run.Shape().Statistic).AgainstStandardError && FirstKind(run.Dist().DistType)) {
    if (!run.Dist().HasFiniteVariance()) return TCurveLaw::None;
    return theory.NormalExact() ? TCurveLaw::Exact : TCurveLaw::ApproximateBell;
  }
  return TheoryLaw(theory);
}

bool TheoryCurveIsBell(const TRun& run) {
  if (!StatisticRow(run.Shape().Statistic).AgainstStandardError) return false;
  // For the later kinds any law but Exact counts as the bell, None included, so true alone does
  // not mean that there is a curve to draw.
  return FirstKind(run.Dist().DistType) || TheoryCurveLaw(run) != TCurveLaw::Exact;
}

std::string TheoryCurveNote(const TRun& run) {
  const TStatisticDef& row = StatisticRow(run.Shape().Statistic);
  const bool meanOrSum = row.Group == TStatisticGroup::Location && row.Location == TLocationLaw::Mean;
  switch (TheoryCurveLaw(run)) {
    case TCurveLaw::Exact:
      return "Curve: exact law";
    case TCurveLaw::ApproximateBell:
      return "Curve: normal approximation";
    case TCurveLaw::Approximate:
      return meanOrSum ? "Curve: normal approximation, dashed" : "Curve: approximation, dashed";
    case TCurveLaw::None:
      break;
  }
  // Only None gets here. The mean is tested before sigma, so a population lacking both is reported
  // as having no mean.
  if (meanOrSum) {
    const TRunStats stats = run.Stats();
    if (!stats.HasMean) return "No curve: \u03bc does not exist";
    if (!stats.SigmaFinite)
      return "No curve: \u03c3 is infinite, no bell";
  }
  return "No curve: theory has no law here";
}

std::string PopulationCurveNote(const TProbDist& dist) {
  if (dist.DistType == dtGeometric) return "Geometric: failures before the first success";
  return {};
}

std::string StatisticBinsLabel(TStatistic statistic) {
  std::string title = StatisticLegendTitles[StatisticIndex(statistic)];
  const std::string histogram = " Histogram";
  // The ending is cut with its space: "x-Mean Histogram" gives "# x-Mean Bins". A title without it
  // is kept whole.
  if (title.ends_with(histogram)) title.resize(title.size() - histogram.size());
  return "# " + title + " Bins";
}
