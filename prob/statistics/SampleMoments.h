#pragma once

#include "platform/Extended.h"

// The steps the moment statistics share, each fixed so that a row gives the
// same bits on every platform.

// The mean of m values whose ColumnSum is sum: FDiv(sum, m) rounded to double,
// as the run has always computed it. Throws EArithError (Overflow) when the
// sum is not finite.
double SampleMean(double sum, int m);

// The squared deviations (extended)values[j] - mean summed in extended in row
// order, divided by m - 1, not rounded. Throws EArithError (InvalidOp) for
// m < 2.
TExtended SampleVariance(const double* values, int m, double mean);

// The square root of SampleVariance in extended, rounded to double. Throws
// EArithError as SampleVariance does, and (Overflow) beyond the double range.
double SampleSd(const double* values, int m, double mean);
