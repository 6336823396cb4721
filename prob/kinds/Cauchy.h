/*
 * Declares the centre and half width parameters of the Cauchy distribution and the constant row
 * that joins them to the kind's names and function table.
 */
#pragma once

#include "prob/kinds/TKindRow.h"

// These index the parameter array; LocationScale in Cauchy.cpp overwrites exactly these two slots.
inline constexpr int SlotX0 = 18, SlotCauchyGamma = 19;
inline constexpr TKindParam ParamX0{SlotX0, "x\u2080", "x0", 0, "x0", "Centre of the Cauchy distribution", true};
inline constexpr TKindParam ParamCauchyGamma{
    SlotCauchyGamma, "\u03b3", "gamma", 1, "gamma", "Half width of the Cauchy distribution, greater than 0", false};

// The kind's draws, range, moments, law and checks: Cauchy.cpp.
extern const TKindFunctions CauchyFunctions;
inline constexpr TKindRow CauchyKind{
    .ListText = "Cauchy (x0, gamma)", .Name = "cauchy", .Article = "the ", .Values = TKindValues::Real,
    .Params = {ParamX0, ParamCauchyGamma}, .Does = &CauchyFunctions, .Words = "Cauchy"};
