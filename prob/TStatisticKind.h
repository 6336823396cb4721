#pragma once

// The statistics now live in prob/statistics/; this name stays for the files
// that still include it.
#include "prob/statistics/TStatistic.h"
