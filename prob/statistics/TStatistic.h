#pragma once

#include <cstdint>

// The statistic of each sample a run shows in its third histogram. The
// ordinal is the statistic's row in StatisticTable (StatisticTable.h) and its
// entry in the menu.
enum class TStatistic : uint8_t { Mean, Sum, Median, Sd, Variance, Min, Max, Range, Z, T };

inline constexpr int StatisticCount = 10;
