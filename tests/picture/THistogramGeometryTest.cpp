/*
 * Pins down the pixel arithmetic that turns a plot rectangle into bar columns and a frame.
 */
#include "picture/THistogramGeometry.h"

#include <gtest/gtest.h>

#include "histogram/THistogram.h"

namespace {

TEST(HistogramGeometryTest, BinsSplitThePlotWidthInWholePixels) {
  THistogram h;
  h.SetNumBins(3);
  // 100 px over 3 bins gives 33 each; the spare pixel stays right of the last bar.
  const THistogramGeometry at(h, {20, 10, 120, 60});
  EXPECT_EQ(at.X(1), 20);
  EXPECT_EQ(at.X(2), 53);
  EXPECT_EQ(at.X(3), 86);
  EXPECT_EQ(at.X(4), 119);
}

TEST(HistogramGeometryTest, FrameWidensThePlotForAxesAndLabels) {
  const THistogram h;
  const struct {
    // Margins fit a twentieth of the plot, rounded down: 199 wide gives 9 left, 127 high gives 6
    // below.
    TRect plot, frame;
  } cases[] = {{{20, 10, 420, 210}, {0, 10, 420, 220}}, {{66, 43, 265, 170}, {57, 43, 265, 176}}};
  for (const auto& c : cases) {
    const THistogramGeometry at(h, c.plot);
    EXPECT_EQ(at.Plot, c.plot);
    EXPECT_EQ((TRect{at.FrameLeft, at.FrameTop, at.FrameRight, at.FrameBottom}), c.frame);
  }
}

}  // namespace
