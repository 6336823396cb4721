#include "prob/statistics/StatisticTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/BitCast.h"
#include "platform/EArithError.h"
#include "prob/TPopulation.h"
#include "prob/TProbDistDef.h"
#include "prob/TRowSum.h"
#include "prob/TStatisticTheory.h"
#include "sim/TRun.h"
#include "tests/MakeDist.h"
#include "tests/StatisticReference.h"

// What every statistic of the table must be and do, so that a statistic added
// with a row left incomplete fails here: its texts, its computation, its
// lattice, its needs, the flags the picture reads, and the places outside the
// table that must name it.

namespace {

double Compute(const TStatisticDef& row, const std::vector<double>& values, double mu, double sigma) {
  std::vector<double> scratch;
  const int m = static_cast<int>(values.size());
  return row.Row(values.data(), m, ColumnSum(values.data(), m), mu, sigma, scratch);
}

std::string SourceText(const std::string& path) {
  std::ifstream file(std::string(SAMPLORA_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Small rows, odd and even sizes, out of order, with ties, negative and
// fractional values, and an even median whose double sum would overflow.
const std::vector<std::vector<double>> SmallRows = {
    {2.5},
    {2, 5},
    {3, 1, 2},
    {4, 4, 4, 4},
    {7, -1.5, 2.25, 0, 7},
    {0.1, 0.2, 0.3, 0.7, 0.05, 0.4},
    {1e-3, 12.75, -8, 3, 3, 100, -0.5},
    {1.7e308, -1.0, 1.5e308, 1.7e308},
};

TEST(StatisticContractTest, EveryStatisticHasItsTextsUniqueKeyAndMenuLetter) {
  std::set<std::string> keys, menuTexts, legendTitles, plurals;
  std::set<char> letters;
  for (const TStatisticDef& row : StatisticTable) {
    SCOPED_TRACE(row.Key);
    for (const char* text :
         {row.Key, row.MenuText, row.LegendTitle, row.MeanLabel, row.Plural, row.Singular, row.Subject}) {
      ASSERT_NE(text, nullptr);
      EXPECT_GT(std::strlen(text), 0u);
    }
    // Keys are matched in any letter case, so they are written in lower case.
    const std::string key = row.Key;
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }));
    EXPECT_TRUE(keys.insert(key).second) << "the key is another statistic's";
    EXPECT_EQ(StatisticNamed(key), row.Statistic);
    // One letter chooses the entry in the Statistic menu, unlike any other's.
    const std::string menu = row.MenuText;
    ASSERT_EQ(std::count(menu.begin(), menu.end(), '&'), 1) << menu;
    const size_t amp = menu.find('&');
    ASSERT_LT(amp + 1, menu.size());
    const unsigned char letter = static_cast<unsigned char>(menu[amp + 1]);
    ASSERT_TRUE(std::isalnum(letter)) << menu;
    EXPECT_TRUE(letters.insert(static_cast<char>(std::tolower(letter))).second) << "menu letter taken: " << menu;
    EXPECT_TRUE(menuTexts.insert(menu).second);
    // The menu says what the statistic is, not its letter alone ("t" once stood by itself).
    EXPECT_GT(menu.size(), 2u) << menu;
    // The description names the histogram by the title without its last word.
    const std::string title = row.LegendTitle;
    EXPECT_TRUE(title.ends_with(" Histogram")) << title;
    EXPECT_TRUE(legendTitles.insert(title).second);
    EXPECT_TRUE(plurals.insert(row.Plural).second);
    // The statistics say "SD of sample <plural>" under the mean's label.
    EXPECT_EQ(std::string(row.MeanLabel), std::string("Mean of sample ") + row.Plural);
    EXPECT_TRUE(std::string(row.Subject).starts_with("The ")) << row.Subject;
  }
}

TEST(StatisticContractTest, EveryStatisticOfSmallRowsEqualsTheReference) {
  for (const TStatisticDef& row : StatisticTable) {
    SCOPED_TRACE(row.Key);
    for (const std::vector<double>& values : SmallRows) {
      const int m = static_cast<int>(values.size());
      if (row.NeedsTwoObservations && m < 2) continue;
      for (const auto& [mu, sigma] : {std::pair{0.0, 1.0}, std::pair{2.0, 0.75}}) {
        const double expected = ExpectedOf(Expected(values, mu, sigma), row.Statistic);
        if (!std::isfinite(expected)) {
          // Beyond the double range a statistic fails, or gives the limit its
          // file documents (t of a row without spread): never a number.
          try {
            const double value = Compute(row, values, mu, sigma);
            EXPECT_TRUE(std::isnan(expected) ? std::isnan(value) : value == expected) << "m " << m << " " << value;
          } catch (const EArithError&) {
          }
          continue;
        }
        EXPECT_EQ(BitCast<uint64_t>(Compute(row, values, mu, sigma)), BitCast<uint64_t>(expected))
            << "m " << m << " mu " << mu << " expected " << expected;
      }
    }
  }
}

// What a statistic needs is declared in its row: a statistic that reads the
// population's moments or a second value without saying so would be shown
// where it gives nonsense.
TEST(StatisticContractTest, NeedsAreThoseTheComputationHas) {
  for (const TStatisticDef& row : StatisticTable) {
    SCOPED_TRACE(row.Key);
    if (row.NeedsTwoObservations) {
      EXPECT_THROW(Compute(row, {2.5}, 0.0, 1.0), EArithError);
    } else {
      EXPECT_TRUE(std::isfinite(Compute(row, {2.5}, 0.0, 1.0)));
    }
    const std::vector<double> values = {1, 2, 4};
    const bool readsMoments = Compute(row, values, 0.0, 1.0) != Compute(row, values, 1.0, 2.0);
    EXPECT_EQ(readsMoments, row.NeedsStandardising);
  }
}

TEST(StatisticContractTest, ValuesOfWholeNumbersLieOnTheLattice) {
  const std::vector<std::vector<double>> rows = {
      {0}, {0, 1}, {2, 5, 5}, {0, 7, 1, 4}, {1, 1, 2, 3, 5}, {3, 0, 0, 9, 4, 4}, {6, 5, 4, 3, 2, 1, 0}, {1, 2, 2, 5}};
  for (const TStatisticDef& row : StatisticTable) {
    SCOPED_TRACE(row.Key);
    for (double least : {-3.0, 0.0, 2.0}) {
      for (std::vector<double> values : rows) {
        for (double& x : values) x += least;
        const int m = static_cast<int>(values.size());
        const TStatisticLattice lattice = row.Lattice(m, least);
        if (lattice.PerUnit == 0) continue;
        if (row.NeedsTwoObservations && m < 2) continue;
        const double value = Compute(row, values, 0.0, 1.0);
        const double steps = value * static_cast<double>(lattice.PerUnit);
        EXPECT_NEAR(steps, std::round(steps), 1e-9 * std::max(1.0, std::fabs(steps))) << "m " << m << " " << value;
        EXPECT_GE(value, lattice.Least) << "m " << m;
        // The least value is the statistic of a row of nothing but `least`.
        const std::vector<double> lowest(m, least);
        EXPECT_EQ(Compute(row, lowest, 0.0, 1.0), lattice.Least) << "m " << m;
      }
    }
  }
}

// The flags the picture reads, held to what they claim.
TEST(StatisticContractTest, OnValueAxisExactlyWhenEveryValueLiesWithinItsSample) {
  std::vector<std::vector<double>> rows = SmallRows;
  rows.pop_back();  // its spread is beyond the double range
  rows.push_back({10, 11, 12});
  for (const TStatisticDef& row : StatisticTable) {
    SCOPED_TRACE(row.Key);
    bool allWithin = true;
    for (const std::vector<double>& values : rows) {
      if (row.NeedsTwoObservations && values.size() < 2) continue;
      const double value = Compute(row, values, 0.0, 1.0);
      const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
      allWithin = allWithin && *lo <= value && value <= *hi;
    }
    EXPECT_EQ(allWithin, row.OnValueAxis);
  }
}

// The order statistics, and the mean and sum of whole numbers on few values
// (their exact law), step at the values they take; the others do not.
TEST(StatisticContractTest, OrderStatisticsMeanAndSumAloneHaveASteppedLawOnADie) {
  const TProbDist die = MakeDist(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}});
  for (const TStatisticDef& row : StatisticTable) {
    SCOPED_TRACE(row.Key);
    const TStatisticTheory theory(die, row.Statistic, 3);
    ASSERT_TRUE(theory.Known());
    // Between two neighbouring values a stepped law does not rise.
    // (2.05 .. 2.3 holds no mean of three whole numbers.)
    const bool stepped = theory.Below(2.05) == theory.Below(2.1) && theory.Below(2.2) == theory.Below(2.3);
    const bool meanOrSum = row.Group == TStatisticGroup::Location && row.Location == TLocationLaw::Mean;
    EXPECT_EQ(theory.OnLattice(), meanOrSum);
    EXPECT_EQ(stepped, row.OrderStatistic() || meanOrSum);
    // Order statistics also give the same bits for a sample in any order.
    if (row.OrderStatistic()) {
      for (std::vector<double> values : SmallRows) {
        const uint64_t bits = BitCast<uint64_t>(Compute(row, values, 0.0, 1.0));
        std::reverse(values.begin(), values.end());
        EXPECT_EQ(BitCast<uint64_t>(Compute(row, values, 0.0, 1.0)), bits);
        std::rotate(values.begin(), values.begin() + values.size() / 2, values.end());
        EXPECT_EQ(BitCast<uint64_t>(Compute(row, values, 0.0, 1.0)), bits);
      }
    }
  }
}

