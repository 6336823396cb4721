#pragma once

#include <vector>

#include "histogram/THistogramDef.h"

// Helpers for tests that compare a histogram with a fresh count.

// Every bin's count, underflow and overflow included.
inline std::vector<int> Counts(const THistogram& h) {
  std::vector<int> counts;
  for (int i = 0; i <= h.NumBins + 1; ++i) counts.push_back(h.Bins[i].Count);
  return counts;
}

// An empty histogram with the bins and range of `like`.
inline THistogram EmptyLike(const THistogram& like) {
  THistogram h;
  h.SetNumBins(like.NumBins);
  h.SetMinValue(like.MinValue);
  h.SetMaxValue(like.MaxValue);
  return h;
}
