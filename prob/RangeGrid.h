#pragma once

#include <utility>

// The ends of a plotting range [lower, upper] moved outward onto a grid of
// powers of two: the step is 2^-33 to 2^-32 of the range's width (or of 1/4096
// of its larger end's size, where the range is narrower than that), so the
// ends move by far less than a pixel, yet a last-bit difference in how they
// were computed (another libm, another long double: up to a two-thousandth of
// a step among the program's ranges) almost never shows. An end within 1/256
// of a step of a grid point moves onto it, so that an end meant to be a round
// number (0, a whole or half value) stays where it is whichever side of it
// the host's rounding put it. Returns the ends as they are when they are not
// finite, not ordered, or too close to 0 to scale.
std::pair<double, double> OutwardOnGrid(double lower, double upper);