TEST(StatisticContractTest, AgainstStandardErrorExactlyWhenTheoryIsMuAndSigmaOverRootM) {
  const TProbDist normal = MakeDist(dtNormal, {{SlotMu, 3}, {SlotSigmaSq, 4}});
  for (const TStatisticDef& row : StatisticTable) {
    SCOPED_TRACE(row.Key);
    const TStatisticTheory theory(normal, row.Statistic, 4);
    const bool muAndStandardError = std::fabs(theory.Mean() - 3.0) < 1e-9 && std::fabs(theory.Sd() - 1.0) < 1e-9;
    EXPECT_EQ(muAndStandardError, row.AgainstStandardError);
  }
}

// The statistic of each of `rows` samples of m values drawn from dist, those
// that are numbers (t of a sample without spread is none).
std::vector<double> Simulated(const TStatisticDef& row, TProbDist dist, int m, int rows, double mu, double sigma) {
  uint32_t state = 20270104u;
  std::vector<double> sample(m), values;
  for (int i = 0; i < rows; ++i) {
    dist.SampleRowFrom(state, sample.data(), m);
    try {
      const double value = Compute(row, sample, mu, sigma);
      if (std::isfinite(value)) values.push_back(value);
    } catch (const EArithError&) {
    }
  }
  return values;
}

