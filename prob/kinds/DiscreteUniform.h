#pragma once

#include "prob/kinds/TKindRow.h"

inline constexpr int SlotDieA = 11, SlotDieB = 12;
// The largest magnitude of a discrete uniform's ends.
inline constexpr double MaxDieEnd = 1e9;
inline constexpr TKindParam ParamDieA{
    SlotDieA, "a", "a", 1, "a", "Smallest value of the discrete uniform distribution, a whole number", true};
inline constexpr TKindParam ParamDieB{
    SlotDieB, "b", "b", 6, "b", "Largest value of the discrete uniform distribution, a whole number, at least a",
    false};

// The kind's draws, range, moments, law and checks: DiscreteUniform.cpp.
extern const TKindFunctions DiscreteUniformFunctions;
inline constexpr TKindRow DiscreteUniformKind{
    .ListText = "Discrete Uniform (a,b)", .Name = "discrete-uniform", .Article = "this ", .Values = TKindValues::Whole,
    .Params = {ParamDieA, ParamDieB}, .Does = &DiscreteUniformFunctions, .Words = "discrete uniform",
    .Introduction = "discrete uniform (a die)"};
