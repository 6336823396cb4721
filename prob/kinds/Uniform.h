/*
 * Describes the uniform kind by its two ends, in slots 1 and 2, starting as the interval from 0 to
 * 1, and ties them to its functions in one row.
 */
#pragma once

#include "prob/kinds/TKindRow.h"

inline constexpr int SlotA = 1, SlotB = 2;
inline constexpr TKindParam ParamA{SlotA, "a", "a", 0, "a", "Lower end of the uniform distribution", true};
inline constexpr TKindParam ParamB{SlotB, "b", "b", 1, "b", "Upper end of the uniform distribution, greater than a",
                                   false};

// The kind's draws, range, moments, law and checks: Uniform.cpp.
extern const TKindFunctions UniformFunctions;
inline constexpr TKindRow UniformKind{
    .ListText = "Uniform (a,b)", .Name = "uniform", .Article = "this ", .Values = TKindValues::Real,
    .Params = {ParamA, ParamB}, .Does = &UniformFunctions, .Words = "uniform"};
