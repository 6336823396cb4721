#pragma once

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "prob/TProbDistCdf.h"

// Bin probabilities already worked out, by the exact bin edges they were
// asked for: a picture asks for the same ones at every repaint while its run,
// shape and size stay. Holds the few asked for last; safe to use from
// several threads at once.
class TBinProbsMemo {
 public:
  TBinProbsMemo() = default;
  TBinProbsMemo(const TBinProbsMemo&) = delete;
  TBinProbsMemo& operator=(const TBinProbsMemo&) = delete;

  // The probabilities remembered for exactly these edges, or nothing.
  std::optional<TBinProbs> Find(std::span<const double> edges) const {
    const std::lock_guard lock(mutex_);
    if (const TEntry* entry = EntryFor(edges)) return entry->Probs;
    return std::nullopt;
  }

  // True when Find would give these edges' probabilities.
  bool Holds(std::span<const double> edges) const {
    const std::lock_guard lock(mutex_);
    return EntryFor(edges) != nullptr;
  }

  // Remembers `probs` for `edges`, forgetting the oldest beyond Capacity.
  void Keep(std::span<const double> edges, TBinProbs probs) {
    const std::lock_guard lock(mutex_);
    if (EntryFor(edges) != nullptr) return;
    if (entries_.size() >= Capacity) entries_.erase(entries_.begin());
    entries_.push_back({std::vector<double>(edges.begin(), edges.end()), std::move(probs)});
  }

 private:
  // The curve's cells and the bars' bins, for a size or two of the view.
  static constexpr size_t Capacity = 6;

  struct TEntry {
    std::vector<double> Edges;
    TBinProbs Probs;
  };
  // The entry for exactly these edges, or null; the caller holds the lock.
  const TEntry* EntryFor(std::span<const double> edges) const {
    for (const TEntry& entry : entries_)
      if (std::equal(entry.Edges.begin(), entry.Edges.end(), edges.begin(), edges.end())) return &entry;
    return nullptr;
  }

  mutable std::mutex mutex_;
  std::vector<TEntry> entries_;
};
