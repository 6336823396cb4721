/*
 * Gives the Poisson kind its single parameter, lambda in slot 10 with a start of 2, and the row
 * that links its names and settings texts to its functions.
 */
#pragma once

#include "prob/kinds/TKindRow.h"

inline constexpr int SlotPoissonLambda = 10;
// The 10000 in the help is plain text, while ParamProblem enforces MaxPoissonLambda, so the two
// must change together.
inline constexpr TKindParam ParamPoissonLambda{SlotPoissonLambda,
                                               "\u03bb",
                                               "lambda",
                                               2,
                                               "lambda",
                                               "Mean of the Poisson distribution, greater than 0, at most 10000",
                                               false};

// The kind's draws, range, moments, law and checks: Poisson.cpp.
extern const TKindFunctions PoissonFunctions;
inline constexpr TKindRow PoissonKind{
    .ListText = "Poisson (lambda)", .Name = "poisson", .Article = "this ", .Values = TKindValues::Whole,
    .Params = {ParamPoissonLambda}, .Does = &PoissonFunctions, .Words = "Poisson"};
