#pragma once

#include "picture/THistogramGeometry.h"

class TRun;

// Where the picture of a run lays out its histograms in an image of width x
// height logical pixels: the individual one in the top left quarter, the
// cumulative one in the bottom left, each over the middle 60 % of its
// quarter, the statistic's (and over it the compared one) on the right half,
// over its middle 80 % across and 50 % down. The axes mark where the values
// can lie (the kind's support; for the statistic StatisticSupport) and the
// statistic's centre: mu for the mean, else theory's mean of the statistic;
// with whole-number bins, whose bars reach half a step either side of their
// values, the shading leaves that half step beyond the ends unshaded.
// Nothing of the run is changed.
class TRunGeometry {
 public:
  // The places of run's histograms (their bin counts as they are now) in a
  // picture of width x height logical pixels.
  TRunGeometry(const TRun& run, int width, int height);

  THistogramGeometry IndHist;
  THistogramGeometry CumHist;
  THistogramGeometry StatHist;
};
