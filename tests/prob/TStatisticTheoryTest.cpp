#include "prob/TStatisticTheory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "prob/TPopulation.h"
#include "prob/kinds/NormalMixture.h"
#include "tests/MakeDist.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Pi = std::numbers::pi;

const TProbDist Normal = MakeDist(dtNormal, {{SlotMu, 2}, {SlotSigmaSq, 9}});
const TProbDist Unit = MakeDist(dtUniform, {{SlotA, 0}, {SlotB, 1}});
const TProbDist Exponential = MakeDist(dtExponential, {{SlotLambda, 2}});
const TProbDist Cauchy = MakeDist(dtCauchy, {{SlotX0, 1}, {SlotCauchyGamma, 2}});
const TProbDist Bernoulli = MakeDist(dtBernoulli, {{SlotP, 0.3}});
const TProbDist Die = MakeDist(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}});

double Phi(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// The incomplete beta I_x(a, a) for whole a by its binomial sum: the median
// of 2a - 1 uniforms is below x when at least a of them are.
double MedianOfUniformsBelow(int a, double x) {
  const int n = 2 * a - 1;
  double sum = 0.0;
  for (int j = a; j <= n; ++j) {
    const double lnChoose = std::lgamma(n + 1.0) - std::lgamma(j + 1.0) - std::lgamma(n - j + 1.0);
    sum += std::exp(lnChoose + j * std::log(x) + (n - j) * std::log1p(-x));
  }
  return sum;
}

struct TMomentCase {
  const char* Name;
  TProbDist Dist;
  TStatistic Statistic;
  int M;
  bool Exact;
  double Mean, Sd, Skewness;  // NaN: not compared
};

// Moments worked out by hand from the textbook laws.
TEST(StatisticTheoryTest, MomentsMatchTheTextbookLaws) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double C4Of10 = 0.9726592741215884;  // c4 for m = 10
  const auto maxOfUniforms = [](int m) {
    return std::sqrt(m / ((m + 1.0) * (m + 1.0) * (m + 2.0)));
  };
  const TMomentCase cases[] = {
      // The greatest of m uniforms has the law Beta(m, 1): mean m / (m + 1).
      {"max of 1 uniform", Unit, TStatistic::Max, 1, true, 0.5, maxOfUniforms(1), 0.0},
      {"max of 5 uniforms", Unit, TStatistic::Max, 5, true, 5.0 / 6, maxOfUniforms(5), -std::sqrt(7.0 / 5)},
      {"max of 1000 uniforms", Unit, TStatistic::Max, 1000, true, 1000.0 / 1001, maxOfUniforms(1000), nan},
      // The least of m exponentials(lambda) is exponential(m lambda).
      {"min of 7 exponentials", Exponential, TStatistic::Min, 7, true, 1 / 14.0, 1 / 14.0, 2.0},
      {"min of 1000 exponentials", Exponential, TStatistic::Min, 1000, true, 1 / 2000.0, 1 / 2000.0, 2.0},
      // The median of 2k + 1 uniforms is Beta(k + 1, k + 1).
      {"median of 5 uniforms", Unit, TStatistic::Median, 5, true, 0.5, std::sqrt(1.0 / (4 * 7)), 0.0},
      {"median of 1001 uniforms", Unit, TStatistic::Median, 1001, true, 0.5, std::sqrt(1.0 / (4 * 1003)), 0.0},
      // Exponential spacings are independent (Renyi): with lambda = 2 the
      // median of 4 is (E1/4 + E2/3 + E3/4) / 2 and the range of 3 is
      // (E2/2 + E3) / 2, E standard exponentials.
      {"median of 4 exponentials", Exponential, TStatistic::Median, 4, true, 5.0 / 12, std::sqrt(17.0 / 72) / 2,
       2 * (1.0 / 64 + 1.0 / 27 + 1.0 / 64) / std::pow(17.0 / 72, 1.5)},
      {"range of 3 exponentials", Exponential, TStatistic::Range, 3, true, 0.75, std::sqrt(1.25) / 2,
       2 * (1.0 / 8 + 1) / std::pow(1.25, 1.5)},
      // The middle two of 4 uniforms: Var(U(2)) = Var(U(3)) = 1/25,
      // Cov = 2 * 2 / (25 * 6); the median's variance 1/30.
      {"median of 4 uniforms", Unit, TStatistic::Median, 4, true, 0.5, std::sqrt(1.0 / 30), 0.0},
      // The mean of two normals: the median of 2 is their mean.
      {"median of 2 normals", Normal, TStatistic::Median, 2, true, 2.0, 3 / std::sqrt(2.0), 0.0},
      // |X1 - X2| of two normals is half-normal with scale sigma sqrt(2).
      {"range of 2 normals", Normal, TStatistic::Range, 2, true, 2 * 3 / std::sqrt(Pi), 3 * std::sqrt(2 - 4 / Pi),
       std::sqrt(2.0) * (4 - Pi) / std::pow(Pi - 2, 1.5)},
      // The range of m uniforms is Beta(m - 1, 2): mean (m - 1) / (m + 1).
      {"range of 10 uniforms", Unit, TStatistic::Range, 10, true, 9.0 / 11,
       std::sqrt(9.0 * 2 / (11.0 * 11 * 12)), nan},
      // sigma^2 chi^2(m - 1) / (m - 1): mean sigma^2, sd sigma^2 sqrt(2 / (m - 1)).
      {"variance of 10 normals", Normal, TStatistic::Variance, 10, true, 9.0, 9 * std::sqrt(2.0 / 9),
       std::sqrt(8.0 / 9)},
      // E[S] = sigma c4, c4 = sqrt(2 / (m - 1)) Gamma(m / 2) / Gamma((m - 1) / 2).
      {"sd of 2 normals", Normal, TStatistic::Sd, 2, true, 3 * std::sqrt(2 / Pi), 3 * std::sqrt(1 - 2 / Pi), nan},
      {"sd of 10 normals", Normal, TStatistic::Sd, 10, true, 3 * C4Of10, 3 * std::sqrt(1 - C4Of10 * C4Of10), nan},
      // s^2 is unbiased for any population; Var(s^2) = (mu4 - sigma^4 (m-3)/(m-1)) / m,
      // mu4 = 9 / lambda^4 for the exponential.
      {"variance of 10 exponentials", Exponential, TStatistic::Variance, 10, false, 0.25,
       std::sqrt((9 - 7.0 / 9) / 10) / 4, 0.0},
      // The mean and sum: the normal of the central limit theorem, with the
      // skewness 2 / sqrt(m) of the exponential's mean.
      {"mean of 4 normals", Normal, TStatistic::Mean, 4, true, 2.0, 1.5, 0.0},
      {"mean of 4 exponentials", Exponential, TStatistic::Mean, 4, false, 0.5, 0.25, 1.0},
      {"sum of 4 exponentials", Exponential, TStatistic::Sum, 4, false, 2.0, 1.0, 1.0},
      {"z of 4 exponentials", Exponential, TStatistic::Z, 4, false, 0.0, 1.0, 1.0},
      {"t of 10 normals", Normal, TStatistic::T, 10, true, 0.0, std::sqrt(9.0 / 7), 0.0},
      {"t of 3 normals", Normal, TStatistic::T, 3, true, 0.0, nan, nan},
      // Discrete populations: sums over their values.
      {"max of 2 dice", Die, TStatistic::Max, 2, true, 161.0 / 36, std::sqrt(791.0 / 36 - 161.0 * 161 / 1296), nan},
      {"median of 2 Bernoulli", Bernoulli, TStatistic::Median, 2, true, 0.3, std::sqrt(0.21 / 2), nan},
      {"range of 3 Bernoulli", Bernoulli, TStatistic::Range, 3, true, 1 - 0.027 - 0.343,
       std::sqrt(0.63 * 0.37), nan},
      // Heavy tails: the Cauchy's mean is its own law; the median of 5 has a
      // mean and a variance but no skewness, the maximum not even a mean.
      {"mean of 10 Cauchy", Cauchy, TStatistic::Mean, 10, true, nan, nan, nan},
      {"median of 5 Cauchy", Cauchy, TStatistic::Median, 5, true, 1.0, nan, nan},
      {"max of 5 Cauchy", Cauchy, TStatistic::Max, 5, true, nan, nan, nan},
  };
  for (const TMomentCase& c : cases) {
    const TStatisticTheory theory(c.Dist, c.Statistic, c.M);
    EXPECT_TRUE(theory.Known()) << c.Name;
    EXPECT_EQ(theory.Exact(), c.Exact) << c.Name;
    const std::pair<double, double> moments[] = {
        {theory.Mean(), c.Mean}, {theory.Sd(), c.Sd}, {theory.Skewness(), c.Skewness}};
    const char* names[] = {"mean", "sd", "skewness"};
    for (int i = 0; i < 3; ++i) {
      const auto [actual, expected] = moments[i];
      if (std::isnan(expected)) continue;
      EXPECT_NEAR(actual, expected, 1e-7 * std::max(1.0, std::fabs(expected))) << c.Name << " " << names[i];
    }
  }
  // The normal is the exact law only of a normal population's mean, sum and
  // z; the dice's sum and the Cauchy's mean have exact laws of their own.
  EXPECT_TRUE(TStatisticTheory(Normal, TStatistic::Mean, 4).NormalExact());
  EXPECT_TRUE(TStatisticTheory(Normal, TStatistic::Z, 4).NormalExact());
  EXPECT_FALSE(TStatisticTheory(Normal, TStatistic::T, 10).NormalExact());
  EXPECT_FALSE(TStatisticTheory(Exponential, TStatistic::Mean, 4).NormalExact());
  EXPECT_FALSE(TStatisticTheory(Die, TStatistic::Sum, 2).NormalExact());
  EXPECT_FALSE(TStatisticTheory(Cauchy, TStatistic::Mean, 10).NormalExact());
  // Where a moment does not exist it is NaN.
  EXPECT_TRUE(std::isnan(TStatisticTheory(Cauchy, TStatistic::Mean, 10).Mean()));
  EXPECT_TRUE(std::isnan(TStatisticTheory(Cauchy, TStatistic::Max, 5).Mean()));
  EXPECT_TRUE(std::isnan(TStatisticTheory(Cauchy, TStatistic::Median, 5).Skewness()));
  EXPECT_FALSE(std::isnan(TStatisticTheory(Cauchy, TStatistic::Median, 5).Sd()));
  EXPECT_TRUE(std::isnan(TStatisticTheory(Normal, TStatistic::T, 3).Sd()));
}

