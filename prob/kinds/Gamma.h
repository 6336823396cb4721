#pragma once

#include "prob/kinds/TKindRow.h"

inline constexpr int SlotGammaK = 13, SlotGammaTheta = 14;
inline constexpr TKindParam ParamGammaK{SlotGammaK, "k", "k", 2};
inline constexpr TKindParam ParamGammaTheta{SlotGammaTheta, "\u03b8", "theta", 2};

extern const TKindFunctions GammaFunctions;
inline constexpr TKindRow GammaKind{"Gamma (k, theta)", "gamma", "this ", TKindValues::Real, {ParamGammaK, ParamGammaTheta}, &GammaFunctions};
