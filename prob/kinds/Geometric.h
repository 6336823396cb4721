#pragma once

#include "prob/kinds/Bernoulli.h"
#include "prob/kinds/TKindRow.h"

// The kind's draws, range, moments, law and checks: Geometric.cpp.
extern const TKindFunctions GeometricFunctions;
inline constexpr TKindRow GeometricKind{
    .ListText = "Geometric (p)", .Name = "geometric", .Article = "this ", .Values = TKindValues::Whole,
    .Params = {ParamP}, .Does = &GeometricFunctions, .Words = "geometric"};