struct TCdfCase {
  const char* Name;
  TProbDist Dist;
  TStatistic Statistic;
  int M;
  double X, Below;  // P(statistic < X)
};

// Values of the CDFs from their closed forms.
TEST(StatisticTheoryTest, DistributionFunctionsMatchClosedForms) {
  const TCdfCase cases[] = {
      {"max of 3 uniforms", Unit, TStatistic::Max, 3, 0.7, 0.343},
      {"max of 1000 uniforms", Unit, TStatistic::Max, 1000, 0.999, std::pow(0.999, 1000)},
      {"min of 7 exponentials", Exponential, TStatistic::Min, 7, 0.05, 1 - std::exp(-14 * 0.05)},
      {"median of 5 uniforms", Unit, TStatistic::Median, 5, 0.3, MedianOfUniformsBelow(3, 0.3)},
      {"median of 101 uniforms", Unit, TStatistic::Median, 101, 0.47, MedianOfUniformsBelow(51, 0.47)},
      {"median of 2 normals", Normal, TStatistic::Median, 2, 3.0, Phi(1 / (3 / std::sqrt(2.0)))},
      {"range of 2 normals", Normal, TStatistic::Range, 2, 4.0, 2 * Phi(4 / (3 * std::sqrt(2.0))) - 1},
      {"range of 4 uniforms", Unit, TStatistic::Range, 4, 0.5, 4 * std::pow(0.5, 3) - 3 * std::pow(0.5, 4)},
      // Chi-square with 9 degrees: P(chi2 < 9 * 4 / 9 = 4) = 0.08858...
      {"variance of 10 normals", Normal, TStatistic::Variance, 10, 4.0, 0.088587473644786},
      {"sd of 10 normals", Normal, TStatistic::Sd, 10, 2.0, 0.088587473644786},
      // Student t quantiles from the tables.
      {"t(9) 97.5 %", Normal, TStatistic::T, 10, 2.262157162740992, 0.975},
      {"t(4) 95 %", Normal, TStatistic::T, 5, 2.131846786326649, 0.95},
      {"t(1) 97.5 %", Normal, TStatistic::T, 2, 12.70620473617471, 0.975},
      {"z 97.5 %", Exponential, TStatistic::Z, 30, 1.959963984540054, 0.975},
      {"mean of 4 normals", Normal, TStatistic::Mean, 4, 3.5, Phi(1.0)},
      {"sum of 4 normals", Normal, TStatistic::Sum, 4, 11.0, Phi(0.5)},
      {"mean of 10 Cauchy", Cauchy, TStatistic::Mean, 10, 3.0, 0.75},
      {"sum of 10 Cauchy", Cauchy, TStatistic::Sum, 10, 30.0, 0.75},
      // Discrete: steps, with the even median on half values.
      {"max of 2 dice below 4", Die, TStatistic::Max, 2, 4.0, 9.0 / 36},
      {"max of 2 dice at 4", Die, TStatistic::Max, 2, 4.5, 16.0 / 36},
      {"median of 2 Bernoulli below 1/2", Bernoulli, TStatistic::Median, 2, 0.5, 0.49},
      {"median of 2 Bernoulli at 1/2", Bernoulli, TStatistic::Median, 2, 0.75, 0.49 + 0.42},
      {"median of 4 Bernoulli at 1/2", Bernoulli, TStatistic::Median, 4, 0.75, 0.2401 + 0.4116 + 0.2646},
      {"range of 2 dice 0", Die, TStatistic::Range, 2, 0.5, 1.0 / 6},
      {"range of 2 dice up to 1", Die, TStatistic::Range, 2, 1.5, 16.0 / 36},
  };
  for (const TCdfCase& c : cases)
    EXPECT_NEAR(TStatisticTheory(c.Dist, c.Statistic, c.M).Below(c.X), c.Below, 1e-9) << c.Name;
}

