#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "histogram/TBinArithmetic.h"

// The largest bin count; a histogram holds MaxBins + 2 bins (underflow, overflow).
inline constexpr int MaxBins = 50;

// Counts per bin index 0 .. MaxBins + 1, as a histogram's Bins hold them.
using TBinCounts = std::array<int32_t, MaxBins + 2>;

// One bin of a histogram.
class TBin {
 public:
  // Sets Count to 0.
  void Clear() { Count = 0; }

  double LowerEdge = 0.0;  // the smallest value the bin holds
  int32_t Count = 0;       // values currently counted in the bin
};

// A histogram with NumBins regular bins over [MinValue, MaxValue), an
// underflow bin 0 (x < MinValue) and an overflow bin NumBins + 1
// (x >= MaxValue). Where its bars lie in a picture is the picture's affair.
class THistogram {
 public:
  // 10 bins over [0, 1); their edges are computed by the first SetNumBins,
  // SetMinValue or SetMaxValue.
  THistogram() = default;

  // Sets the number of regular bins and recomputes the bins.
  // Requires 1 <= n <= MaxBins; throws std::invalid_argument otherwise.
  void SetNumBins(int n);

  // Set one end of the value range and recompute the bins.
  void SetMinValue(double v);
  void SetMaxValue(double v);

  // Count x into, or out of, the bin holding it: the first bin i (from 1) whose
  // successor's lower edge exceeds x; NaN and values below MinValue go to bin 0.
  // RemoveValue requires that x was added before.
  void AddValue(double x) { ++Bins[BinOf(x)].Count; }
  void RemoveValue(double x) { --Bins[BinOf(x)].Count; }

  // The index (0 .. NumBins + 1) of the bin that holds x.
  int BinOf(double x) const;

  // Adds to counts[i] the number of values[0 .. count-1] that bin i holds.
  // The result stays valid for this histogram while its bin count and range
  // are unchanged.
  void CountValues(const double* values, int count, TBinCounts& counts) const;

  // As CountValues, the bins found by arithmetic on the given instruction set
  // (the widest the processor has up to it) where it is sure of them; Plain
  // searches the edges for every value. Every path gives the same counts.
  void CountValuesOn(TSimdPath path, const double* values, int count, TBinCounts& counts) const;

  // The values counted in all bins, underflow and overflow included.
  int64_t Total() const;

  // Sets every count to 0.
  void ClearCounts();

  // The lower edges of bins 1 .. NumBins + 1 (the last is MaxValue), as
  // Bins holds them; valid until the bins are next recomputed.
  std::span<const double> LowerEdges() const { return {edge_.data() + 1, static_cast<size_t>(NumBins) + 1}; }

  std::array<TBin, MaxBins + 2> Bins{};
  int32_t NumBins = 10;
  double MinValue = 0.0;
  double MaxValue = 1.0;

 private:
  void ComputeBins();
  int LinearBinOf(double x) const;
  // BinOf for sorted edges; n is NumBins.
  int SortedBinOf(double x, int n) const;

  // Bins per unit of value, for a first guess at the bin; the lower edges are
  // always consulted after it, so the guess only saves comparisons.
  double guessScale_ = 0.0;
  bool edgesSorted_ = false;
  // The bins' lower edges, packed: the walks of SortedBinOf read them per value.
  std::array<double, MaxBins + 2> edge_{};
  // The regular bins by arithmetic, where the edges are sorted.
  TBinArithmetic arithmetic_;
};
