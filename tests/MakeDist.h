#pragma once

#include <initializer_list>
#include <utility>

#include "prob/TProbDistDef.h"

// A distribution of `kind` with the given parameter slots set, the others at
// the kind's start values.
inline TProbDist MakeDist(TDistType kind, std::initializer_list<std::pair<int, double>> params) {
  TProbDist dist;
  dist.SetDistType(kind);
  for (const auto& [slot, value] : params) dist.Params[slot] = value;
  return dist;
}