// The statistic of one row, computed here.
double StatisticOf(TStatistic s, std::vector<double> row) {
  std::sort(row.begin(), row.end());
  const size_t m = row.size();
  switch (s) {
    case TStatistic::Median:
      return m % 2 == 1 ? row[m / 2] : (row[m / 2 - 1] + row[m / 2]) / 2;
    case TStatistic::Range:
      return row.back() - row.front();
    case TStatistic::Sum:
    case TStatistic::Mean: {
      double sum = 0.0;
      for (double v : row) sum += v;
      return s == TStatistic::Sum ? sum : sum / static_cast<double>(m);
    }
    default:
      return row.front();
  }
}

// Kolmogorov's distance between 10^5 simulated statistics and the exact
// theory, at the edges of 200 bins and at every simulated value: by the
// Dvoretzky-Kiefer-Wolfowitz inequality it exceeds eps with probability at
// most 2 exp(-2 n eps^2), which eps makes one in 10^6 for the whole table.
TEST(StatisticTheoryTest, SimulatedStatisticsFollowTheExactTheory) {
  const struct {
    const char* Name;
    TProbDist Dist;
    TStatistic Statistic;
    int M;
  } cases[] = {
      {"median of 5 gamma", MakeDist(dtGamma, {{SlotGammaK, 0.5}, {SlotGammaTheta, 2}}), TStatistic::Median, 5},
      {"median of 4 exponentials", Exponential, TStatistic::Median, 4},
      {"range of 6 normal mixture",
       MakeDist(dtNormalMixture, {{SlotMixW, 0.3}, {SlotMu1, -1}, {SlotSigma1Sq, 1}, {SlotMu2, 3}, {SlotSigma2Sq, 2}}),
       TStatistic::Range, 6},
      {"median of 4 Poisson", MakeDist(dtPoisson, {{SlotPoissonLambda, 3}}), TStatistic::Median, 4},
      {"mean of 5 Cauchy", Cauchy, TStatistic::Mean, 5},
      {"sum of 20 Cauchy", Cauchy, TStatistic::Sum, 20},
      {"mean of 3 dice", Die, TStatistic::Mean, 3},
      {"sum of 7 geometric", MakeDist(dtGeometric, {{SlotP, 0.3}}), TStatistic::Sum, 7},
  };
  constexpr int Samples = 100000, Edges = 200;
  const double eps = std::sqrt(std::log(2e6 * std::size(cases)) / (2.0 * Samples));
  for (const auto& c : cases) {
    TProbDist dist = c.Dist;
    const TStatisticTheory theory(dist, c.Statistic, c.M);
    ASSERT_TRUE(theory.Exact()) << c.Name;
    uint32_t state = 4242u;
    std::vector<double> statistics(Samples), row(c.M);
    for (double& value : statistics) {
      dist.SampleRowFrom(state, row.data(), c.M);
      value = StatisticOf(c.Statistic, row);
    }
    std::sort(statistics.begin(), statistics.end());
    // The empirical P(T < x) against Below(x) where the theory is evaluated.
    const auto distance = [&](double x) {
      const double empirical =
          double(std::lower_bound(statistics.begin(), statistics.end(), x) - statistics.begin()) / Samples;
      return std::fabs(empirical - theory.Below(x));
    };
    const TStatisticRange range = theory.PlotRange();
    double worst = 0.0;
    for (int i = 0; i <= Edges; ++i)
      worst = std::max(worst, distance(range.Lower + (range.Upper - range.Lower) * i / Edges));
    for (int i = 0; i < Samples; i += Samples / 100) worst = std::max(worst, distance(statistics[i]));
    EXPECT_LT(worst, eps) << c.Name;
  }
}

