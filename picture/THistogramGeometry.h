#pragma once

#include <cstdint>

#include "platform/TRect.h"

class THistogram;

// Where a histogram's bars and frame lie in a picture (logical pixels), worked
// out when it is painted: the bars in Plot, each NumBins-th of its width
// (rounded down), the frame around Plot widened by 5 % of its width on the
// left, 5 % of its height below and 0.1 % of its width on the right.
class THistogramGeometry {
 public:
  // An empty layout: every rectangle zero.
  THistogramGeometry() = default;

  // The layout of hist's bins (their number only) with the bars in plot.
  THistogramGeometry(const THistogram& hist, const TRect& plot);

  // The column where bar i (1 .. NumBins) starts; for i = NumBins + 1, the
  // column where the last bar ends.
  int32_t X(int i) const { return (i - 1) * binWidth_ + Plot.Left; }

  TRect Plot{};
  int32_t FrameLeft = 0;
  int32_t FrameTop = 0;
  int32_t FrameRight = 0;
  int32_t FrameBottom = 0;

 private:
  int32_t binWidth_ = 0;
};
