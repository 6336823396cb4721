#pragma once

#include <cstdint>

// Bins for values that lie on a lattice: the whole numbers of a discrete kind,
// or a statistic of them (the mean of m whole numbers is a multiple of 1/m,
// their sum a whole number, the median of an even m a multiple of 1/2). Every
// edge lies half-way between two neighbouring lattice points, so no value the
// run computes falls on an edge and every bin holds the same number of lattice
// points: the histogram shows no combs of empty bins.

// Where a histogram's regular bins lie: Bins bins of equal width over
// [Lower, Upper), ready for THistogram's SetNumBins, SetMinValue and SetMaxValue.
struct TBinLayout {
  double Lower = 0.0;
  double Upper = 0.0;
  int Bins = 1;
};

// The largest |value| x perUnit either function accepts (about 1.8e13). Up to
// there the edges a histogram computes from a layout stay within a few units in
// the last place of a half-way point, far from any lattice value.
inline constexpr int64_t MaxLatticeSteps = int64_t{1} << 44;

// Bins for the whole numbers lo .. hi. When they number at most maxBins, one
// bin per value: [v - 0.5, v + 0.5). Otherwise w = ceil((hi - lo + 1) / maxBins)
// values per bin, starting at lo - 0.5, in ceil((hi - lo + 1) / w) <= maxBins
// bins; the last bin may then reach past hi + 0.5 and hold fewer than w of lo .. hi.
// Requires lo <= hi, |lo| and |hi| at most MaxLatticeSteps, maxBins >= 1;
// throws std::invalid_argument otherwise.
TBinLayout WholeNumberBins(int64_t lo, int64_t hi, int maxBins);

// Bins covering [lo, hi] (Lower <= lo, Upper >= hi) for a statistic whose values
// are the multiples j / perUnit of the step s = 1 / perUnit: perUnit = m for the
// mean of m whole numbers, 1 for their sum, 2 for the median of an even m.
// Each bin is k steps wide, its edges at half steps (j + 1/2) / perUnit, so
// each bin holds exactly k lattice points. The bins are aligned on an anchor:
// `centre` when it lies on the lattice (within 1e-9 of a step) and in [lo, hi],
// else the lattice point nearest the middle of [lo, hi]. k is the smallest
// whole number with which the range needs at most maxBins bins; odd when the
// anchor is `centre`, so that the centre is its bin's centre. For odd k the
// anchor is its bin's centre; for even k no lattice point can be a centre, and
// the anchor lies half a step below its bin's centre (the lower of the two
// middle points).
// Requires finite lo <= hi with |lo|, |hi| x perUnit at most MaxLatticeSteps,
// 1 <= perUnit <= MaxLatticeSteps, maxBins >= 1; throws std::invalid_argument otherwise.
TBinLayout LatticeBins(double lo, double hi, int64_t perUnit, double centre, int maxBins);