// The mean and sum of whole numbers on few values have their exact law, the
// masses of the m-fold convolution, against the closed forms: two dice's
// triangle 1/36 ... 6/36 ... 1/36, the binomial from Bernoulli values, the
// Poisson from Poisson ones, the negative binomial from geometric ones.
TEST(StatisticTheoryTest, MeanAndSumOfFewWholeNumbersHaveTheirExactLaw) {
  const auto choose = [](int n, int k) {
    return std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0));
  };
  const struct {
    const char* Name;
    TProbDist Dist;
    int M;
    std::function<double(int)> Mass;  // P(sum = s)
    int Least, Greatest;               // the sums compared
  } cases[] = {
      {"two dice", Die, 2, [](int s) { return (6 - std::abs(s - 7)) / 36.0; }, 2, 12},
      {"ten Bernoulli(0.3)", Bernoulli, 10,
       [&](int s) { return choose(10, s) * std::pow(0.3, s) * std::pow(0.7, 10 - s); }, 0, 10},
      {"four Poisson(3)", MakeDist(dtPoisson, {{SlotPoissonLambda, 3}}), 4,
       [](int s) { return std::exp(-12.0 + s * std::log(12.0) - std::lgamma(s + 1.0)); }, 0, 40},
      {"five geometric(0.4)", MakeDist(dtGeometric, {{SlotP, 0.4}}), 5,
       [&](int s) { return choose(s + 4, 4) * std::pow(0.4, 5) * std::pow(0.6, s); }, 0, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TStatisticTheory sum(c.Dist, TStatistic::Sum, c.M);
    const TStatisticTheory mean(c.Dist, TStatistic::Mean, c.M);
    for (const TStatisticTheory* theory : {&sum, &mean}) {
      EXPECT_TRUE(theory->OnLattice());
      EXPECT_TRUE(theory->Exact());
    }
    double total = 0.0;
    for (int s = c.Least; s <= c.Greatest; ++s) {
      const double mass = c.Mass(s);
      total += mass;
      EXPECT_NEAR(sum.Below(s + 0.5) - sum.Below(s - 0.5), mass, 1e-14 + 1e-12 * mass) << s;
      EXPECT_NEAR(mean.Below((s + 0.5) / c.M) - mean.Below((s - 0.5) / c.M), mass, 1e-14 + 1e-12 * mass) << s;
      // The sum's own value is not below it.
      EXPECT_NEAR(sum.Below(s), sum.Below(s - 0.5), 1e-15);
    }
    EXPECT_NEAR(sum.Below(c.Least - 0.5), 0.0, 1e-15);
    EXPECT_NEAR(sum.Below(c.Greatest + 0.5), total, 1e-12);
    // The moments stay the exact ones the normal had.
    EXPECT_NEAR(sum.Mean(), c.M * c.Dist.Mean(), 1e-9);
    EXPECT_NEAR(mean.Sd(), std::sqrt(c.Dist.Variance() / c.M), 1e-9);
  }
  // Beyond TLatticeSum::MaxValues sums the normal stays, an approximation:
  // 1000 dice take 5001 sums.
  for (const TStatistic statistic : {TStatistic::Sum, TStatistic::Mean}) {
    const TStatisticTheory many(Die, statistic, 1000);
    EXPECT_FALSE(many.OnLattice());
    EXPECT_FALSE(many.Exact());
    EXPECT_TRUE(many.Known());
  }
  EXPECT_TRUE(TStatisticTheory(Die, TStatistic::Sum, 800).OnLattice());  // 4001 sums
  // Continuous kinds and the order statistics are not on a lattice.
  EXPECT_FALSE(TStatisticTheory(Exponential, TStatistic::Sum, 2).OnLattice());
  EXPECT_FALSE(TStatisticTheory(Die, TStatistic::Median, 3).OnLattice());
}

