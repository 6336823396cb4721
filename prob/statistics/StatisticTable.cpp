/*
 * Finds a statistic by its key, and explains in one sentence why a statistic cannot be shown for a
 * given population and sample size. The requirements come from flags in the statistic's row, and
 * an empty string means there is no obstacle.
 */
#include "prob/statistics/StatisticTable.h"

#include <algorithm>

#include "platform/EArithError.h"
#include "prob/TProbDistDef.h"

namespace {

// The kind's name as its list entry starts, without the parameters: "Cauchy".
std::string KindName(TDistType kind) {
  const std::string text = DistListTexts[kind];
  // Without " (" find returns npos and the whole text is kept; "Poisson (lambda)" gives "Poisson".
  return text.substr(0, text.find(" ("));
}

// Why the population cannot standardise a mean, or nothing.
std::string StandardisingProblem(const std::string& what, const TProbDist& dist) {
  const std::string needs = what + " needs a population with a finite mean and variance; ";
  if (KindRow(dist.DistType).Values == TKindValues::Population && !dist.Population)
    return needs + "no population has been opened.";
  const std::string article = KindRow(dist.DistType).Article;
  const std::string kind = article + KindName(dist.DistType) + " distribution";
  if (!dist.HasMean()) return needs + kind + " has neither.";
  if (!dist.HasFiniteVariance()) return needs + kind + " has an infinite variance.";
  double variance = 0.0;
  try {
    variance = dist.Variance();
    // Called only for the exception it may throw; the mean itself is not needed here.
    static_cast<void>(dist.Mean());
  } catch (const EArithError&) {
    return needs + "the moments of " + kind + " are too large to compute.";
  }
  if (variance == 0.0) return what + " needs a population whose values vary; this one has variance 0.";
  return {};
}

}  // namespace

std::optional<TStatistic> StatisticNamed(std::string_view key) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (const TStatisticDef& row : StatisticTable) {
    const std::string_view candidate = row.Key;
    // The size test keeps std::equal within candidate. Only key is lowered, so table keys must be
    // in lower case: "MAX" finds "max".
    if (key.size() == candidate.size() &&
        std::equal(key.begin(), key.end(), candidate.begin(), [&](char a, char b) { return lower(a) == b; }))
      return row.Statistic;
  }
  return std::nullopt;
}

std::string StatisticProblem(TStatistic s, const TProbDist& dist, int m) {
  const TStatisticDef& row = StatisticRow(s);
  if (row.NeedsStandardising) {
    // A population problem is reported before one of sample size; an empty answer falls through.
    if (std::string problem = StandardisingProblem(row.Subject, dist); !problem.empty()) return problem;
  }
  if (row.NeedsTwoObservations && m < 2) return std::string(row.Subject) + " needs at least 2 observations per sample.";
  return {};
}
