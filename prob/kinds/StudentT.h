#pragma once

#include "prob/kinds/TKindRow.h"

inline constexpr int SlotNu = 17;
inline constexpr TKindParam ParamNu{SlotNu, "\u03bd", "nu", 3};

extern const TKindFunctions StudentTFunctions;
inline constexpr TKindRow StudentTKind{"Student t (nu)", "student-t", "this ", TKindValues::Real, {ParamNu}, &StudentTFunctions};
