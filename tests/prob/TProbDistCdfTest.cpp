/*
 * Checks interval probabilities, bin probabilities and the normal density against known numbers.
 * Each table row builds a distribution from slot and value pairs, wraps it in a TProbDistCdf and
 * asks for the probability of an interval that contains its lower end but not its upper one.
 * Ordinary parameters are compared within a tolerance, while degenerate and invalid ones must give
 * exactly 0 or 1 (or the plain uniform value when the ends are swapped). The bin test then splits
 * the whole line at a list of edges, adding one open-ended bin on each side.
 */
#include "prob/TProbDistCdf.h"
#include "tests/MakeDist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <utility>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// expected is P(lo <= X < hi). The half-open form matters for the discrete kinds: Bernoulli with p
// = 0.3 over [0, 1) counts the value 0 but not 1, giving 0.7.
struct TCase {
  const char* name;
  TProbDist dist;
  double lo, hi, expected;
};

// Values worked out by hand from the textbook formulas.
TEST(ProbDistCdfTest, IntervalProbabilitiesMatchHandComputedValues) {
  const double e2 = std::exp(-2.0);
  const TCase cases[] = {
      {"Bernoulli 0", MakeDist(dtBernoulli, {{8, 0.3}}), 0.0, 1.0, 0.7},
      {"Bernoulli 1", MakeDist(dtBernoulli, {{8, 0.3}}), 0.5, 1.5, 0.3},
      {"Bernoulli no integer", MakeDist(dtBernoulli, {{8, 0.3}}), 0.2, 0.9, 0.0},
      {"Bernoulli below 0", MakeDist(dtBernoulli, {{8, 0.3}}), -Inf, 0.0, 0.0},
      {"binomial 1", MakeDist(dtBinomial, {{7, 4}, {8, 0.5}}), 1.0, 2.0, 4.0 / 16},
      {"binomial 1 and 2", MakeDist(dtBinomial, {{7, 4}, {8, 0.5}}), 0.5, 2.5, 10.0 / 16},
      {"binomial no integer", MakeDist(dtBinomial, {{7, 4}, {8, 0.5}}), 1.2, 1.8, 0.0},
      {"binomial top", MakeDist(dtBinomial, {{7, 4}, {8, 0.5}}), 4.0, Inf, 1.0 / 16},
      {"binomial beyond n", MakeDist(dtBinomial, {{7, 4}, {8, 0.5}}), 4.01, Inf, 0.0},
      {"geometric 0", MakeDist(dtGeometric, {{8, 0.5}}), 0.0, 1.0, 0.5},
      {"geometric 0 and 1", MakeDist(dtGeometric, {{8, 0.5}}), -3.0, 2.0, 0.75},
      {"geometric tail", MakeDist(dtGeometric, {{8, 0.5}}), 2.0, Inf, 0.25},
      {"geometric no integer", MakeDist(dtGeometric, {{8, 0.5}}), 1.1, 1.9, 0.0},
      {"exponential head", MakeDist(dtExponential, {{9, 2}}), 0.0, 1.0, 1.0 - e2},
      {"exponential tail", MakeDist(dtExponential, {{9, 2}}), 1.0, Inf, e2},
      {"exponential negative", MakeDist(dtExponential, {{9, 2}}), -5.0, 0.0, 0.0},
      {"lognormal below 1", MakeDist(dtLognormal, {{5, 0}, {6, 1}}), -1.0, 1.0, 0.5},
      {"lognormal 1 to e", MakeDist(dtLognormal, {{5, 0}, {6, 1}}), 1.0, std::exp(1.0), 0.3413447460685429},
      {"normal 1 sd", MakeDist(dtNormal, {{5, 1}, {6, 4}}), -1.0, 3.0, 0.6826894921370859},
      {"normal upper half", MakeDist(dtNormal, {{5, 1}, {6, 4}}), 1.0, Inf, 0.5},
      {"uniform inside", MakeDist(dtUniform, {{1, 2}, {2, 6}}), 3.0, 4.0, 0.25},
      {"uniform across end", MakeDist(dtUniform, {{1, 2}, {2, 6}}), 5.0, 10.0, 0.25},
      {"uniform below", MakeDist(dtUniform, {{1, 2}, {2, 6}}), -Inf, 2.0, 0.0},
      {"empty interval", MakeDist(dtNormal, {{5, 0}, {6, 1}}), 1.0, 1.0, 0.0},
      {"reversed interval", MakeDist(dtNormal, {{5, 0}, {6, 1}}), 1.0, -1.0, 0.0},
  };
  for (const TCase& c : cases) {
    EXPECT_NEAR(TProbDistCdf(c.dist).Probability(c.lo, c.hi), c.expected, 1e-12) << c.name;
  }
}

