#include "histogram/WholeNumberBins.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/FloatMath.h"

// Edges are counted in half steps of 1 / perUnit from zero: an edge is an odd
// count, a lattice point an even one. Whole-number arithmetic on these counts
// decides every layout; only the final edges are rounded to double.

namespace {

// How near a lattice point, in steps, a centre counts as on it: a population
// mean computed in floating point (n p, say) misses its k / m by far less.
constexpr TExtended OnLatticeSteps = 1e-9L;

void Require(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

// a / b rounded down and up; b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return q * b > a ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The double nearest h half steps of 1 / perUnit.
double HalfSteps(int64_t h, int64_t perUnit) { return FStore(FDiv(h, 2.0_ext * perUnit)); }

// The last edge whose double lies at or below x, and the first at or above
// it; estimate is x in half steps, off by far less than one. Decided on the
// doubles a histogram gets, so an end on an edge gets no bin beyond it.
int64_t LastEdgeAtOrBelow(double x, TExtended estimate, int64_t perUnit) {
  int64_t edge = FTrunc(FFloor(estimate));
  if (edge % 2 == 0) --edge;
  while (HalfSteps(edge, perUnit) > x) edge -= 2;
  while (HalfSteps(edge + 2, perUnit) <= x) edge += 2;
  return edge;
}
int64_t FirstEdgeAtOrAbove(double x, TExtended estimate, int64_t perUnit) {
  int64_t edge = -FTrunc(FFloor(-estimate));
  if (edge % 2 == 0) ++edge;
  while (HalfSteps(edge, perUnit) < x) edge += 2;
  while (HalfSteps(edge - 2, perUnit) >= x) edge -= 2;
  return edge;
}

}  // namespace

TBinLayout WholeNumberBins(int64_t lo, int64_t hi, int maxBins) {
  Require(maxBins >= 1, "Whole-number bins need at least one bin");
  Require(lo <= hi && lo >= -MaxLatticeSteps && hi <= MaxLatticeSteps,
          "Whole-number bins need lo <= hi within MaxLatticeSteps");
  const int64_t values = hi - lo + 1;
  const int64_t width = CeilDiv(values, maxBins);
  const int64_t bins = CeilDiv(values, width);
  return {HalfSteps(2 * lo - 1, 1), HalfSteps(2 * (lo + bins * width) - 1, 1), static_cast<int>(bins)};
}

TBinLayout LatticeBins(double lo, double hi, int64_t perUnit, double centre, int maxBins) {
  Require(maxBins >= 1, "Lattice bins need at least one bin");
  Require(perUnit >= 1 && perUnit <= MaxLatticeSteps, "Lattice bins need 1 <= perUnit <= MaxLatticeSteps");
  Require(lo <= hi, "Lattice bins need lo <= hi");
  const TExtended limit = 2.0L * MaxLatticeSteps;
  const TExtended lowEnd = 2.0_ext * perUnit * lo;
  const TExtended highEnd = 2.0_ext * perUnit * hi;
  Require(ExtAbs(lowEnd) <= limit && ExtAbs(highEnd) <= limit,
          "Lattice bins need |lo|, |hi| x perUnit within MaxLatticeSteps");
  // A layout covers [lo, hi] when its ends reach these edges.
  const int64_t low = LastEdgeAtOrBelow(lo, lowEnd, perUnit);
  const int64_t high = FirstEdgeAtOrAbove(hi, highEnd, perUnit);

  // The anchor, in steps.
  int64_t anchor = FRound((lowEnd + highEnd) / 4);
  bool centred = false;
  const TExtended centreSteps = static_cast<TExtended>(centre) * perUnit;
  if (ExtAbs(centreSteps) <= limit) {  // false for NaN
    const int64_t j = FRound(centreSteps);
    if (ExtAbs(centreSteps - j) <= OnLatticeSteps && lowEnd <= 2 * j && 2 * j <= highEnd) {
      anchor = j;
      centred = true;
    }
  }

  // The anchor's bin spans half steps [2 anchor - k + even, 2 anchor + k + even),
  // even being 1 for an even k. Exactly maxBins bins, t of them below the
  // anchor's, cover [low, high] when
  //   (2t + 1) k - even >= 2 anchor - low  and  (2 maxBins - 2t - 1) k + even >= high - 2 anchor.
  // A covering layout of at most maxBins bins holds the anchor's bin whenever
  // the anchor lies in the range, so some t in 0 .. maxBins - 1 yields the smallest k.
  const int64_t below = 2 * anchor - low;
  const int64_t above = high - 2 * anchor;
  int64_t k = std::numeric_limits<int64_t>::max();
  for (int t = 0; t < maxBins; ++t) {
    // A centre on the lattice must be a bin's centre, which only an odd k allows.
    for (int64_t even = 0; even <= (centred ? 0 : 1); ++even) {
      int64_t kt = std::max({1 + even, CeilDiv(below + even, 2 * t + 1), CeilDiv(above - even, 2 * (maxBins - t) - 1)});
      if (kt % 2 == even) ++kt;  // wrong parity
      k = std::min(k, kt);
    }
  }

  const int64_t width = 2 * k;
  const int64_t anchorBin = 2 * anchor - k + (k % 2 == 0 ? 1 : 0);
  const int64_t from = FloorDiv(low - anchorBin, width);
  const int64_t to = std::max(from + 1, CeilDiv(high - anchorBin, width));
  return {HalfSteps(anchorBin + from * width, perUnit), HalfSteps(anchorBin + to * width, perUnit),
          static_cast<int>(to - from)};
}
