/*
 * Checks the legend built from a run's shape: two fixed histogram entries, one entry worded for
 * the chosen statistic, and a fourth for the comparison when Compare is above 0.
 */
#include "picture/RunLegend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/Palette.h"
#include "sim/TRun.h"

namespace {

TEST(RunLegendTest, NamesTheStatisticsHistogramAndAddsTheComparedOutlineOnlyWhenTheRunCompares) {
  const struct {
    TStatistic statistic;
    int compare;
    const char *title, *description;
  } cases[] = {
      {TStatistic::Mean, 0, "x-Mean Histogram", "Colour of the x-mean histogram"},
      {TStatistic::Sd, 0, "SD Histogram", "Colour of the SD histogram"},
      {TStatistic::Min, 5, "Minimum Histogram", "Colour of the minimum histogram"},
      {TStatistic::Z, 12, "z Histogram", "Colour of the z histogram"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TRunShape shape;
    shape.Statistic = c.statistic;
    shape.Compare = c.compare;
    const std::vector<TLegendEntry> legend = RunLegend(shape);
    // An assertion that ends the test, because the lines below index the entries: legend[3] exists
    // only when Compare is above 0.
    ASSERT_EQ(legend.size(), c.compare > 0 ? 4u : 3u);
    EXPECT_EQ(legend[0].Text, "Individual Histogram");
    EXPECT_EQ(legend[1].Text, "Cumulative Histogram");
    EXPECT_EQ(legend[2].Color, ColorBlue);
    EXPECT_EQ(legend[2].Text, c.title);
    EXPECT_EQ(legend[2].Description, c.description);
    // Without a comparison there is no fourth entry to look at, so the case ends here.
    if (c.compare == 0) continue;
    EXPECT_EQ(legend[3].Color, ColorOrange);
    EXPECT_EQ(legend[3].Text, "First " + std::to_string(c.compare) + " values");
    EXPECT_EQ(legend[3].Name, "Orange");
  }
}

}  // namespace
