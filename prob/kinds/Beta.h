/*
 * Declares the two shape parameters of the beta distribution and the constant row that ties them,
 * the kind's names and its function table together.
 */
#pragma once

#include "prob/kinds/TKindRow.h"

// Both are indexes into the parameter array, which Beta.cpp reads through these names.
inline constexpr int SlotAlpha = 15, SlotBeta = 16;
inline constexpr TKindParam ParamAlpha{
    SlotAlpha, "\u03b1", "alpha", 0.5, "alpha", "First shape of the beta distribution, greater than 0", false};
inline constexpr TKindParam ParamBeta{
    SlotBeta, "\u03b2", "beta", 0.5, "beta", "Second shape of the beta distribution, greater than 0", false};

// The kind's draws, range, moments, law and checks: Beta.cpp.
extern const TKindFunctions BetaFunctions;
inline constexpr TKindRow BetaKind{
    .ListText = "Beta (alpha, beta)", .Name = "beta", .Article = "this ", .Values = TKindValues::Real,
    .Params = {ParamAlpha, ParamBeta}, .Does = &BetaFunctions, .Words = "beta"};
