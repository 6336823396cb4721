#pragma once

// The sum of a row of observations as the program defines it: in column order,
// each partial sum computed in extended and rounded to double as it is
// stored, i.e. exactly
//   double sum = 0; for (j = 0; j < m; ++j) sum = (double)((extended)sum + values[j]);
// but on the SSE unit, which rounds once; the rare steps where rounding to
// 64 bits first could change the result take the extended step. m >= 0.
double ColumnSum(const double* values, int m);

// ColumnSum of each of `count` rows of m values stored one after another (row
// r at rows + r * m) into sums[0 .. count-1], the same bits as ColumnSum row by
// row. Rows are summed four at a time on AVX2 where the CPU has it: the chain
// of each row is serial, but rows are independent. count, m >= 0.
void ColumnSums(const double* rows, int count, int m, double* sums);
