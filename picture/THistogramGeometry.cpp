/*
 * Fixes the frame's edges and the bar width at construction, so X() needs no histogram afterwards.
 */
#include "picture/THistogramGeometry.h"

#include "histogram/THistogram.h"
#include "platform/FloatMath.h"

THistogramGeometry::THistogramGeometry(const THistogram& hist, const TRect& plot) : Plot(plot) {
  const int width = plot.Right - plot.Left;
  const int height = plot.Bottom - plot.Top;
  FrameTop = plot.Top;
  FrameRight = plot.Right + static_cast<int32_t>(FTrunc(width * 0.001_ext));
  FrameBottom = plot.Bottom + static_cast<int32_t>(FTrunc(height * 0.05_ext));
  FrameLeft = plot.Left - static_cast<int32_t>(FTrunc(width * 0.05_ext));
  // 205 columns over 20 bins give 10 each, leaving 5 unused at the right; NumBins must not be 0.
  binWidth_ = width / hist.NumBins;
}
