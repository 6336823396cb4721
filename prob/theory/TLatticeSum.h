#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TStatisticLaw;

// The exact law of the sum of m values of a population whose mass sits on
// consecutive whole numbers (the atoms a whole-number kind lists), by
// convolving its masses m times. A kind without an upper end lists its values
// up to where the tail left out is below 1e-18, so the sum's masses are
// exact to the last bits a double keeps. The work grows with the square of
// the number of sums, which is bounded: beyond MaxValues theory keeps the
// normal of the central limit theorem.
class TLatticeSum {
 public:
  // The most values the sum may take for its law to be worked out.
  static constexpr int64_t MaxValues = 4096;

  // The law of the sum of m >= 1 values of `law`; Valid() is false where the
  // population lists no atoms, lists values that are not consecutive whole
  // numbers, or the sum would take more than MaxValues values.
  TLatticeSum(const TStatisticLaw& law, int m);

  bool Valid() const { return !mass_.empty(); }

  // The least sum with its mass, and how many follow it one apart.
  double Least() const { return least_; }
  int64_t Count() const { return static_cast<int64_t>(mass_.size()); }

  // P(S = Least() + i), 0 <= i < Count().
  double Mass(int64_t i) const { return mass_[static_cast<std::size_t>(i)]; }

  // P(S < s) for any s, -inf and +inf included; an s within 1e-9 (relative)
  // of a whole number counts as it, so that a mean times m finds its sum. 0
  // when not Valid.
  double Below(double s) const;

 private:
  double least_ = 0.0;
  std::vector<double> mass_;
  // below_[i] = P(S < Least() + i), below_[Count()] = 1.
  std::vector<double> below_;
};
