#pragma once

#include <cstdint>
#include <limits>

#include "platform/TRect.h"

class THistogram;

// What the axis under a histogram's bars knows of the quantity it counts:
// the values it can take, Lower .. Upper (each end inside the range a
// labelled tick, the range beyond them shaded), and the centre theory gives
// it (a labelled tick; NaN for none). Where the bars stand for separate
// values, each reaching Slack either side of its value, the shading starts
// Slack beyond the ends.
struct THistogramAxis {
  double Lower = -std::numeric_limits<double>::infinity();
  double Upper = std::numeric_limits<double>::infinity();
  double Centre = std::numeric_limits<double>::quiet_NaN();
  double Slack = 0.0;
};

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
  // What the axis marks; with none given, nothing is shaded and no centre
  // labelled.
  THistogramAxis Axis{};

 private:
  int32_t binWidth_ = 0;
};
