#pragma once

#include "prob/TProbDistDef.h"
#include "prob/statistics/TStatistic.h"

// Where the statistic of m values drawn from dist can lie, from where the
// values lie (the kind's support [a, b]) and what the statistic does with
// them: the mean, median, minimum and maximum stay in [a, b], the sum in
// [m a, m b], the range in [0, b - a], the variance in [0, (b - a)^2 j (m - j)
// / (m (m - 1))] with j = m div 2 (half the values at each end), the sd in its
// root, z in the mean's interval standardised; t can take any value. An end
// may be infinite; the values need not reach it. Requires m >= 1; never throws.
TSupport StatisticSupport(const TProbDist& dist, TStatistic statistic, int m);
