#pragma once

#include "prob/kinds/TKindRow.h"

extern const TKindFunctions DataFunctions;
inline constexpr TKindRow DataKind{"From Data", "data", "this ", TKindValues::Population, {}, &DataFunctions};
