#pragma once

#include "prob/kinds/TKindRow.h"

inline constexpr int SlotPoissonLambda = 10;
// The largest Poisson mean: its probabilities are summed one whole number at a time.
inline constexpr double MaxPoissonLambda = 10000;
inline constexpr TKindParam ParamPoissonLambda{SlotPoissonLambda, "\u03bb", "lambda", 2};

extern const TKindFunctions PoissonFunctions;
inline constexpr TKindRow PoissonKind{"Poisson (lambda)", "poisson", "this ", TKindValues::Whole, {ParamPoissonLambda}, &PoissonFunctions};
