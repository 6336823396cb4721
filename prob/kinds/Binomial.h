#pragma once

#include "prob/kinds/Bernoulli.h"
#include "prob/kinds/TKindRow.h"

inline constexpr int SlotN = 7;
// The most trials a binomial may have.
inline constexpr int MaxTrials = 1000;
inline constexpr TKindParam ParamN{SlotN, "n", "n", 10, "n", "Trials of the binomial distribution, 1 to 1000", true};

// The kind's draws, range, moments, law and checks: Binomial.cpp.
extern const TKindFunctions BinomialFunctions;
inline constexpr TKindRow BinomialKind{
    .ListText = "Binomial (n, p)", .Name = "binomial", .Article = "this ", .Values = TKindValues::Whole,
    .Params = {ParamN, ParamP}, .Does = &BinomialFunctions, .Words = "binomial", .TrialsSlot = SlotN};
