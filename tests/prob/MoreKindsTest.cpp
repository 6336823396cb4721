/*
 * Checks fifteen-odd parameter sets of the probability kinds by drawing from TProbDist and
 * comparing with TProbDistCdf, with the row sampler, with the plotting range and with moments
 * worked out by hand. A shared table of cases goes through Make, which turns each into a ready
 * distribution, and Draw, which fills a row from a seed. Seeds are fixed, so a run gives the same
 * verdict each time. The last tests rebuild the uniform stream themselves to hold single draws to
 * their formulas, and check what happens when data are missing.
 */
#include "prob/TProbDistDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/FloatMath.h"
#include "prob/TPopulation.h"
#include "prob/TProbDistCdf.h"

// The kinds after the first seven: their draws against Boost's distribution
// functions, their rows against their values one by one, their ranges and moments.

namespace {

// A slot that params does not list keeps whatever value the distribution has after SetDistType.
struct TKindCase {
  const char* name;
  TDistType kind;
  std::vector<std::pair<int, double>> params;
};

// The repeats are deliberate work for the tie handling: 160 occurs twice and 171 three times, so
// the distribution function jumps by 0.2 and 0.3 there. The moments test relies on these ten
// values as well.
const std::vector<double> ClassData = {152, 160, 160, 163.5, 171, 171, 171, 178, 180.5, 195};

// Only dtData gets a population, because it cannot sample without one.
TProbDist Make(const TKindCase& c) {
  TProbDist dist;
  dist.SetDistType(c.kind);
  for (const auto& [slot, value] : c.params) dist.Params[slot] = value;
  if (c.kind == dtData) dist.Population = std::make_shared<const TPopulation>(ClassData);
  return dist;
}

// Edge cases sit beside ordinary ones: a die with a single face, shapes below 1, and t with 1 or
// 0.5 degrees of freedom, which has no mean.
const TKindCase Cases[] = {
    {"Poisson 2", dtPoisson, {{SlotPoissonLambda, 2}}},
    {"Poisson 0.05", dtPoisson, {{SlotPoissonLambda, 0.05}}},
    {"Poisson 900", dtPoisson, {{SlotPoissonLambda, 900}}},
    {"die", dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}}},
    {"die -3..-3", dtDiscreteUniform, {{SlotDieA, -3}, {SlotDieB, -3}}},
    {"gamma 2, 2", dtGamma, {{SlotGammaK, 2}, {SlotGammaTheta, 2}}},
    {"gamma 0.3, 5", dtGamma, {{SlotGammaK, 0.3}, {SlotGammaTheta, 5}}},
    {"gamma 1000, 0.01", dtGamma, {{SlotGammaK, 1000}, {SlotGammaTheta, 0.01}}},
    {"beta 0.5, 0.5", dtBeta, {{SlotAlpha, 0.5}, {SlotBeta, 0.5}}},
    {"beta 2, 7", dtBeta, {{SlotAlpha, 2}, {SlotBeta, 7}}},
    {"beta 0.05, 3", dtBeta, {{SlotAlpha, 0.05}, {SlotBeta, 3}}},
    {"t 3", dtStudentT, {{SlotNu, 3}}},
    {"t 1", dtStudentT, {{SlotNu, 1}}},
    {"t 0.5", dtStudentT, {{SlotNu, 0.5}}},
    {"t 40", dtStudentT, {{SlotNu, 40}}},
    {"Cauchy", dtCauchy, {{SlotX0, 2}, {SlotCauchyGamma, 0.5}}},
    {"mixture", dtNormalMixture, {{SlotMixW, 0.5}, {SlotMu1, -2}, {SlotSigma1Sq, 1}, {SlotMu2, 2}, {SlotSigma2Sq, 1}}},
    {"mixture 0.9", dtNormalMixture, {{SlotMixW, 0.9}, {SlotMu1, 0}, {SlotSigma1Sq, 4}, {SlotMu2, 10}, {SlotSigma2Sq, 0.25}}},
    {"data", dtData, {}},
};

// Both dist and seed are copies, so the caller's distribution stays unchanged and the advanced
// state is dropped; the same seed gives the same row again.
std::vector<double> Draw(TProbDist dist, uint32_t seed, int count) {
  std::vector<double> values(count);
  dist.SampleRowFrom(seed, values.data(), count);
  return values;
}

