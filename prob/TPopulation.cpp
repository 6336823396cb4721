/*
 * Checks a data set once, then keeps it in the given order, sorted, and as its mean and variance,
 * so that later queries compute nothing anew.
 */
#include "prob/TPopulation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Extended.h"

TPopulation::TPopulation(std::vector<double> values) : values_(std::move(values)) {
  // Pick multiplies a 32-bit state by N: at N = 2^32 the product is at most (2^32 - 1) * 2^32,
  // which still fits 64 bits.
  if (values_.empty() || static_cast<uint64_t>(values_.size()) > (uint64_t{1} << 32))
    throw std::invalid_argument("A population needs between 1 and 2^32 values");
  for (double x : values_)
    if (!std::isfinite(x)) throw std::invalid_argument("A population's values must be finite");
  sorted_ = values_;
  std::sort(sorted_.begin(), sorted_.end());
  // Two passes in the values' order, in extended precision, so that every
  // platform finds the same moments.
  TExtended sum = 0.0L;
  for (double x : values_) sum += x;
  const TExtended mean = sum / static_cast<TExtended>(values_.size());
  TExtended squares = 0.0L;
  for (double x : values_) squares += (x - mean) * (x - mean);
  mean_ = static_cast<double>(mean);
  variance_ = static_cast<double>(squares / static_cast<TExtended>(values_.size()));
}
