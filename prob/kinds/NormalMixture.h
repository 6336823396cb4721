/*
 * Describes the two-hump mixture to the rest of the program: five parameters with their slots,
 * texts and starting values, and one row that ties them to the functions that do the work.
 */
#pragma once

#include "prob/kinds/TKindRow.h"

// 24 is also ParamSlotCount, so a slot beyond it would lie outside the array in TParams unless
// that count grows too.
inline constexpr int SlotMixW = 20, SlotMu1 = 21, SlotSigma1Sq = 22, SlotMu2 = 23, SlotSigma2Sq = 24;
inline constexpr TKindParam ParamMixW{SlotMixW, "w", "w", 0.5, "w", "Share of the first hump, from 0 to 1", true};
inline constexpr TKindParam ParamMu1{SlotMu1, "\u03bc\u2081", "mu1", -2, "mu1", "Mean of the first hump", false};
inline constexpr TKindParam ParamSigma1Sq{
    SlotSigma1Sq, "\u03c3\u2081\u00b2", "sigma1^2", 1, "sigma1 squared", "Variance of the first hump, greater than 0",
    false};
inline constexpr TKindParam ParamMu2{SlotMu2, "\u03bc\u2082", "mu2", 2, "mu2", "Mean of the second hump", false};
inline constexpr TKindParam ParamSigma2Sq{
    SlotSigma2Sq, "\u03c3\u2082\u00b2", "sigma2^2", 1, "sigma2 squared", "Variance of the second hump, greater than 0",
    false};

// The kind's draws, range, moments, law and checks: NormalMixture.cpp.
extern const TKindFunctions NormalMixtureFunctions;
// Five parameters fill all MaxKindParams places; a sixth would not fit.
inline constexpr TKindRow NormalMixtureKind{
    .ListText = "Normal Mixture (w, mu1, sigma1^2, mu2, sigma2^2)", .Name = "normal-mixture", .Article = "this ",
    .Values = TKindValues::Real, .Params = {ParamMixW, ParamMu1, ParamSigma1Sq, ParamMu2, ParamSigma2Sq},
    .Does = &NormalMixtureFunctions, .Words = "normal mixture", .Introduction = "a normal mixture (two humps)"};
