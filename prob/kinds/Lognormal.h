#pragma once

#include "prob/kinds/Normal.h"
#include "prob/kinds/TKindRow.h"

// The kind's draws, range, moments, law and checks: Lognormal.cpp.
extern const TKindFunctions LognormalFunctions;
inline constexpr TKindRow LognormalKind{"Lognormal (mu, sigma^2)", "lognormal",        "this ", TKindValues::Real,
                                        {ParamMu, ParamSigmaSq},   &LognormalFunctions};
