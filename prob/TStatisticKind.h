#pragma once

#include <cstdint>

// The statistic of each sample a run shows in its third histogram. The
// ordinal is the index of the statistic's entry in the menu and in the text
// tables of sim/TStatistic.h.
enum class TStatistic : uint8_t { Mean, Sum, Median, Sd, Variance, Min, Max, Range, Z, T };

inline constexpr int StatisticCount = 10;
