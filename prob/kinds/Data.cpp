/*
 * Lets a set of given values act as a distribution: draws pick from the population, and moments,
 * atoms and quantiles are read from its values. Draws, bounds and the largest magnitude go through
 * PopulationOf, which throws when there is no population. FiniteMoments, Mean, Variance and Mass
 * answer without one. Cdf, Support, HigherMoments, Atoms and Quantile need a population to be
 * present, which Mass reports by its Data shape.
 */
#include "prob/kinds/Data.h"

#include <algorithm>
#include <vector>

#include "prob/TDraws.h"
#include "prob/TPopulation.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

const TPopulation& PopulationOf(const TDistParams& d) {
  // Throwing here means that callers of this function can use the reference without a test of
  // their own.
  if (!d.Population) throw EArithError(EArithError::TKind::InvalidOp);
  return *d.Population;
}

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  const TPopulation& population = PopulationOf(d);
  // Each value takes one result of DrawState, so a row of m values advances the state m times.
  for (int j = 0; j < m; ++j) row[j] = population.Pick(DrawState(state));
}

double Bound(const TDistParams& d, bool lower) {
  const TPopulation& population = PopulationOf(d);
  const TExtended lo = population.Min(), hi = population.Max();
  // Past the largest value, so that it falls inside the last bin; one
  // value alone gets a range of width 1 around it.
  if (lo == hi) return FStore(lower ? lo - 0.5L : hi + 0.5L);
  // Only the upper end is moved, by a share of the range. That share would be nothing if all
  // values were equal, which is why that case is settled first.
  return lower ? population.Min() : FStore(hi + (hi - lo) * PastLastValue);
}

int FiniteMoments(const TDistParams& d) { return d.Population ? 2 : 0; }

double Mean(const TDistParams& d) { return d.Population ? d.Population->Mean() : NoMean; }

double Variance(const TDistParams& d) { return d.Population ? d.Population->Variance() : Infinite; }

double LargestMagnitude(const TDistParams& d) {
  const TPopulation& population = PopulationOf(d);
  // The value farthest from 0 is one of the two extremes: a population from -7 to 3 gives 7.
  return std::max(std::fabs(population.Min()), std::fabs(population.Max()));
}

// The population is checked where it is read.
std::optional<TParamProblem> ParamProblem(const TParams&) { return std::nullopt; }

// A population's values are finite, and their sums are checked when it is read.
TRangeCulprit RangeCulprit(const TParams&) { return {}; }

TMass Mass(const TDistParams& d) { return d.Population ? TMass{TMassShape::Data} : TMass{}; }

double Cdf(const TDistParams& d, double x) {
  const std::vector<double>& sorted = d.Population->Sorted();
  // lower_bound finds the first value not less than x, so its position counts the values strictly
  // below x. For 1, 2, 2, 5 an x of 2 gives 1/4 and an x of 3 gives 3/4.
  return double(std::lower_bound(sorted.begin(), sorted.end(), x) - sorted.begin()) / double(sorted.size());
}

TSupport Support(const TDistParams& d) { return {d.Population->Min(), d.Population->Sorted().back()}; }

void HigherMoments(const TDistParams& d, double mu, double sigma, double& gamma, double& mu4) {
  const double variance = sigma * sigma;
  long double third = 0, fourth = 0;
  for (double x : d.Population->Values()) {
    // Deviations are taken from the mean the caller passes, and summed in long double to limit
    // rounding over many values.
    const long double dm = static_cast<long double>(x) - mu;
    third += dm * dm * dm;
    fourth += dm * dm * dm * dm;
  }
  const long double n = static_cast<long double>(d.Population->Size());
  // The skewness is divided by sigma cubed, but mu4 stays a plain fourth central moment. Values 0,
  // 0, 3 with mu = 1 and variance 2 have cubes adding to 6 and fourth powers to 18, so gamma is 2
  // / 2.83 = 0.71 and mu4 is 6.
  gamma = static_cast<double>(third / n / (static_cast<long double>(variance) * sigma));
  mu4 = static_cast<double>(fourth / n);
}

TAtoms Atoms(const TDistParams& d, const TCdf&) {
  const std::vector<double>& sorted = d.Population->Sorted();
  TAtoms atoms;
  for (size_t i = 0; i < sorted.size(); ++i) {
    // Only the last of a run of equal values is listed, so that i + 1 counts all values up to and
    // including it. The values 1, 2, 2, 5 give atoms 1, 2, 5 with shares 0.25, 0.75 and 1.
    if (i + 1 < sorted.size() && sorted[i + 1] == sorted[i]) continue;
    // One distinct value too many gives an empty result and not a shortened list. Exactly
    // MaxListedAtoms values still fit.
    if (atoms.Atom.size() == MaxListedAtoms) return {};
    atoms.Atom.push_back(sorted[i]);
    atoms.Cum.push_back(static_cast<double>(i + 1) / static_cast<double>(sorted.size()));
  }
  return atoms;
}

double Quantile(const TDistParams& d, const TCdf&, double v, double) {
  const std::vector<double>& sorted = d.Population->Sorted();
  const double n = static_cast<double>(sorted.size());
  // The rank counts from 1, and the clamp keeps v = 0 from giving rank 0. For four values, v = 0.5
  // gives rank 2, the second smallest. The population must not be empty, since clamp needs its
  // lower limit not to exceed its upper one.
  const double rank = std::clamp(std::ceil(v * n), 1.0, n);
  return sorted[static_cast<size_t>(rank) - 1];
}

}  // namespace

const TKindFunctions DataFunctions{.Sample = nullptr,
                                   .SampleRow = SampleRow,
                                   .Bound = Bound,
                                   .Mean = Mean,
                                   .Variance = Variance,
                                   .FiniteMoments = FiniteMoments,
                                   .LargestMagnitude = LargestMagnitude,
                                   .ParamProblem = ParamProblem,
                                   .RangeCulprit = RangeCulprit,
                                   .Mass = Mass,
                                   .Cdf = Cdf,
                                   .Support = Support,
                                   .HigherMoments = HigherMoments,
                                   .Atoms = Atoms,
                                   .Quantile = Quantile,
                                   .TailIndex = nullptr,
                                   .LocationScale = nullptr};