TEST(MoreKindsTest, TenThousandfoldSamplesFollowBoostsDistributionFunction) {
  // Kolmogorov's distance between the sample's and Boost's distribution
  // function, both taken below and at every value seen. By the
  // Dvoretzky-Kiefer-Wolfowitz inequality (Massart's constant), which holds
  // for discrete distributions too, P(D > eps) <= 2 exp(-2 n eps^2): with
  // eps below that is 1e-6, so a correct sampler fails once in a million runs.
  constexpr int N = 100000;
  // Solving 2 exp(-2 n eps^2) = 1e-6 for eps gives about 0.0085 at n = 100000.
  const double eps = std::sqrt(std::log(2e6) / (2.0 * N));
  for (const TKindCase& c : Cases) {
    SCOPED_TRACE(c.name);
    const TProbDist dist = Make(c);
    const TProbDistCdf cdf(dist);
    std::vector<double> values = Draw(dist, 20261215u, N);
    std::sort(values.begin(), values.end());
    double distance = 0.0;
    // Each pass handles one run of equal values: i counts the values below x, j those up to and
    // including x. Sorted draws 0, 0, 1 give i = 0, j = 2 for x = 0, then i = 2, j = 3 for x = 1.
    // Stepping one element at a time would measure false gaps inside a tie.
    for (size_t i = 0; i < values.size();) {
      size_t j = i;
      while (j < values.size() && values[j] == values[i]) ++j;
      const double x = values[i];
      distance = std::max(distance, std::fabs(double(i) / N - cdf.Below(x)));
      // Below is strict, so asking at the next double above x includes the probability of x
      // itself.
      distance = std::max(distance, std::fabs(double(j) / N - cdf.Below(std::nextafter(x, INFINITY))));
      i = j;
    }
    EXPECT_LT(distance, eps);
  }
}

TEST(MoreKindsTest, RowsEqualTheValuesOneByOneAndLeaveTheSameState) {
  for (const TKindCase& c : Cases) {
    SCOPED_TRACE(c.name);
    // The second seed has its top bit set, so the state is also tried in the upper half of its
    // range.
    for (uint32_t seed : {7u, 0xFEDCBA98u}) {
      TProbDist dist = Make(c);
      uint32_t state = seed;
      std::vector<double> expected(300);
      for (double& x : expected) x = dist.Sample(state);
      const uint32_t expectedState = state;
      // Both paths must start from the same state, or the comparison of rows and of end states
      // means nothing.
      state = seed;
      std::vector<double> row(300);
      dist.SampleRowFrom(state, row.data(), 300);
      EXPECT_EQ(row, expected);
      EXPECT_EQ(state, expectedState);
    }
  }
}

TEST(MoreKindsTest, RangesHoldAtLeast98PercentAndBoundEveryDraw) {
  for (const TKindCase& c : Cases) {
    SCOPED_TRACE(c.name);
    const TProbDist dist = Make(c);
    const TProbDistCdf cdf(dist);
    const double lower = dist.GetBound(true), upper = dist.GetBound(false);
    // This must hold even for the die -3..-3, whose draws are all one value: a range needs a
    // width.
    ASSERT_LT(lower, upper);
    EXPECT_GE(cdf.Probability(lower, upper), 0.98);
    const double largest = dist.LargestMagnitude();
    // The limit is LargestMagnitude, not the plotting range, which may leave out up to 2 % of the
    // draws. ASSERT ends the whole test at the first draw beyond it.
    for (double x : Draw(dist, 99u, 20000)) ASSERT_LE(std::fabs(x), largest) << x;
  }
}

TEST(MoreKindsTest, RangesArePinnedSoThatEveryPlatformPlotsAlike) {
  // Quantiles from Boost come through the C library and may differ in their
  // last bits; rounded outward to three digits they must not.
  const struct {
    TKindCase c;
    // Compared for exact equality, hence 17 digits: 0.56399999999999995 is the double for 0.564.
    // The Cauchy ends are not rounded; they are its 1 % and 99 % quantiles, -/+ tan(0.49 pi).
    double lower, upper;
  } cases[] = {
      {{"gamma", dtGamma, {{SlotGammaK, 2}, {SlotGammaTheta, 2}}}, 0, 13.300000000000001},
      {{"gamma 40", dtGamma, {{SlotGammaK, 40}, {SlotGammaTheta, 0.25}}}, 6.6900000000000004, 14.1},
      {{"beta", dtBeta, {{SlotAlpha, 0.5}, {SlotBeta, 0.5}}}, 0, 1},
      {{"beta 20, 30", dtBeta, {{SlotAlpha, 20}, {SlotBeta, 30}}}, 0.248, 0.56399999999999995},
      {{"t", dtStudentT, {{SlotNu, 3}}}, -4.5499999999999998, 4.5499999999999998},
      {{"Poisson", dtPoisson, {{SlotPoissonLambda, 2}}}, 0, 6.0099999999999998},
      {{"Poisson 100", dtPoisson, {{SlotPoissonLambda, 100}}}, 77, 124.01000000000001},
      {{"Cauchy", dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1}}}, -31.82051595377396, 31.82051595377396},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c.name);
    const TProbDist dist = Make(c.c);
    EXPECT_EQ(dist.GetBound(true), c.lower);
    EXPECT_EQ(dist.GetBound(false), c.upper);
  }
}

