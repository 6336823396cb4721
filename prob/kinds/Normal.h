#pragma once

#include <cstdint>
#include <optional>

#include "prob/kinds/TKindRow.h"

inline constexpr int SlotMu = 5, SlotSigmaSq = 6;
// Shared with the lognormal, whose logarithm they describe.
inline constexpr TKindParam ParamMu{
    SlotMu, "\u03bc", "mu", 0, "mu", "Mean of the normal distribution, or of the logarithm for the lognormal", false};
inline constexpr TKindParam ParamSigmaSq{
    SlotSigmaSq,
    "\u03c3\u00b2",
    "sigma^2",
    1,
    "sigma squared",
    "Variance of the normal distribution, or of the logarithm for the lognormal; greater than 0",
    false};

// sigma Z + mu drawn from `state` with sigma = sqrt(sigma^2), mu and sigma^2
// from these slots.
double NormalOfParams(uint32_t& state, const TParams& q);

// "sigma-squared must be greater than 0." unless it is.
std::optional<TParamProblem> SigmaSqProblem(const TParams& q);

// The mass of a normal of mu and sigma^2, or of its exponential.
TMass LogMass(const TParams& q, bool exponentiated);

// The kind's draws, range, moments, law and checks: Normal.cpp.
extern const TKindFunctions NormalFunctions;
inline constexpr TKindRow NormalKind{
    .ListText = "Normal (mu, sigma^2)", .Name = "normal", .Article = "this ", .Values = TKindValues::Real,
    .Params = {ParamMu, ParamSigmaSq}, .Does = &NormalFunctions, .Words = "normal"};
