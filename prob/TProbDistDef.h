#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "prob/kinds/KindTable.h"

class TPopulation;

// The distribution list's entry of each kind, by ordinal; also the kind's name
// in the data text.
inline constexpr std::array<const char*, DistKindCount> DistListTexts = [] {
  std::array<const char*, DistKindCount> texts{};
  for (int kind = 0; kind < DistKindCount; ++kind) texts[kind] = KindTable[kind].ListText;
  return texts;
}();

// Each kind's name on the command line and in lesson files, by ordinal.
inline constexpr std::array<const char*, DistKindCount> DistNames = [] {
  std::array<const char*, DistKindCount> names{};
  for (int kind = 0; kind < DistKindCount; ++kind) names[kind] = KindTable[kind].Name;
  return names;
}();

// The kind whose DistNames entry is `name` in any letter case, or nothing.
std::optional<TDistType> DistKindNamed(std::string_view name);

// True for the kinds whose values are whole numbers.
constexpr bool IsDiscreteKind(TDistType kind) { return KindTable[kind].Values == TKindValues::Whole; }

// Parameter slots are numbered 1 to ParamSlotCount, each kind's in its file
// under prob/kinds/. The first seven kinds share some (p, mu and sigma^2;
// 3 and 4 belong to no kind); every later kind has slots of its own, so its
// fields keep their values when the user looks at another kind.
static_assert(
    [] {
      int last = 0;
      for (const TKindRow& row : KindTable)
        for (const TKindParam& p : row.Params) last = p.Slot > last ? p.Slot : last;
      return last;
    }() == ParamSlotCount,
    "ParamSlotCount (prob/kinds/TKindRow.h) must be the last slot a kind uses");

// True when some kind uses slot k.
constexpr bool SlotUsed(int slot) {
  for (const TKindRow& row : KindTable)
    for (const TKindParam& p : row.Params)
      if (slot > 0 && p.Slot == slot) return true;
  return false;
}

// The parameter of slot k; one with empty texts for a slot no kind uses.
constexpr TKindParam SlotParam(int slot) {
  for (const TKindRow& row : KindTable)
    for (const TKindParam& p : row.Params)
      if (slot > 0 && p.Slot == slot) return p;
  return TKindParam{};
}

// How many slots the kinds use.
constexpr int UsedSlotCount() {
  int n = 0;
  for (int slot = 1; slot <= ParamSlotCount; ++slot) n += SlotUsed(slot);
  return n;
}

// The slots of every kind in the order the settings show them, top to bottom.
inline constexpr std::array<int, UsedSlotCount()> ParamSlots = [] {
  std::array<int, UsedSlotCount()> order{};
  size_t next = 0;
  for (int slot = 1; slot <= ParamSlotCount; ++slot) {
    if (!SlotUsed(slot)) continue;
    order[next] = slot;
    ++next;
  }
  return order;
}();
// The first slot of the kinds after the seven: the fields from here on show
// only while their kind is chosen.
inline constexpr int FirstLaterSlot = SlotPoissonLambda;

// The symbol of parameter slot k (1 .. ParamSlotCount) as the settings show
// it (UTF-8): a, b, μ, σ², n, p, λ, ...; empty for the unused slots 3 and 4.
constexpr const char* ParamSymbol(int slot) { return SlotParam(slot).Symbol; }

// The name of slot k in ASCII: its key in Copy Data, lesson files and on the
// command line, and the name the settings' messages use ("lambda must be ...").
inline std::string ParamKey(int slot) { return SlotParam(slot).Key; }

// True when slot k (1 .. ParamSlotCount) belongs to a kind with parameter set `set`.
constexpr bool UsesSlot(TParamSet set, int k) { return (set >> (k - 1)) & 1u; }

// Every slot's value at the program's start, as the window's fields first show
// it (each kind's file gives its own; slots 3 and 4 unused): the uniform on
// [0, 1], a standard normal, 10 trials of p = 0.5, a rate of 1, then values
// that show each later kind's lesson.
inline constexpr TParams StartParams = [] {
  TParams params;
  for (int slot = 1; slot <= ParamSlotCount; ++slot)
    params[slot] = SlotParam(slot).Start;
  return params;
}();

// The distribution the user has chosen: draws observations from a random
// stream its caller passes (platform/Random.h) and reports plotting bounds and
// moments. Arithmetic failures (ln 0, division by zero, overflow, ...) throw
// EArithError; the fields are then unchanged and only the stream has advanced.
class TProbDist : public TDistParams {
 public:
  // The uniform distribution on [0, 1): a = 0, b = 1, every other slot 0.
  TProbDist();

  // Sets DistType and ParamSet; Params are left as they are.
  void SetDistType(TDistType kind);

  // One observation of the current kind with the current Params, drawn from
  // `state` (advanced past its draws).
  double Sample(uint32_t& state) const;

  // Fills row[0 .. m-1] with exactly the values m calls of Sample(state) would
  // give, leaving `state` where they would: one row of a run, on whichever
  // thread draws it. On failure row is partly written. Requires m >= 0.
  void SampleRowFrom(uint32_t& state, double* row, int m) const;

  // The lower (lower = true) or upper end of the plotting range of the
  // individual and cumulative histograms.
  double GetBound(bool lower) const;

  // The distribution's mean, NaN where it does not exist (HasMean), and its
  // variance, 1e300 standing in for an infinite or undefined one.
  double Mean() const;
  double Variance() const;

  // False for the kinds with no mean: a sample's mean then never settles.
  bool HasMean() const;
  // True when the variance is finite (and so the mean exists).
  bool HasFiniteVariance() const;

  // A bound on |x| for every value Sample or a row can give with the current
  // Params (not always the least one). Throws EArithError when the bound is
  // beyond the double range or the kind cannot sample these Params.
  double LargestMagnitude() const;

  TDistType DistType = dtUniform;
  TParamSet ParamSet = 0;
 private:
  // How many of the mean and the variance exist and are finite: 0, 1 or 2.
  int FiniteMoments() const;
};
