#pragma once

#include "prob/kinds/TKindRow.h"

inline constexpr int SlotA = 1, SlotB = 2;
inline constexpr TKindParam ParamA{SlotA, "a", "a", 0};
inline constexpr TKindParam ParamB{SlotB, "b", "b", 1};

extern const TKindFunctions UniformFunctions;
inline constexpr TKindRow UniformKind{"Uniform (a,b)", "uniform", "this ", TKindValues::Real, {ParamA, ParamB}, &UniformFunctions};
