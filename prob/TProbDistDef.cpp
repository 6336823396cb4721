/*
 * Finds a distribution kind by name, and samples or describes the chosen one. DistType selects the
 * table row that answers, so SetDistType changes it together with ParamSet. Sampling advances the
 * caller's state and leaves the object as it is.
 */
#include "prob/TProbDistDef.h"

#include <algorithm>

#include "platform/FpuPrecision.h"

// Every kind's formulas live in its own file under prob/kinds/; these methods
// pass the call on to the kind's row of KindTable.

std::optional<TDistType> DistKindNamed(std::string_view name) {
  // Folds ASCII letters only, whatever the locale. Just the given name is folded, so an entry of
  // DistNames with a capital letter would never match.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (int kind = 0; kind < DistKindCount; ++kind) {
    const std::string_view candidate = DistNames[kind];
    if (name.size() == candidate.size() &&
        std::equal(name.begin(), name.end(), candidate.begin(), [&](char a, char b) { return lower(a) == b; }))
      return static_cast<TDistType>(kind);
  }
  return std::nullopt;
}

TProbDist::TProbDist() {
  SetDistType(dtUniform);
  Params[SlotA] = 0.0;
  Params[SlotB] = 1.0;
}

void TProbDist::SetDistType(TDistType kind) {
  DistType = kind;
  ParamSet = KindRow(kind).ParamSet();
}

double TProbDist::Sample(uint32_t& state) const {
  CheckExtendedPrecision();
  // A kind may leave Sample null; its single value is then a row of length 1.
  if (const auto sample = KindRow(DistType).Does->Sample) return sample(*this, state);
  double x;
  SampleRowFrom(state, &x, 1);
  return x;
}

void TProbDist::SampleRowFrom(uint32_t& state, double* row, int m) const {
  CheckExtendedPrecision();
  // An empty row returns before the kind is called, so state does not move.
  if (m <= 0) return;
  KindRow(DistType).Does->SampleRow(*this, state, row, m);
}

double TProbDist::GetBound(bool lower) const { return KindRow(DistType).Does->Bound(*this, lower); }

double TProbDist::Mean() const { return KindRow(DistType).Does->Mean(*this); }

double TProbDist::Variance() const { return KindRow(DistType).Does->Variance(*this); }

// A count of 1 means a mean without a finite variance: HasMean is then true and HasFiniteVariance
// false.
bool TProbDist::HasMean() const { return FiniteMoments() >= 1; }

bool TProbDist::HasFiniteVariance() const { return FiniteMoments() >= 2; }

int TProbDist::FiniteMoments() const { return KindRow(DistType).Does->FiniteMoments(*this); }

double TProbDist::LargestMagnitude() const { return KindRow(DistType).Does->LargestMagnitude(*this); }
