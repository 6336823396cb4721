#pragma once

// A statistic's names, its computation and what it needs now live in
// prob/statistics/ (one file per statistic, StatisticTable.h the table the
// rest reads); this name stays for the files that still include it.
#include "prob/statistics/StatisticTable.h"
