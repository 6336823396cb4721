/*
 * Declares the rate parameter of the exponential distribution and the constant row that joins it
 * to the kind's names and function table.
 */
#pragma once

#include "prob/kinds/TKindRow.h"

// Index of the rate in the parameter array.
inline constexpr int SlotLambda = 9;
inline constexpr TKindParam ParamLambda{
    SlotLambda, "\u03bb", "lambda", 1, "lambda", "Rate of the exponential distribution, greater than 0", false};

// The kind's draws, range, moments, law and checks: Exponential.cpp.
extern const TKindFunctions ExponentialFunctions;
inline constexpr TKindRow ExponentialKind{
    .ListText = "Exponential (lambda)", .Name = "exponential", .Article = "this ", .Values = TKindValues::Real,
    .Params = {ParamLambda}, .Does = &ExponentialFunctions, .Words = "exponential"};
