/*
 * Describes the Student t kind by one parameter, nu in slot 17, and a row tying it to its
 * functions; the start of 3 gives a finite variance.
 */
#pragma once

#include "prob/kinds/TKindRow.h"

inline constexpr int SlotNu = 17;
inline constexpr TKindParam ParamNu{
    SlotNu, "\u03bd", "nu", 3, "nu", "Degrees of freedom of Student's t distribution, greater than 0", false};

// The kind's draws, range, moments, law and checks: StudentT.cpp.
extern const TKindFunctions StudentTFunctions;
inline constexpr TKindRow StudentTKind{
    .ListText = "Student t (nu)", .Name = "student-t", .Article = "this ", .Values = TKindValues::Real,
    .Params = {ParamNu}, .Does = &StudentTFunctions, .Words = "Student t"};
