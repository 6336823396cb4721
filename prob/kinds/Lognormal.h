#pragma once

#include "prob/kinds/Normal.h"
#include "prob/kinds/TKindRow.h"

// The kind's draws, range, moments, law and checks: Lognormal.cpp.
extern const TKindFunctions LognormalFunctions;
inline constexpr TKindRow LognormalKind{
    .ListText = "Lognormal (mu, sigma^2)", .Name = "lognormal", .Article = "this ", .Values = TKindValues::Real,
    .Params = {ParamMu, ParamSigmaSq}, .Does = &LognormalFunctions, .Words = "lognormal"};
