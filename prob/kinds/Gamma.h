/*
 * Declares the gamma kind's row, which ties two parameters, k in slot 13 and theta in slot 14, to
 * the function table that reads them, so that code holding the row reaches both.
 */
#pragma once

#include "prob/kinds/TKindRow.h"

inline constexpr int SlotGammaK = 13, SlotGammaTheta = 14;
inline constexpr TKindParam ParamGammaK{SlotGammaK, "k", "k", 2, "k", "Shape of the gamma distribution, greater than 0",
                                        true};
inline constexpr TKindParam ParamGammaTheta{
    SlotGammaTheta, "\u03b8", "theta", 2, "theta", "Scale of the gamma distribution, greater than 0", false};

// The kind's draws, range, moments, law and checks: Gamma.cpp.
extern const TKindFunctions GammaFunctions;
inline constexpr TKindRow GammaKind{
    .ListText = "Gamma (k, theta)", .Name = "gamma", .Article = "this ", .Values = TKindValues::Real,
    .Params = {ParamGammaK, ParamGammaTheta}, .Does = &GammaFunctions, .Words = "gamma"};