TEST(StatisticTheoryTest, BinProbabilitiesSplitAllTheMass) {
  const double edges[] = {-1.0, 0.0, 0.5, 1.0, 2.0};
  for (const TStatisticTheory& theory :
       {TStatisticTheory(Normal, TStatistic::Median, 4), TStatisticTheory(Bernoulli, TStatistic::Median, 2),
        TStatisticTheory(Die, TStatistic::Range, 3)}) {
    const TBinProbs probs = theory.BinProbabilities(edges);
    ASSERT_EQ(probs.size(), std::size(edges) + 1);
    double total = 0.0;
    for (size_t i = 0; i < probs.size(); ++i) {
      EXPECT_GE(probs[i], 0.0);
      total += probs[i];
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
    EXPECT_NEAR(probs[0], theory.Below(-1.0), 1e-15);
    EXPECT_NEAR(probs[2], theory.Below(0.5) - theory.Below(0.0), 1e-15);
  }
  // The median of 2 Bernoulli: 0.49 at 0 (bin [0, 0.5)), 0.42 at 1/2, 0.09 at 1.
  const TBinProbs bernoulli = TStatisticTheory(Bernoulli, TStatistic::Median, 2).BinProbabilities(edges);
  EXPECT_NEAR(bernoulli[2], 0.49, 1e-12);
  EXPECT_NEAR(bernoulli[3], 0.42, 1e-12);
  EXPECT_NEAR(bernoulli[4], 0.09, 1e-12);
  EXPECT_TRUE(TStatisticTheory(Normal, TStatistic::Mean, 3).BinProbabilities({}).empty());
}

// Theory has no law for these: Below is 0 and the bins are empty, as for
// parameters no kind can sample.
TEST(StatisticTheoryTest, UnknownLawsGiveNoProbability) {
  const double edges[] = {-1.0, 0.0, 1.0};
  const struct {
    const char* Name;
    TProbDist Dist;
    TStatistic Statistic;
    int M;
  } cases[] = {
      {"z of Cauchy", Cauchy, TStatistic::Z, 10},
      {"t of Cauchy", Cauchy, TStatistic::T, 10},
      {"mean of t(1.5)", MakeDist(dtStudentT, {{SlotNu, 1.5}}), TStatistic::Mean, 10},
      {"variance of t(3): no fourth moment", MakeDist(dtStudentT, {{SlotNu, 3}}), TStatistic::Variance, 10},
      {"sd of one value", Normal, TStatistic::Sd, 1},
      {"t of one value", Normal, TStatistic::T, 1},
      {"z without spread", MakeDist(dtBernoulli, {{SlotP, 0}}), TStatistic::Z, 10},
      {"bad parameters", MakeDist(dtNormal, {{SlotMu, 0}, {SlotSigmaSq, -1}}), TStatistic::Median, 3},
      {"data without population", MakeDist(dtData, {}), TStatistic::Max, 3},
  };
  for (const auto& c : cases) {
    const TStatisticTheory theory(c.Dist, c.Statistic, c.M);
    EXPECT_FALSE(theory.Known()) << c.Name;
    EXPECT_FALSE(theory.Exact()) << c.Name;
    EXPECT_EQ(theory.Below(Inf), 0.0) << c.Name;
    for (double p : theory.BinProbabilities(edges)) EXPECT_EQ(p, 0.0) << c.Name;
  }
}

// The sd of 10 exponentials once showed sigma as theory's mean, though E[s]
// is 0.924 sigma, and the variance of t(3.5) no mean at all, though E[s^2] =
// sigma^2 = 7/3 for every population with a finite sigma.
TEST(StatisticTheoryTest, MomentsAreExactOnlyWhereTheyAreTheStatisticsOwn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const TProbDist unitExponential = MakeDist(dtExponential, {{SlotLambda, 1}});
  const struct {
    const char* Name;
    TProbDist Dist;
    TStatistic Statistic;
    int M;
    bool MeanExact, SdExact, SkewnessExact;
    double Mean, Sd;  // NaN: not checked
  } cases[] = {
      {"mean of exponentials", Exponential, TStatistic::Mean, 10, true, true, true, 0.5, 0.5 / std::sqrt(10.0)},
      {"sum of a die", Die, TStatistic::Sum, 2, true, true, true, 7.0, std::sqrt(35.0 / 6.0)},
      {"z of exponentials", Exponential, TStatistic::Z, 10, true, true, true, 0.0, 1.0},
      {"t of exponentials", Exponential, TStatistic::T, 10, false, false, false, nan, nan},
      {"variance of exponentials", unitExponential, TStatistic::Variance, 10, true, true, false, 1.0,
       std::sqrt((9.0 - 7.0 / 9.0) / 10.0)},
      {"variance of t(3.5): no fourth moment", MakeDist(dtStudentT, {{SlotNu, 3.5}}), TStatistic::Variance, 10, true,
       false, false, 3.5 / 1.5, nan},
      {"sd of exponentials", unitExponential, TStatistic::Sd, 10, false, false, false, nan, nan},
      // c4(10) sigma.
      {"sd of normals", Normal, TStatistic::Sd, 10, true, true, true, 3.0 * 0.9726592741215884, nan},
      {"median of exponentials", Exponential, TStatistic::Median, 5, true, true, true, nan, nan},
      {"t of normals", Normal, TStatistic::T, 10, true, true, true, 0.0, std::sqrt(9.0 / 7.0)},
      // No law: sigma is infinite.
      {"mean of t(1.5)", MakeDist(dtStudentT, {{SlotNu, 1.5}}), TStatistic::Mean, 10, false, false, false, nan, nan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TStatisticTheory theory(c.Dist, c.Statistic, c.M);
    EXPECT_EQ(theory.MeanExact(), c.MeanExact);
    EXPECT_EQ(theory.SdExact(), c.SdExact);
    EXPECT_EQ(theory.SkewnessExact(), c.SkewnessExact);
    if (!std::isnan(c.Mean)) {
      EXPECT_NEAR(theory.Mean(), c.Mean, 1e-12);
    }
    if (!std::isnan(c.Sd)) {
      EXPECT_NEAR(theory.Sd(), c.Sd, 1e-12);
    }
  }
  // Without a fourth moment the variance has its mean but still no law.
  const TStatisticTheory variance(MakeDist(dtStudentT, {{SlotNu, 3.5}}), TStatistic::Variance, 10);
  EXPECT_FALSE(variance.Known());
  EXPECT_TRUE(std::isnan(variance.Sd()));
}

TEST(StatisticTheoryTest, PlotRangeSpansThreeSdsWithinWhatTheStatisticCanTake) {
  const auto range = [](const TProbDist& dist, TStatistic s, int m) {
    return TStatisticTheory(dist, s, m).PlotRange();
  };
  // Mean +- 3 sd.
  const TStatisticRange median = range(Normal, TStatistic::Median, 2);
  EXPECT_NEAR(median.Lower, 2 - 9 / std::sqrt(2.0), 1e-7);
  EXPECT_NEAR(median.Upper, 2 + 9 / std::sqrt(2.0), 1e-7);
  // A variance is never negative, nor an exponential's minimum.
  EXPECT_EQ(range(Normal, TStatistic::Variance, 2).Lower, 0.0);
  EXPECT_EQ(range(Exponential, TStatistic::Min, 3).Lower, 0.0);
  EXPECT_NEAR(range(Exponential, TStatistic::Min, 3).Upper, 4 / 6.0, 1e-9);
  // Nor beyond the greatest value: the maximum of ten uniforms ends at 1, the
  // range of ten dice half a step past 5.
  EXPECT_EQ(range(Unit, TStatistic::Max, 10).Upper, 1.0);
  EXPECT_EQ(range(Die, TStatistic::Range, 10).Upper, 5.5);
  // The maximum of 1000 dice is 6 almost surely: one step around it.
  const TStatisticRange dice = range(Die, TStatistic::Max, 1000);
  EXPECT_EQ(dice.Lower, 5.5);
  EXPECT_EQ(dice.Upper, 6.5);
  // Without a finite sd: the 1st and 99th percentiles.
  const TStatisticTheory cauchyMax(Cauchy, TStatistic::Max, 5);
  const TStatisticRange heavy = cauchyMax.PlotRange();
  EXPECT_NEAR(cauchyMax.Below(heavy.Lower), 0.01, 1e-6);
  EXPECT_NEAR(cauchyMax.Below(heavy.Upper), 0.99, 1e-6);
  // Nothing known: the population's own range, or +-3 for z and t.
  const TStatisticRange z = range(Cauchy, TStatistic::Z, 5);
  EXPECT_EQ(z.Lower, -3.0);
  EXPECT_EQ(z.Upper, 3.0);
  EXPECT_EQ(range(Cauchy, TStatistic::Range, 1).Lower, 0.0);
}

TEST(StatisticTheoryTest, DataPopulationIsItsOwnDiscreteLaw) {
  TProbDist data = MakeDist(dtData, {});
  data.Population = std::make_shared<const TPopulation>(std::vector<double>{1.0, 2.0, 2.0, 5.0});
  // Values 1, 2, 5 with masses 1/4, 1/2, 1/4.
  const TStatisticTheory max(data, TStatistic::Max, 2);
  EXPECT_TRUE(max.Exact());
  EXPECT_NEAR(max.Below(2.5), 0.75 * 0.75, 1e-12);
  EXPECT_NEAR(max.Mean(), 1 * 0.0625 + 2 * 0.5 + 5 * 0.4375, 1e-12);
  const TStatisticTheory median(data, TStatistic::Median, 2);
  // (1 + 5) / 2 = 3 with probability 2 / 16; below 3: both in {1, 2}.
  EXPECT_NEAR(median.Below(3.0), 0.75 * 0.75, 1e-12);
  EXPECT_NEAR(median.Below(3.25), 0.75 * 0.75 + 2.0 / 16, 1e-12);
}

// A Cauchy far from 0 or on a tiny scale: the median's law is the standard
// one moved and stretched, as quickly found as at the start values (these
// took from 14 s to over 11 minutes when the quantiles kept too few bits of
// the spread for the integrals to converge).
TEST(StatisticTheoryTest, FarOrNarrowCauchyMedianIsTheStandardOneMoved) {
  const struct {
    double X0, Gamma;
    int M;
  } cases[] = {{1e5, 1, 4}, {1e9, 1, 2}, {0, 1e-300, 2}, {-1e9, 1e-3, 10}, {1e300, 1, 2}, {1e300, 1e290, 4}};
  for (const auto& c : cases) {
    const std::string name = "x0 " + std::to_string(c.X0) + " gamma " + std::to_string(c.Gamma) + " m " +
                             std::to_string(c.M);
    const TStatisticTheory standard(MakeDist(dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1}}), TStatistic::Median, c.M);
    const TStatisticTheory theory(MakeDist(dtCauchy, {{SlotX0, c.X0}, {SlotCauchyGamma, c.Gamma}}), TStatistic::Median,
                                  c.M);
    ASSERT_TRUE(theory.Known()) << name;
    EXPECT_TRUE(theory.Exact()) << name;
    EXPECT_NEAR(theory.Below(c.X0), 0.5, 1e-9) << name;
    for (double z : {-10.0, -1.0, 0.5, 3.0}) {
      const double x = c.X0 + c.Gamma * z;
      if ((x - c.X0) / c.Gamma != z) continue;  // the centre swallows the step
      EXPECT_NEAR(theory.Below(x), standard.Below(z), 1e-9) << name << " z " << z;
    }
    // Moments that exist move with the law.
    if (std::isfinite(standard.Mean())) {
      EXPECT_NEAR(theory.Mean(), c.X0 + c.Gamma * standard.Mean(), 1e-9 * c.Gamma + 1e-15 * std::fabs(c.X0)) << name;
    }
    if (std::isfinite(standard.Sd())) {
      EXPECT_NEAR(theory.Sd(), c.Gamma * standard.Sd(), 1e-9 * c.Gamma + 1e-15 * std::fabs(c.X0)) << name;
    }
    const TStatisticRange range = theory.PlotRange(), unit = standard.PlotRange();
    EXPECT_LE(range.Lower, c.X0 + c.Gamma * unit.Lower * (1 - 1e-6)) << name;
    EXPECT_GE(range.Upper, c.X0 + c.Gamma * unit.Upper * (1 - 1e-6)) << name;
    EXPECT_LT(range.Lower, range.Upper) << name;
    // The picture's bins over that range sum to 1.
    std::vector<double> edges;
    for (int i = 0; i <= 40; ++i) edges.push_back(range.Lower + (range.Upper - range.Lower) * (i / 40.0));
    double total = 0.0;
    for (double p : theory.BinProbabilities(edges)) total += p;
    EXPECT_NEAR(total, 1.0, 1e-12) << name;
  }
}

