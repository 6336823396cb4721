#pragma once

#include "prob/kinds/Normal.h"
#include "prob/kinds/TKindRow.h"

extern const TKindFunctions LognormalFunctions;
inline constexpr TKindRow LognormalKind{"Lognormal (mu, sigma^2)", "lognormal", "this ", TKindValues::Real, {ParamMu, ParamSigmaSq}, &LognormalFunctions};
