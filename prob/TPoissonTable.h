#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Extended.h"

// How it works
//
// PoissonOf draws U = s 2^-32 from the state s its draw makes and returns the
// smallest k with U < F(k), F the sums of TPoissonSums. U and F(k) are exact
// binary numbers and F(k) 2^32 is exact too (a power-of-two scale, far from
// the ends of the extended range: F(k) >= e^-10000 > 2^-14500), so for a whole
// s
//   s 2^-32 < F(k)  <=>  s < F(k) 2^32  <=>  s <= ceil(F(k) 2^32) - 1 =: Top[k].
// Each k's threshold is therefore a whole number that decides every state
// exactly, with no state left in doubt; a threshold of 2^32 or more takes
// every state (capped at 2^32 - 1, the largest). The sums never fall, so
// Top rises with k, and the value of s is the first k with s <= Top[k]: the
// last entry is the first F(k) that takes every state, or, where the sums end
// below that, the last k of the sums (PoissonOf's answer beyond them all),
// with a threshold taking every state. A guide of 256 entries, the value of
// the lowest state of each stretch of 2^24 states, starts the search; the
// value of a state of that stretch lies between its entry and the next one's.
// One draw per value, as PoissonOf.
class TPoissonTable {
 public:
  // The thresholds of mean lambda. Requires 0 < lambda <= MaxPoissonLambda;
  // throws EArithError otherwise, as PoissonOf does.
  explicit TPoissonTable(TExtended lambda);

  // The table of mean lambda, built once per thread for as long as its rows
  // keep the same mean; valid until the thread asks for another mean.
  static const TPoissonTable& ForThread(double lambda);

  // The value PoissonOf gives when its draw makes the state s.
  int Value(uint32_t s) const {
    const int first = guide_[s >> GuideShift];
    const int end = guide_[(s >> GuideShift) + 1];
    if (end - first > LongStretch) return SearchWithin(s, first, end);
    // From the stretch's end on every threshold takes s (the padding too), so
    // the value is first plus the thresholds below s among the next few,
    // counted without a branch to mispredict.
    const uint32_t* top = top_.data() + first;
    int k = first;
    for (int i = 0; i < LongStretch; ++i) k += s > top[i];
    return k;
  }

  // out[0 .. m-1] as m calls of PoissonOf from `state`, leaving `state` where
  // they would. Requires m >= 0.
  void Fill(uint32_t& state, double* out, int m) const;

  // The largest state whose value is at most k, for k = 0 .. the largest value.
  std::span<const uint32_t> Thresholds() const { return {top_.data(), top_.size() - LongStretch}; }

 private:
  static constexpr int GuideBits = 8;
  static constexpr int GuideShift = 32 - GuideBits;
  // Stretches holding more entries than this are bisected, not walked.
  static constexpr int LongStretch = 8;

  int SearchWithin(uint32_t s, int first, int last) const;

  std::vector<uint32_t> top_;  // then LongStretch entries taking every state
  int guide_[(1 << GuideBits) + 1];
};