// A normal mixture whose second hump is vast: its quantiles strayed into a
// search that never moved from 0, and the median of 10 ran for over half an
// hour. The law now ends within its work (known or not), with a range.
TEST(StatisticTheoryTest, VastMixtureHumpEndsWithARange) {
  for (const TStatistic statistic : {TStatistic::Median, TStatistic::Min, TStatistic::Range}) {
    const TProbDist vast =
        MakeDist(dtNormalMixture, {{SlotMixW, 0.5}, {SlotMu1, -2}, {SlotSigma1Sq, 1}, {SlotMu2, 2}, {SlotSigma2Sq, 1e308}});
    const TStatisticTheory theory(vast, statistic, 10);
    const TStatisticRange range = theory.PlotRange();
    EXPECT_TRUE(std::isfinite(range.Lower) && std::isfinite(range.Upper)) << StatisticRow(statistic).Key;
    EXPECT_LT(range.Lower, range.Upper) << StatisticRow(statistic).Key;
  }
  // The bound on the quantile's search leaves the start mixture's laws known.
  const TProbDist start =
      MakeDist(dtNormalMixture, {{SlotMixW, 0.5}, {SlotMu1, -2}, {SlotSigma1Sq, 1}, {SlotMu2, 2}, {SlotSigma2Sq, 1}});
  for (const int m : {4, 10, 1000}) EXPECT_TRUE(TStatisticTheory(start, TStatistic::Median, m).Known()) << m;
}

}  // namespace