// Every statistic's group has its law, and the row says enough of the
// statistic to pick the right one: on a normal population, where theory's
// law of every statistic is exact, and on a die, where the order statistics'
// are, the law and its mean match 20000 simulated samples, odd and even.
TEST(StatisticContractTest, EveryStatisticsLawMatchesASimulation) {
  struct TPopulationCase {
    const char* Name;
    TProbDist Dist;
    double Mu, Sigma;
  };
  const TPopulationCase populations[] = {
      {"normal", MakeDist(dtNormal, {{SlotMu, 3}, {SlotSigmaSq, 4}}), 3.0, 2.0},
      {"die", MakeDist(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}}), 3.5, std::sqrt(35.0 / 12.0)},
  };
  constexpr int kRows = 20000;
  for (const TStatisticDef& row : StatisticTable) {
    SCOPED_TRACE(row.Key);
    for (const TPopulationCase& population : populations) {
      SCOPED_TRACE(population.Name);
      const bool normal = population.Dist.DistType == dtNormal;
      for (int m : {4, 5}) {
        SCOPED_TRACE("m " + std::to_string(m));
        const TStatisticTheory theory(population.Dist, row.Statistic, m);
        ASSERT_TRUE(theory.Known()) << "theory gives " << row.Key << " no law: its group ("
                                    << static_cast<int>(row.Group) << ") or its row's law fields miss it";
        if (normal) {
          EXPECT_TRUE(theory.Exact()) << "the law of " << row.Key << " is exact for a normal population";
        }
        if (!theory.Exact()) continue;
        std::vector<double> values = Simulated(row, population.Dist, m, kRows, population.Mu, population.Sigma);
        ASSERT_GT(values.size(), kRows * 9u / 10);
        std::sort(values.begin(), values.end());
        const double n = static_cast<double>(values.size());
        // P(statistic < x) at the simulated deciles: well within the
        // Kolmogorov bound of 1.63 / sqrt(n) that a right law keeps 99 % of
        // the time.
        for (int decile = 1; decile <= 9; ++decile) {
          const double x = values[values.size() * decile / 10];
          const double below = static_cast<double>(std::lower_bound(values.begin(), values.end(), x) - values.begin()) / n;
          EXPECT_NEAR(theory.Below(x), below, 0.015) << "at the " << decile << "0th percentile " << x;
        }
        double mean = 0.0;
        for (double x : values) mean += x / n;
        EXPECT_NEAR(theory.Mean(), mean, 5 * theory.Sd() / std::sqrt(n)) << "sd " << theory.Sd();
      }
    }
  }
}

