#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The values a From Data distribution draws from, with replacement, and
// their moments: the population is the data itself, so the variance divides
// by N.
class TPopulation {
 public:
  // Requires 1 <= values.size() <= 2^32 and finite values (std::invalid_argument otherwise).
  explicit TPopulation(std::vector<double> values);

  // The values in the order given.
  const std::vector<double>& Values() const { return values_; }
  // The same values, ascending.
  const std::vector<double>& Sorted() const { return sorted_; }
  size_t Size() const { return values_.size(); }

  // The value a draw whose new state is `state` picks: index floor(state N / 2^32).
  double Pick(uint32_t state) const { return values_[(uint64_t{state} * values_.size()) >> 32]; }

  double Mean() const { return mean_; }
  double Variance() const { return variance_; }
  double Min() const { return sorted_.front(); }
  double Max() const { return sorted_.back(); }

 private:
  std::vector<double> values_;
  std::vector<double> sorted_;
  double mean_ = 0.0;
  double variance_ = 0.0;
};
