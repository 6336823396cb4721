#pragma once

#include "prob/kinds/TKindRow.h"

// The kind's draws, range, moments, law and checks: Data.cpp.
extern const TKindFunctions DataFunctions;
inline constexpr TKindRow DataKind{
    .ListText = "From Data", .Name = "data", .Article = "this ", .Values = TKindValues::Population, .Params = {},
    .Does = &DataFunctions, .Words = "From Data"};