// The run sums deviations from mu for the statistic that averages to it,
// wherever mu exists: the mean alone does, on a population skewed enough
// that nothing else comes near.
TEST(StatisticContractTest, AveragesToMuExactlyForTheStatisticWhoseSimulatedAverageIsMu) {
  const std::vector<double> skewed = {0, 0, 0, 1, 10};
  TProbDist data;
  data.Params = StartParams;
  data.SetDistType(dtData);
  data.Population = std::make_shared<const TPopulation>(skewed);
  const double mu = 2.2, sigma = std::sqrt(15.36);
  for (const TStatisticDef& row : StatisticTable) {
    SCOPED_TRACE(row.Key);
    const std::vector<double> values = Simulated(row, data, 5, 20000, mu, sigma);
    double mean = 0.0;
    for (double x : values) mean += x / static_cast<double>(values.size());
    EXPECT_EQ(std::fabs(mean - mu) < 0.1, row.AveragesToMu()) << "simulated average " << mean;
  }
}

// Where theory's law is only an approximation, its skewness is shown only
// for the statistics whose skewness it still knows: then it matches the
// skewness of 20000 simulated samples of a skewed population.
TEST(StatisticContractTest, SkewnessKnownExactlyWhenTheApproximationsSkewnessMatchesASimulation) {
  constexpr int kRows = 20000, m = 5;
  TProbDist exponential = MakeDist(dtExponential, {{SlotLambda, 1}});
  uint32_t state = 20270104u;
  std::vector<std::vector<double>> rows(kRows, std::vector<double>(m));
  for (std::vector<double>& values : rows) exponential.SampleRowFrom(state, values.data(), m);
  for (const TStatisticDef& row : StatisticTable) {
    SCOPED_TRACE(row.Key);
    const TStatisticTheory theory(exponential, row.Statistic, m);
    ASSERT_TRUE(theory.Known());
    if (theory.Exact()) continue;
    std::vector<double> values;
    for (const std::vector<double>& sample : rows) {
      const double value = Compute(row, sample, 1.0, 1.0);
      if (std::isfinite(value)) values.push_back(value);
    }
    double mean = 0.0;
    for (double x : values) mean += x / static_cast<double>(values.size());
    double second = 0.0, third = 0.0;
    for (double x : values) {
      second += (x - mean) * (x - mean);
      third += (x - mean) * (x - mean) * (x - mean);
    }
    const double n = static_cast<double>(values.size());
    const double skewness = (third / n) / std::pow(second / n, 1.5);
    const bool matches = std::fabs(skewness - theory.Skewness()) < 0.15;
    EXPECT_EQ(matches, row.SkewnessKnown) << "simulated " << skewness << ", theory " << theory.Skewness();
  }
}