// A zero spread or a certain outcome puts the whole mass on one point, which counts when it equals
// lo and not when it equals hi: binomial n = 3, p = 1 gives 1 over [3, 3.01) and 0 over [0, 3).
// Uniform ends in the wrong order act as if swapped, so 6 and 2 still give 1/4 over [3, 4).
// Invalid parameters give 0 even over the whole line.
TEST(ProbDistCdfTest, BoundaryParametersGivePointMassesAndBadOnesNothing) {
  const TCase cases[] = {
      {"binomial p 0", MakeDist(dtBinomial, {{7, 5}, {8, 0.0}}), 0.0, 0.5, 1.0},
      {"binomial p 1", MakeDist(dtBinomial, {{7, 3}, {8, 1.0}}), 3.0, 3.01, 1.0},
      {"binomial p 1 elsewhere", MakeDist(dtBinomial, {{7, 3}, {8, 1.0}}), 0.0, 3.0, 0.0},
      {"Bernoulli p 1", MakeDist(dtBernoulli, {{8, 1.0}}), 1.0, 2.0, 1.0},
      {"Bernoulli p 0", MakeDist(dtBernoulli, {{8, 0.0}}), 0.0, 1.0, 1.0},
      {"geometric p 1", MakeDist(dtGeometric, {{8, 1.0}}), 0.0, 1.0, 1.0},
      {"geometric p 0 finite", MakeDist(dtGeometric, {{8, 0.0}}), 0.0, 1e300, 0.0},
      {"normal sigma 0", MakeDist(dtNormal, {{5, 1}, {6, 0}}), 1.0, 1.5, 1.0},
      {"lognormal sigma 0", MakeDist(dtLognormal, {{5, 0}, {6, 0}}), 0.5, 1.5, 1.0},
      {"uniform a == b", MakeDist(dtUniform, {{1, 2}, {2, 2}}), 2.0, 3.0, 1.0},
      {"uniform a == b below", MakeDist(dtUniform, {{1, 2}, {2, 2}}), 1.0, 2.0, 0.0},
      {"uniform a > b", MakeDist(dtUniform, {{1, 6}, {2, 2}}), 3.0, 4.0, 0.25},
      {"exponential lambda inf", MakeDist(dtExponential, {{9, Inf}}), 0.0, 0.1, 1.0},
      {"exponential lambda 0", MakeDist(dtExponential, {{9, 0}}), -Inf, Inf, 0.0},
      {"normal sigma negative", MakeDist(dtNormal, {{5, 0}, {6, -1}}), -Inf, Inf, 0.0},
      {"binomial p above 1", MakeDist(dtBinomial, {{7, 3}, {8, 1.5}}), -Inf, Inf, 0.0},
      {"normal mu NaN", MakeDist(dtNormal, {{5, std::nan("")}, {6, 1}}), -Inf, Inf, 0.0},
  };
  for (const TCase& c : cases) {
    // Exact comparison: these results must not carry rounding error, unlike those in the previous
    // test.
    EXPECT_EQ(TProbDistCdf(c.dist).Probability(c.lo, c.hi), c.expected) << c.name;
  }
}

TEST(ProbDistCdfTest, BinProbabilitiesCoverUnderflowRegularAndOverflowBins) {
  const double h[] = {0.0, 0.5, 1.0, 1.5, 2.0};  // four bins over [0, 2)
  const TBinProbs probs = TProbDistCdf(MakeDist(dtBinomial, {{7, 3}, {8, 0.5}})).BinProbabilities(h);
  // Five edges make six bins, the first below 0 and the last from 2 upward. With n = 3 and p = 1/2
  // the values 0 and 1 fall in [0, 0.5) and [1, 1.5), and the last bin takes 2 and 3 together: 3/8
  // + 1/8 = 4/8.
  const double expected[] = {0.0, 1.0 / 8, 0.0, 3.0 / 8, 0.0, 4.0 / 8};
  ASSERT_EQ(probs.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(probs[i], expected[i], 1e-15) << "bin " << i;

  const TBinProbs normal = TProbDistCdf(MakeDist(dtNormal, {{5, 1}, {6, 1}})).BinProbabilities(h);
  EXPECT_NEAR(std::accumulate(normal.begin(), normal.end(), 0.0), 1.0, 1e-12);
  // The underflow bin is P(X < 0) for mean 1 and variance 1, one standard deviation below the
  // mean.
  EXPECT_NEAR(normal[0], 0.15865525393145707, 1e-12);

  // Never a success: all of it beyond the range.
  const TBinProbs never = TProbDistCdf(MakeDist(dtGeometric, {{8, 0.0}})).BinProbabilities(h);
  EXPECT_EQ(never[5], 1.0);
  // The sum stops before index 5, so it covers the underflow bin and the four regular ones.
  EXPECT_EQ(std::accumulate(never.begin(), never.begin() + 5, 0.0), 0.0);
}

TEST(ProbDistCdfTest, NormalDensityMatchesFormulaAndIsZeroWithoutSpread) {
  EXPECT_NEAR(TProbDistCdf::NormalDensity(0.0, 0.0, 1.0), 0.3989422804014327, 1e-15);
  // The third argument is the standard deviation, not the variance that slot 6 holds: at one
  // deviation from the mean the density is 0.24197 / 2 = 0.12099.
  EXPECT_NEAR(TProbDistCdf::NormalDensity(3.0, 1.0, 2.0), 0.12098536225957168, 1e-15);
  EXPECT_EQ(TProbDistCdf::NormalDensity(0.0, 0.0, 0.0), 0.0);
  EXPECT_EQ(TProbDistCdf::NormalDensity(0.0, 0.0, std::nan("")), 0.0);
  EXPECT_EQ(TProbDistCdf::NormalDensity(Inf, 0.0, 1.0), 0.0);
}

}  // namespace
