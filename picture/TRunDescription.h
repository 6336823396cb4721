#pragma once

#include <string>

class TRun;

// What the picture of a run shows, in words for a screen reader: the
// iteration, each histogram's range and fullest bin (the lowest of equally
// full ones), then the statistics, numbers with the user's decimal separator.
// Its histograms are the exported summary's (TRunSummary).
// The run must outlive the description.
class TRunDescription {
 public:
  explicit TRunDescription(const TRun& run);

  // The description of the iteration shown. Requires run.CurrentIter() >= 1.
  std::string Text() const;

 private:
  const TRun& run_;
};
