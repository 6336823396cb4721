#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/TColor.h"
#include "prob/statistics/TStatistic.h"

struct TProbDist;
class TRun;
struct TRunShape;
class TStatisticTheory;

// One entry of the legend beside the picture: a swatch in Color and its
// label Text; Name and Description are the swatch's for a screen reader.
struct TLegendEntry {
  TColor Color = 0;
  std::string Text;
  std::string Name;
  std::string Description;
};

// The label of the outline of each sample's first `compare` values'
// statistic, in the legend and the statistics: "First 5 values".
// Requires compare >= 1.
std::string CompareTitle(int compare);

// The legend of a run shown as `shape`: the individual, cumulative and
// statistic's histograms (StatisticLegendTitles), then, when shape.Compare
// > 0, the compared statistic's outline.
std::vector<TLegendEntry> RunLegend(const TRunShape& shape);

// What the Theory Curve of a run shows. The mean of the kinds the program
// first had (Bernoulli to uniform) keeps the solid normal bell it always had,
// exact for the normal kind; any other mean or sum gets its exact law where
// theory has one (a normal population's, a Cauchy's, a sum of few whole
// numbers'), else the normal of the central limit theorem, dashed.
enum class TCurveLaw : uint8_t {
  None,            // no curve: theory gives the statistic no law here
  Exact,           // the statistic's exact law, solid
  Approximate,     // an approximation, dashed
  ApproximateBell  // the first kinds' mean: the normal approximation, solid as it always was
};

// What `theory`'s law of its statistic is: None, Exact or Approximate.
TCurveLaw TheoryLaw(const TStatisticTheory& theory);

// The law the run's Theory Curve draws: TheoryLaw, but for the first kinds'
// mean, whose bell is Exact only where theory's law is exactly that normal.
TCurveLaw TheoryCurveLaw(const TRun& run);

// True when the Theory Curve is the mean's normal bell with its ticks
// (TRunCurves::DrawNormalCurve), false when it is theory's law of the
// statistic (DrawTheoryCurve).
bool TheoryCurveIsBell(const TRun& run);

// The statistics' line naming the Theory Curve's law, or why there is none:
// "Curve: normal approximation".
std::string TheoryCurveNote(const TRun& run);

// The statistics' line naming the Population Curve where its kind counts in
// a way worth saying (the geometric: failures before the first success);
// empty otherwise.
std::string PopulationCurveNote(const TProbDist& dist);

// The name of the field of the statistic's bins, after its legend title:
// "# x-Mean Bins" for the mean, "# Median Bins" for the median.
std::string StatisticBinsLabel(TStatistic statistic);
