/*
 * Describes the geometric kind for the table of kinds, using the existing ParamP instead of a slot
 * of its own and pointing to the functions that do the work.
 */
#pragma once

#include "prob/kinds/Bernoulli.h"
#include "prob/kinds/TKindRow.h"

// The kind's draws, range, moments, law and checks: Geometric.cpp.
extern const TKindFunctions GeometricFunctions;
inline constexpr TKindRow GeometricKind{
    .ListText = "Geometric (p)", .Name = "geometric", .Article = "this ", .Values = TKindValues::Whole,
    .Params = {ParamP}, .Does = &GeometricFunctions, .Words = "geometric",
    .ListHelp = "The number of failures before the first success, from 0 up: at p = 0.5 its mean \u03bc is 1."};
