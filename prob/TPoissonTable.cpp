#include "prob/TPoissonTable.h"

#include <algorithm>
#include <memory>

#include "platform/BitCast.h"
#include "platform/Random.h"
#include "prob/TKindFormulas.h"

namespace {

constexpr uint32_t EveryState = 0xFFFFFFFFu;

// ceil(F 2^32) - 1 for F > 0, capped at the largest state. Both steps are
// exact in the extended format, so the threshold is the comparison's own.
uint32_t Threshold(TExtended sum) {
  const TExtended scaled = ExtCeil(sum * 0x1p32_ext);
  if (scaled >= 0x1p32_ext) return EveryState;
  return static_cast<uint32_t>(static_cast<double>(scaled)) - 1u;
}

}  // namespace

TPoissonTable::TPoissonTable(TExtended lambda) {
  TPoissonSums sums(lambda);
  // e^-lambda >= e^-MaxPoissonLambda is far above the smallest extended, so
  // every sum is positive and every threshold at least 0.
  top_.push_back(Threshold(sums.Sum));
  while (top_.back() != EveryState) {
    if (!sums.Next()) {
      // Beyond every sum PoissonOf answers the sums' last k, the next entry.
      top_.push_back(EveryState);
      break;
    }
    top_.push_back(Threshold(sums.Sum));
  }
  // The value of the lowest state of each stretch, by one walk up the
  // thresholds; the entry past the last stretch is the largest value.
  int k = 0;
  for (uint32_t g = 0; g < (1u << GuideBits); ++g) {
    const uint32_t lowest = g << GuideShift;
    while (lowest > top_[static_cast<size_t>(k)]) ++k;
    guide_[g] = k;
  }
  guide_[1 << GuideBits] = static_cast<int>(top_.size()) - 1;
  top_.insert(top_.end(), LongStretch, EveryState);
}

const TPoissonTable& TPoissonTable::ForThread(double lambda) {
  struct TCache {
    uint64_t Key = 0;
    std::unique_ptr<TPoissonTable> Table;
  };
  static thread_local TCache cache;
  // The mean's bits as the row has them: equal keys, equal tables.
  const uint64_t key = BitCast<uint64_t>(lambda);
  if (!cache.Table || cache.Key != key) {
    cache.Table.reset();
    cache.Table = std::make_unique<TPoissonTable>(lambda);
    cache.Key = key;
  }
  return *cache.Table;
}

int TPoissonTable::SearchWithin(uint32_t s, int first, int last) const {
  // The first k of [first, last) with s <= Top[k]; last when there is none,
  // which the guide guarantees is the value then.
  const auto begin = top_.begin();
  return static_cast<int>(std::lower_bound(begin + first, begin + last, s) - begin);
}

void TPoissonTable::Fill(uint32_t& state, double* out, int m) const {
  uint32_t s = state;
  for (int j = 0; j < m; ++j) {
    s = RandStep(s);
    out[j] = static_cast<double>(Value(s));
  }
  state = s;
}
