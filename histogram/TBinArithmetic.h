#pragma once

#include <array>
#include <cstdint>

#include "platform/CpuFeatures.h"

// The bins of values found by arithmetic instead of a search of the edges, for
// a histogram's sorted lower edges e_0 <= e_1 <= ... <= e_n of n regular bins
// over [e_0, e_n). A value's bin is the number of edges at or below it: 0 below
// e_0, n + 1 from e_n on, i between e_{i-1} and e_i.
//
// The arithmetic is t(x) = (x - e_0) * (n / (e_n - e_0)), every step rounded
// to double. No rounded step reverses an order, so t never decreases as x
// grows: t(x) > t(e_i) means x > e_i and t(x) < t(e_i) means x < e_i. Margin
// is a power of two above every |t(e_i) - i|, with room for an evaluation of t
// in another precision; so a value whose t is farther than Margin from every
// whole number lies strictly between the edges around t: its bin is
// floor(t) + 1 (0 for t < 0, n + 1 above n). Where t is within Margin of a
// whole number k, every edge but e_k lies on a known side of x, and one
// comparison with e_k decides. NaN is left to the search.
class TBinArithmetic {
 public:
  // Room for this many bins, underflow and overflow included.
  static constexpr int MaxSlots = 64;

  // Places no value: Usable() is false.
  TBinArithmetic() = default;

  // For edges[0 .. n], sorted, 1 <= n <= MaxSlots - 2. Usable() is false where
  // the arithmetic cannot tell most values' bins: an empty or overflowing range,
  // or one too narrow beside the size of its ends for doubles to follow.
  TBinArithmetic(const double* edges, int n);

  // True when Count places values.
  bool Usable() const { return n_ > 0; }

  // The power of two within which of a whole number k Count compares x with
  // e_k (0 when not Usable).
  double Margin() const { return margin_; }

  // Adds to counts[b] (b = 0 .. n + 1) the values of values[0 .. count-1]
  // that lie in bin b, and writes the positions of the others (NaN),
  // ascending, to doubtful[]; returns their number. doubtful needs room for count positions.
  // `path` picks the instruction set as the kind kernels do (the widest the
  // processor has up to it); Plain places none. Requires Usable(). Thread-safe.
  int Count(TSimdPath path, const double* values, int count, int32_t* counts, int32_t* doubtful) const;

  // The path counting takes on this processor: AVX2 where it has it.
  static TSimdPath BestPath();

  // The path Count actually runs for `path` on this processor.
  static TSimdPath Effective(TSimdPath path);

 private:
  int n_ = 0;
  double min_ = 0.0;
  double scale_ = 0.0;
  double margin_ = 0.0;
  std::array<double, MaxSlots - 1> edges_{};
};
