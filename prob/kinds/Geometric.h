#pragma once

#include "prob/kinds/Bernoulli.h"
#include "prob/kinds/TKindRow.h"

// The kind's draws, range, moments, law and checks: Geometric.cpp.
extern const TKindFunctions GeometricFunctions;
inline constexpr TKindRow GeometricKind{"Geometric (p)",    "geometric", "this ",
                                        TKindValues::Whole, {ParamP},    &GeometricFunctions};
