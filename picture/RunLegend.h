#pragma once

#include <string>
#include <vector>

#include "picture/TColor.h"
#include "prob/statistics/TStatistic.h"

struct TRunShape;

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

// The name of the field of the statistic's bins, after its legend title:
// "# x-Mean Bins" for the mean, "# Median Bins" for the median.
std::string StatisticBinsLabel(TStatistic statistic);
