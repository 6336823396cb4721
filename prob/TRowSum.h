#pragma once

// The sum of a row of observations as the program defines it: in column order,
// each partial sum computed in long double and rounded to double as it is
// stored, i.e. exactly
//   double sum = 0; for (j = 0; j < m; ++j) sum = (double)((long double)sum + values[j]);
// but on the SSE unit, which rounds once; the rare steps where rounding to
// 64 bits first could change the result take the long double step. m >= 0.
double ColumnSum(const double* values, int m);
