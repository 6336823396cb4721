#pragma once

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "prob/statistics/TMaxStatistic.h"
#include "prob/statistics/TMeanStatistic.h"
#include "prob/statistics/TMedianStatistic.h"
#include "prob/statistics/TMinStatistic.h"
#include "prob/statistics/TRangeStatistic.h"
#include "prob/statistics/TSdStatistic.h"
#include "prob/statistics/TStatisticDef.h"
#include "prob/statistics/TSumStatistic.h"
#include "prob/statistics/TTStatistic.h"
#include "prob/statistics/TVarianceStatistic.h"
#include "prob/statistics/TZStatistic.h"

class TProbDist;

// Every statistic a run can show, a row each in the order of TStatistic (and
// of the menu). This table is what the rest of the program reads of them.
inline constexpr TStatisticDef StatisticTable[] = {
    TMeanStatistic::Def, TSumStatistic::Def, TMedianStatistic::Def, TSdStatistic::Def, TVarianceStatistic::Def,
    TMinStatistic::Def,  TMaxStatistic::Def, TRangeStatistic::Def,  TZStatistic::Def,  TTStatistic::Def};
static_assert(std::size(StatisticTable) == StatisticCount, "a row for every statistic");
static_assert(
    [] {
      for (int s = 0; s < StatisticCount; ++s)
        if (static_cast<int>(StatisticTable[s].Statistic) != s) return false;
      return true;
    }(),
    "each row at its statistic's ordinal");

// The table entry of statistic s.
constexpr int StatisticIndex(TStatistic s) { return static_cast<int>(s); }

// The row of statistic s.
constexpr const TStatisticDef& StatisticRow(TStatistic s) { return StatisticTable[StatisticIndex(s)]; }

// One text of every statistic, by ordinal.
constexpr std::array<const char*, StatisticCount> StatisticTexts(const char* TStatisticDef::*text) {
  std::array<const char*, StatisticCount> texts{};
  for (int s = 0; s < StatisticCount; ++s) texts[s] = StatisticTable[s].*text;
  return texts;
}
inline constexpr auto StatisticKeys = StatisticTexts(&TStatisticDef::Key);
inline constexpr auto StatisticMenuTexts = StatisticTexts(&TStatisticDef::MenuText);
inline constexpr auto StatisticLegendTitles = StatisticTexts(&TStatisticDef::LegendTitle);
inline constexpr auto StatisticMeanLabels = StatisticTexts(&TStatisticDef::MeanLabel);
inline constexpr auto StatisticPlurals = StatisticTexts(&TStatisticDef::Plural);
inline constexpr auto StatisticSingulars = StatisticTexts(&TStatisticDef::Singular);

// The statistic whose key is `key` in any letter case, or nothing.
std::optional<TStatistic> StatisticNamed(std::string_view key);

// Statistic s of one row of m values (1 <= m), where sum is ColumnSum(values, m)
// and mu and sigma are the population's mean and standard deviation (read by
// the statistics that need standardising only). Every step is fixed so that a
// row gives the same bits on every platform: each statistic's file gives its
// order of operations and what it throws (EArithError). scratch is resized as
// needed; its contents are not kept.
inline double RowStatistic(TStatistic s, const double* values, int m, double sum, double mu, double sigma,
                           std::vector<double>& scratch) {
  return StatisticRow(s).Row(values, m, sum, mu, sigma, scratch);
}

// Why statistic s cannot be shown for samples of m values of dist, as one
// sentence a settings message can show; empty when it can. A statistic that
// needs standardising needs a population with a finite mean and variance
// that is not a single point; one that needs two observations needs m >= 2.
std::string StatisticProblem(TStatistic s, const TProbDist& dist, int m);
