/*
 * Derives a histogram's bin edges from its range and bin count, then finds the bin of single
 * values or whole arrays. Each setter rebuilds the edges, and from them the sortedness flag, guess
 * scale and arithmetic that the lookups depend on. Sorted edges allow a guess or vector
 * arithmetic; otherwise a linear search decides.
 */
#include "histogram/THistogram.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/FloatMath.h"

namespace {

constexpr double UnderflowEdge = -1e300;
static_assert(MaxBins + 2 <= TBinArithmetic::MaxSlots);

}  // namespace

// The check precedes the assignment, so a throw leaves the histogram unchanged.
void THistogram::SetNumBins(int n) {
  // Beyond this range the bins array would be overrun (or w divided by zero).
  if (n < 1 || n > MaxBins) {
    throw std::invalid_argument("The number of bins must be between 1 and " + std::to_string(MaxBins));
  }
  NumBins = n;
  ComputeBins();
}

void THistogram::SetMinValue(double v) {
  MinValue = v;
  ComputeBins();
}

void THistogram::SetMaxValue(double v) {
  MaxValue = v;
  ComputeBins();
}

void THistogram::ComputeBins() {
  const int n = NumBins;
  Bins[0].LowerEdge = UnderflowEdge;
  // Taken from MaxValue itself, so rounding in step cannot shift where overflow begins.
  Bins[n + 1].LowerEdge = MaxValue;
  const TExtended step = (static_cast<TExtended>(MaxValue) - MinValue) / n;
  for (int i = 1; i <= n; ++i) {
    Bins[i].LowerEdge = static_cast<double>(step * (i - 1) + MinValue);
  }
  edgesSorted_ = true;
  for (int i = 1; i <= n; ++i) {
    // The negated comparison also marks NaN edges as unsorted.
    if (!(Bins[i].LowerEdge <= Bins[i + 1].LowerEdge)) edgesSorted_ = false;
  }
  for (int i = 0; i <= n + 1; ++i) edge_[i] = Bins[i].LowerEdge;
  const double range = MaxValue - MinValue;
  // Zero for an empty, reversed or overflowing range; the walks in SortedBinOf then do all the
  // work.
  guessScale_ = range > 0 && std::isfinite(range) ? n / range : 0.0;
  arithmetic_ = edgesSorted_ ? TBinArithmetic(edge_.data() + 1, n) : TBinArithmetic();
}

int THistogram::LinearBinOf(double x) const {
  int i = 1;
  while (i <= NumBins + 1 && Bins[i].LowerEdge <= x) ++i;
  return i - 1;
}

int THistogram::SortedBinOf(double x, int n) const {
  // The linear search stops at the first edge above x; start near it and walk
  // to it. NaN guesses 1 and never moves, as in the linear search.
  const double t = (x - MinValue) * guessScale_;
  // The range tests come before the cast, which is undefined for a double too large for int. With
  // 10 bins over [0, 1), x = 0.35 gives t = 3.5 and i = 5; edge 0.4 lies above x and 0.3 does not,
  // so bin 4.
  int i = !(t >= 0) ? 1 : t >= n ? n + 2 : static_cast<int>(t) + 2;
  while (i <= n + 1 && edge_[i] <= x) ++i;
  while (i > 1 && edge_[i - 1] > x) --i;
  return i - 1;
}

int THistogram::BinOf(double x) const { return edgesSorted_ ? SortedBinOf(x, NumBins) : LinearBinOf(x); }

void THistogram::CountValues(const double* values, int count, TBinCounts& counts) const {
  CountValuesOn(TBinArithmetic::BestPath(), values, count, counts);
}

void THistogram::CountValuesOn(TSimdPath path, const double* values, int count, TBinCounts& counts) const {
  if (!edgesSorted_) {
    for (int j = 0; j < count; ++j) ++counts[LinearBinOf(values[j])];
    return;
  }
  const int n = NumBins;  // read once: the counts written could alias it
  if (path == TSimdPath::Plain || !arithmetic_.Usable()) {
    for (int j = 0; j < count; ++j) ++counts[SortedBinOf(values[j], n)];
    return;
  }
  // The values arithmetic leaves (NaN) are searched.
  constexpr int Piece = 1024;
  std::array<int32_t, Piece> doubtful;
  for (int start = 0; start < count; start += Piece) {
    const double* piece = values + start;
    const int inDoubt = arithmetic_.Count(path, piece, std::min(Piece, count - start), counts.data(), doubtful.data());
    // Positions in doubtful are relative to piece, not to values.
    for (int k = 0; k < inDoubt; ++k) ++counts[SortedBinOf(piece[doubtful[k]], n)];
  }
}

int64_t THistogram::Total() const {
  int64_t total = 0;
  for (int i = 0; i <= NumBins + 1; ++i) total += Bins[i].Count;
  return total;
}

// Clears the slots beyond NumBins + 1 too, so raising the bin count later exposes no old counts.
void THistogram::ClearCounts() {
  for (TBin& bin : Bins) bin.Clear();
}
