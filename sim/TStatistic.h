#pragma once

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "prob/TStatisticKind.h"

class TProbDist;

// Each statistic's name on the command line and in lesson files, by ordinal.
inline constexpr const char* StatisticKeys[] = {"mean", "sum", "median", "sd", "variance",
                                                "min",  "max", "range",  "z",  "t"};
// Its entry in the menu (UTF-8), '&' before the letter that chooses it.
inline constexpr const char* StatisticMenuTexts[] = {"&Mean",
                                                     "&Sum",
                                                     "Medi&an",
                                                     "Standard &Deviation (n \u2212 1)",
                                                     "&Variance (n \u2212 1)",
                                                     "M&inimum",
                                                     "Ma&ximum",
                                                     "&Range",
                                                     "Standardised Mean &z",
                                                     "&t"};
// The title of its histogram's legend.
inline constexpr const char* StatisticLegendTitles[] = {
    "x-Mean Histogram",  "Sum Histogram",     "Median Histogram",  "SD Histogram", "Variance Histogram",
    "Minimum Histogram", "Maximum Histogram", "Range Histogram",   "z Histogram",  "t Histogram"};
// The label of the mean of its values among the run's statistics.
inline constexpr const char* StatisticMeanLabels[] = {
    "Mean of sample means",   "Mean of sample sums",     "Mean of sample medians", "Mean of sample SDs",
    "Mean of sample variances", "Mean of sample minima", "Mean of sample maxima",  "Mean of sample ranges",
    "Mean of sample z values", "Mean of sample t values"};
// Its values in the plural, inside a sentence ("Outside the range: ... medians").
inline constexpr const char* StatisticPlurals[] = {"means",  "sums",   "medians", "SDs",      "variances",
                                                   "minima", "maxima", "ranges",  "z values", "t values"};
static_assert(std::size(StatisticKeys) == StatisticCount && std::size(StatisticMenuTexts) == StatisticCount &&
              std::size(StatisticLegendTitles) == StatisticCount && std::size(StatisticMeanLabels) == StatisticCount &&
              std::size(StatisticPlurals) == StatisticCount);

// The table entry of statistic s, for the tables above.
constexpr int StatisticIndex(TStatistic s) { return static_cast<int>(s); }

// The statistic whose StatisticKeys entry is `key` in any letter case, or nothing.
std::optional<TStatistic> StatisticNamed(std::string_view key);

// Statistic s of one row of m values (1 <= m), where sum is ColumnSum(values, m)
// and mu and sigma are the population's mean and standard deviation (read by
// Z and T only). Every step is fixed so that a row gives the same bits on
// every platform; "mean" below is Mean's result, a double:
//   Mean      FDiv(sum, m) rounded to double, as the run has always computed it
//   Sum       sum
//   Median    the middle of the values sorted (a copy in scratch); for even m
//             the two middle values a <= b as ((extended)a + b) / 2, rounded
//   Variance  the squared deviations (extended)values[j] - mean summed in
//             extended in row order, divided by m - 1, rounded
//   Sd        the square root of that quotient in extended, rounded
//   Min, Max  the least and the greatest value
//   Range     (extended)Max - Min, rounded
//   Z         ((extended)mean - mu) / (sigma / sqrt(m)) in extended, rounded
//   T         as Z with Sd's result in place of sigma. A row whose Sd is 0 has
//             no t: it gives +inf or -inf by the sign of mean - mu (the limit as
//             the spread shrinks), NaN when mean == mu, and a quotient beyond
//             the double range gives the infinity of its sign; the histogram
//             counts these outside its regular bins.
// Throws EArithError when the sum is not finite or a result other than T's
// lies beyond the double range (Overflow), for Sd, Variance and T when m < 2
// (InvalidOp) and for Z when sigma is 0.
// scratch is resized as needed; its contents are not kept.
double RowStatistic(TStatistic s, const double* values, int m, double sum, double mu, double sigma,
                    std::vector<double>& scratch);

// Why statistic s cannot be shown for samples of m values of dist, as one
// sentence a settings message can show; empty when it can. Z and T need a
// population with a finite mean and variance that is not a single point;
// Sd, Variance and T need m >= 2.
std::string StatisticProblem(TStatistic s, const TProbDist& dist, int m);