TEST(MoreKindsTest, MomentsAreTheDistributionsOrSaySoWhenThereAreNone) {
  // Variances divide by N, not N - 1: the data's squared deviations sum to 1368.1, over 10 values
  // 136.81. The mixture's mean is 0.25 * -2 + 0.75 * 2 = 1, its variance 0.25 * (1 + 9) + 0.75 *
  // (4 + 1) = 6.25.
  const struct {
    TKindCase c;
    double mean;      // NaN: none
    double variance;  // 1e300: infinite
  } cases[] = {
      {{"Poisson", dtPoisson, {{SlotPoissonLambda, 2.5}}}, 2.5, 2.5},
      {{"die", dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}}}, 3.5, 35.0 / 12},
      {{"gamma", dtGamma, {{SlotGammaK, 3}, {SlotGammaTheta, 2}}}, 6, 12},
      {{"beta", dtBeta, {{SlotAlpha, 2}, {SlotBeta, 3}}}, 0.4, 0.04},
      {{"t 5", dtStudentT, {{SlotNu, 5}}}, 0, 5.0 / 3},
      {{"t 2", dtStudentT, {{SlotNu, 2}}}, 0, 1e300},
      {{"t 1", dtStudentT, {{SlotNu, 1}}}, NAN, 1e300},
      {{"Cauchy", dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1}}}, NAN, 1e300},
      {{"mixture", dtNormalMixture, {{SlotMixW, 0.25}, {SlotMu1, -2}, {SlotSigma1Sq, 1}, {SlotMu2, 2}, {SlotSigma2Sq, 4}}}, 1, 6.25},
      {{"data", dtData, {}}, 170.2, 136.81},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c.name);
    const TProbDist dist = Make(c.c);
    EXPECT_EQ(dist.HasMean(), !std::isnan(c.mean));
    EXPECT_EQ(dist.HasFiniteVariance(), c.variance < 1e300);
    if (std::isnan(c.mean))
      EXPECT_TRUE(std::isnan(dist.Mean()));
    else
      EXPECT_NEAR(dist.Mean(), c.mean, 1e-12 * (1 + std::fabs(c.mean)));
    // The tolerance is relative, so for an infinite variance the method must return the finite
    // marker 1e300; a real infinity would fail.
    EXPECT_NEAR(dist.Variance(), c.variance, 1e-12 * c.variance);
  }
}

TEST(MoreKindsTest, DrawsFollowTheDocumentedFormulas) {
  // A die is a + floor(U (b - a + 1)); a mixture picks its hump with U < w
  // before the hump's polar draws; From Data picks value floor(U N).
  uint32_t state = 12345u;
  const auto next = [&] {
    // Unsigned overflow supplies the modulus 2^32. From 12345 the first state is 1655067934, so U
    // is about 0.385 and the die below gives -2 + floor(2.31) = 0.
    state = state * 134775813u + 1u;
    return state / 4294967296.0;
  };
  TProbDist die = Make({"die", dtDiscreteUniform, {{SlotDieA, -2}, {SlotDieB, 3}}});
  TProbDist data = Make({"data", dtData, {}});
  // Starts equal to state and must stay in step with it: die and data take turns on one stream, so
  // a draw using more or less than one step would upset the comparisons after it.
  uint32_t stream = 12345u;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(die.Sample(stream), -2 + std::floor(next() * 6));
    // U stays below 1, so the index never passes the last value.
    EXPECT_EQ(data.Sample(stream), ClassData[size_t(std::floor(next() * double(ClassData.size())))]);
  }
  // w = 1 always takes the first hump, w = 0 the second.
  for (double w : {0.0, 1.0}) {
    TProbDist mix = Make({"mix", dtNormalMixture, {{SlotMixW, w}, {SlotMu1, -1000}, {SlotSigma1Sq, 1}, {SlotMu2, 1000}, {SlotSigma2Sq, 1}}});
    // The humps lie 1000 standard deviations either side of 0, so the sign tells which one was
    // picked.
    for (double x : Draw(mix, 5u, 1000)) EXPECT_EQ(x > 0, w == 0.0);
  }
}

// Sampling and ranges throw, while HasMean answers false, so callers can ask it before a
// population is set.
TEST(MoreKindsTest, FromDataWithoutAPopulationCannotSample) {
  TProbDist dist;
  dist.SetDistType(dtData);
  uint32_t state = 1;
  EXPECT_THROW(dist.Sample(state), EArithError);
  EXPECT_THROW(dist.GetBound(true), EArithError);
  EXPECT_FALSE(dist.HasMean());
}

}  // namespace
