#pragma once

#include <vector>

#include "histogram/THistogram.h"

// Helpers for tests (and the window fuzz target) that compare a histogram
// with a fresh count.

// The bin the plain linear search of the lower edges finds: the first i from 1
// whose lower edge exceeds x, minus one.
inline int LinearBin(const THistogram& h, double x) {
  int i = 1;
  while (i <= h.NumBins + 1 && h.Bins[i].LowerEdge <= x) ++i;
  return i - 1;
}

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
