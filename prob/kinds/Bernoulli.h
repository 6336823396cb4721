#pragma once

#include <cstdint>

#include "prob/kinds/TKindRow.h"

inline constexpr int SlotP = 8;
// The probability of success, shared by the kinds that count trials.
inline constexpr TKindParam ParamP{SlotP, "p", "p", 0.5, "p", "Probability of success, from 0 to 1", false};

// One trial drawn from `state`: 1 when its U is below p, else 0.
double BernoulliTrial(uint32_t& state, double p);

// row[j] = the successes of n trials of p each (n <= 0: 0), for j < m, drawn
// from `state`.
void TrialsRow(uint32_t& state, double p, int64_t n, int m, double* row);

// The kind's draws, range, moments, law and checks: Bernoulli.cpp.
extern const TKindFunctions BernoulliFunctions;
inline constexpr TKindRow BernoulliKind{
    .ListText = "Bernoulli (p)", .Name = "bernoulli", .Article = "this ", .Values = TKindValues::Whole,
    .Params = {ParamP}, .Does = &BernoulliFunctions, .Words = "Bernoulli"};
