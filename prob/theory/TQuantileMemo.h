#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "platform/BitCast.h"
#include "prob/theory/TUnit.h"

class TStatisticLaw;

// While one is in scope on a thread, the quantiles a law gives there are
// remembered by their exact probability: a law's moments integrate over
// the same nodes again and again (the mean, the spread and the skewness
// share a rule's nodes, the inner integrals of one outer node theirs), and a
// quantile found by iteration costs far more than a look-up. The values are
// the law's own, so nothing computed changes. Memos nest; the innermost one
// counts, and only for the law it was made for.
class TQuantileMemo {
 public:
  explicit TQuantileMemo(const TStatisticLaw& law) : law_(&law), outer_(current_) { current_ = this; }
  ~TQuantileMemo() { current_ = outer_; }
  TQuantileMemo(const TQuantileMemo&) = delete;
  TQuantileMemo& operator=(const TQuantileMemo&) = delete;

  // This thread's memo for `law`, or null.
  static TQuantileMemo* For(const TStatisticLaw& law) {
    TQuantileMemo* const memo = current_;
    return memo != nullptr && memo->law_ == &law ? memo : nullptr;
  }

  // The quantile at u: remembered, or quantile() remembered (up to Capacity values).
  template <class Q>
  double Of(TUnit u, Q quantile) {
    const TKey key{BitCast<uint64_t>(u.V), BitCast<uint64_t>(u.Vc)};
    if (const auto found = values_.find(key); found != values_.end()) return found->second;
    const double q = quantile();
    // Growing one rehash at a time cost a law more than its look-ups; a law
    // that asks for none (a closed form) reserves nothing.
    if (values_.empty()) values_.reserve(FirstReserve);
    if (values_.size() < Capacity) values_.emplace(key, q);
    return q;
  }

 private:
  // A few tens of megabytes at most.
  static constexpr size_t Capacity = size_t{1} << 19;
  static constexpr size_t FirstReserve = size_t{1} << 16;

  using TKey = std::pair<uint64_t, uint64_t>;
  struct THash {
    size_t operator()(const TKey& key) const { return key.first * 0x9E3779B97F4A7C15ull ^ key.second; }
  };
  const TStatisticLaw* const law_;
  TQuantileMemo* const outer_;
  std::unordered_map<TKey, double, THash> values_;
  static inline thread_local TQuantileMemo* current_ = nullptr;
};