// Every statistic, for every kind at its start values and for samples of 1,
// 2 and 30 values, is either laid out and run or refused in a sentence that
// names it, the same sentence the run gives.
TEST(StatisticContractTest, EveryKindShowsOrRefusesEveryStatisticInWords) {
  for (const TStatisticDef& row : StatisticTable) {
    SCOPED_TRACE(row.Key);
    for (int k = 0; k < DistKindCount; ++k) {
      const TDistType kind = static_cast<TDistType>(k);
      SCOPED_TRACE(DistNames[kind]);
      TProbDist dist;
      dist.Params = StartParams;
      dist.SetDistType(kind);
      if (kind == dtData) dist.Population = std::make_shared<const TPopulation>(std::vector<double>{-1.5, 0, 0, 2, 3.25, 8});
      for (int m : {1, 2, 30}) {
        SCOPED_TRACE("m " + std::to_string(m));
        const std::string problem = StatisticProblem(row.Statistic, dist, m);
        TRun run;
        if (!problem.empty()) {
          EXPECT_TRUE(problem.starts_with(std::string(row.Subject) + " needs ")) << problem;
          EXPECT_TRUE(problem.ends_with(".")) << problem;
          try {
            run.Reset(dist, m, 20, 10, 10, 7u, {row.Statistic});
            ADD_FAILURE() << "the run lays out what it refuses: " << problem;
          } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), problem);
          }
          continue;
        }
        uint32_t stream = 7u;
        ASSERT_NO_THROW(run.Reset(dist, m, 20, 10, 10, stream, {row.Statistic}));
        ASSERT_NO_THROW(run.StepTo(20, stream));
        EXPECT_TRUE(std::isfinite(run.StatHist.MinValue) && std::isfinite(run.StatHist.MaxValue));
        EXPECT_LT(run.StatHist.MinValue, run.StatHist.MaxValue);
      }
    }
  }
}

// The golden test pins every statistic's data: a fingerprint each.
TEST(StatisticContractTest, EveryStatisticHasAGoldenFingerprint) {
  const std::string golden = SourceText("tests/prob/GoldenDataTest.cpp");
  ASSERT_FALSE(golden.empty()) << "cannot read the golden test from " << SAMPLORA_SOURCE_DIR;
  const size_t test = golden.find("EveryStatisticMatchesItsFingerprint");
  ASSERT_NE(test, std::string::npos);
  const size_t open = golden.find('{', golden.find("expected[", test));
  const size_t close = golden.find("};", open);
  ASSERT_NE(close, std::string::npos);
  const std::string table = golden.substr(open, close - open);
  std::set<std::string> fingerprints;
  const std::regex hex("0x[0-9a-fA-F]+u");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), hex); it != std::sregex_iterator(); ++it) {
    EXPECT_NE(std::stoull(it->str().substr(2), nullptr, 16), 0u);
    fingerprints.insert(it->str());
  }
  EXPECT_EQ(fingerprints.size(), static_cast<size_t>(StatisticCount)) << "one distinct fingerprint per statistic";
}

// The usage text lists exactly the table's keys, and the menu is built from
// the table.
TEST(StatisticContractTest, UsageTextAndMenuNameEveryStatistic) {
  std::string usage = SourceText("cli/TCommandLine.cpp");
  ASSERT_FALSE(usage.empty()) << "cannot read the command line from " << SAMPLORA_SOURCE_DIR;
  // The C++ string literals joined: "...\n"   "..." becomes one text.
  usage = std::regex_replace(usage, std::regex(R"(\\n"\s*")"), " ");
  std::smatch list;
  ASSERT_TRUE(std::regex_search(usage, list, std::regex(R"(--statistic NAME\s+[^:]*:\s*([^(]*)\(default)")));
  std::string names = std::regex_replace(list[1].str(), std::regex(R"(\s+or\s+|,\s*)"), " ");
  std::set<std::string> listed;
  std::istringstream words(names);
  for (std::string word; words >> word;) listed.insert(word);
  std::set<std::string> keys;
  for (const TStatisticDef& row : StatisticTable) keys.insert(row.Key);
  EXPECT_EQ(listed, keys) << "usage lists: " << list[1].str();

  const std::string menus = SourceText("ui/MainMenus.cpp");
  ASSERT_FALSE(menus.empty());
  EXPECT_NE(menus.find("StatisticMenuTexts[s]"), std::string::npos) << "the Statistic menu is built from the table";
}

}  // namespace
