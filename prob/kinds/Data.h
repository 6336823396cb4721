#pragma once

#include "prob/kinds/TKindRow.h"

// The kind's draws, range, moments, law and checks: Data.cpp.
extern const TKindFunctions DataFunctions;
inline constexpr TKindRow DataKind{"From Data", "data", "this ", TKindValues::Population, {}, &DataFunctions};
