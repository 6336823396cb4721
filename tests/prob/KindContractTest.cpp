#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/EArithError.h"
#include "prob/TPopulation.h"
#include "prob/TProbDistCdf.h"
#include "prob/TProbDistDef.h"
#include "prob/TStatisticTheory.h"
#include "prob/kinds/KindTable.h"
#include "prob/statistics/StatisticTable.h"
#include "tests/prob/GoldenKinds.h"

// What every row of KindTable must do, kind by kind: a kind that is only
// partly written fails here, whichever part it lacks. Each kind is tried with
// its start values (the ones the window first shows).

namespace {

const std::vector<double> ClassData = {152, 160, 160, 163.5, 171, 171, 171, 178, 180.5, 195};

// The kind with its start values (and, for a population kind, a class's heights).
TProbDist Start(int kind) {
  TProbDist dist;
  dist.SetDistType(static_cast<TDistType>(kind));
  dist.Params = StartParams;
  if (KindTable[kind].Values == TKindValues::Population)
    dist.Population = std::make_shared<const TPopulation>(ClassData);
  return dist;
}

std::vector<double> Draw(const TProbDist& dist, uint32_t seed, int count) {
  std::vector<double> values(count);
  uint32_t state = seed;
  dist.SampleRowFrom(state, values.data(), count);
  return values;
}

std::string ListHead(const TKindRow& row) {
  const std::string text = row.ListText;
  return text.substr(0, text.find(" ("));
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A file of the source tree, as one text; empty when it cannot be read.
std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(SAMPLORA_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// True when `text` names the kind: its list entry's name ("Student t"), its
// command-line name ("student-t") or that name in words ("discrete uniform"),
// in any letter case, across line breaks; a man page's escaped hyphens ("student\-t") count as hyphens.
bool Names(const std::string& text, const TKindRow& row) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
    // Words broken over lines read as one space.
    plain += text[i] == '\n' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  }
  std::string words = row.Name;
  std::replace(words.begin(), words.end(), '-', ' ');
  for (const std::string& name : {Lower(ListHead(row)), std::string(row.Name), words})
    if (plain.find(name) != std::string::npos) return true;
  return false;
}

class KindContractTest : public testing::TestWithParam<int> {};

TEST_P(KindContractTest, HasItsNamesAndParameters) {
  const TKindRow& row = KindTable[GetParam()];
  EXPECT_NE(std::string(row.ListText), "");
  EXPECT_EQ(DistKindNamed(row.Name), static_cast<TDistType>(GetParam()));
  // The guide's words for it are its list entry's name, perhaps with an aside.
  EXPECT_EQ(Lower(row.Words), Lower(ListHead(row)));
  if (row.Introduction) {
    EXPECT_NE(std::string(row.Introduction).find(row.Words), std::string::npos);
  }
  if (row.TrialsSlot) {
    EXPECT_EQ(ParamIn(row, row.TrialsSlot).Slot, row.TrialsSlot) << "counts trials it has not";
  }
  for (const TKindParam& p : row.Params) {
    if (p.Slot == 0) continue;
    SCOPED_TRACE(p.Key);
    // Kinds that share a slot share its parameter: the slot has one symbol, key and start.
    EXPECT_EQ(SlotParam(p.Slot).Key, std::string(p.Key));
    EXPECT_EQ(SlotParam(p.Slot).Symbol, std::string(p.Symbol));
    EXPECT_EQ(SlotParam(p.Slot).Start, p.Start);
    EXPECT_NE(std::string(p.Key), "");
    EXPECT_NE(std::string(p.Symbol), "");
    EXPECT_NE(std::string(p.Words), "");
    EXPECT_NE(std::string(p.Help), "");
  }
  for (int other = 0; other < GetParam(); ++other) {
    EXPECT_NE(std::string(KindTable[other].Name), row.Name);
    EXPECT_NE(std::string(KindTable[other].ListText), row.ListText);
  }
}

TEST_P(KindContractTest, AcceptsItsStartValuesAndRefusesNaNWithWords) {
  const TKindRow& row = KindTable[GetParam()];
  const TProbDist start = Start(GetParam());
  EXPECT_EQ(row.Does->ParamProblem(start.Params), std::nullopt);
  EXPECT_NE(row.Does->Mass(start).Shape, TMassShape::None);
  if (start.ParamSet == 0) return;
  TProbDist nan = start;
  for (int slot : ParamSlots) nan.Params[slot] = NAN;
  const std::optional<TParamProblem> problem = row.Does->ParamProblem(nan.Params);
  ASSERT_TRUE(problem.has_value());
  EXPECT_TRUE(UsesSlot(start.ParamSet, problem->Slot)) << problem->Slot;
  EXPECT_NE(problem->Message.find(' '), std::string::npos) << problem->Message;
  // Parameters it cannot sample have no law either.
  EXPECT_EQ(row.Does->Mass(nan).Shape, TMassShape::None);
  EXPECT_EQ(TProbDistCdf(nan).Below(INFINITY), 0.0);
}

TEST_P(KindContractTest, SamplesTheSameValuesOneByOneAsInARow) {
  TProbDist dist = Start(GetParam());
  uint32_t state = 20270104u;
  std::vector<double> oneByOne(500);
  for (double& x : oneByOne) x = dist.Sample(state);
  const uint32_t after = state;
  state = 20270104u;
  std::vector<double> row(500);
  dist.SampleRowFrom(state, row.data(), 500);
  EXPECT_EQ(row, oneByOne);
  EXPECT_EQ(state, after);
  for (double x : row) ASSERT_TRUE(std::isfinite(x));
}

TEST_P(KindContractTest, ItsValuesFitItsRange) {
  const TProbDist dist = Start(GetParam());
  const TProbDistCdf cdf(dist);
  const double lower = dist.GetBound(true), upper = dist.GetBound(false), largest = dist.LargestMagnitude();
  ASSERT_LT(lower, upper);
  // About 98 % (the normal's range is 2.3263 sd either side: 97.9997 %).
  EXPECT_GE(cdf.Probability(lower, upper), 0.9799);
  const TSupport support = KindTable[GetParam()].Does->Support(dist);
  const bool whole = KindTable[GetParam()].Values == TKindValues::Whole;
  for (double x : Draw(dist, 31u, 50000)) {
    ASSERT_LE(std::fabs(x), largest) << x;
    ASSERT_GE(x, support.Lower);
    ASSERT_LE(x, support.Upper);
    if (whole) {
      ASSERT_EQ(x, std::floor(x));
    }
  }
}

TEST_P(KindContractTest, ItsMomentsMatchASimulation) {
  const TProbDist dist = Start(GetParam());
  constexpr int N = 200000;
  const std::vector<double> values = Draw(dist, 4711u, N);
  if (!dist.HasMean()) {
    EXPECT_TRUE(std::isnan(dist.Mean()));
    return;
  }
  long double sum = 0;
  for (double x : values) sum += x;
  const double mean = static_cast<double>(sum / N);
  long double squares = 0, fourth = 0;
  for (double x : values) {
    const long double d = x - mean;
    squares += d * d;
    fourth += d * d * d * d;
  }
  const double variance = static_cast<double>(squares / (N - 1));
  if (!dist.HasFiniteVariance()) {
    EXPECT_GE(dist.Variance(), 1e300);
    return;
  }
  // Eight standard errors: a correct kind fails about once in 10^15 runs.
  EXPECT_NEAR(mean, dist.Mean(), 8 * std::sqrt(dist.Variance() / N));
  const double varianceError = std::sqrt(std::max(0.0, static_cast<double>(fourth / N) - variance * variance) / N);
  EXPECT_NEAR(variance, dist.Variance(), 8 * varianceError + 1e-12);
}

TEST_P(KindContractTest, ItsCdfAgreesWithItsSampler) {
  // Kolmogorov's distance, below and at every value seen; by the
  // Dvoretzky-Kiefer-Wolfowitz inequality a correct kind fails once in 10^6 runs.
  constexpr int N = 50000;
  const double eps = std::sqrt(std::log(2e6) / (2.0 * N));
  const TProbDist dist = Start(GetParam());
  const TProbDistCdf cdf(dist);
  std::vector<double> values = Draw(dist, 20270104u, N);
  std::sort(values.begin(), values.end());
  double distance = 0.0;
  for (size_t i = 0; i < values.size();) {
    size_t j = i;
    while (j < values.size() && values[j] == values[i]) ++j;
    distance = std::max(distance, std::fabs(double(i) / N - cdf.Below(values[i])));
    distance = std::max(distance, std::fabs(double(j) / N - cdf.Below(std::nextafter(values[i], INFINITY))));
    i = j;
  }
  EXPECT_LT(distance, eps);
}

TEST_P(KindContractTest, EveryStatisticIsShownOrRefusedWithWords) {
  const TProbDist dist = Start(GetParam());
  for (int s = 0; s < StatisticCount; ++s) {
    for (int m : {1, 2, 5, 30}) {
      SCOPED_TRACE(std::string(StatisticKeys[s]) + " of " + std::to_string(m));
      const TStatistic statistic = static_cast<TStatistic>(s);
      const std::string problem = StatisticProblem(statistic, dist, m);
      if (!problem.empty()) {
        EXPECT_NE(problem.find(' '), std::string::npos) << problem;
        continue;
      }
      const TStatisticTheory theory(dist, statistic, m);
      TStatisticRange range;
      ASSERT_NO_THROW(range = theory.PlotRange());
      EXPECT_TRUE(std::isfinite(range.Lower) && std::isfinite(range.Upper));
      EXPECT_LT(range.Lower, range.Upper);
      if (theory.Known()) {
        EXPECT_GT(theory.Below(range.Upper), theory.Below(range.Lower));
      }
    }
  }
}

TEST_P(KindContractTest, HasAGoldenFingerprint) {
  EXPECT_TRUE(std::any_of(std::begin(GoldenKinds), std::end(GoldenKinds), [&](const TGolden& g) {
    return g.kind == GetParam();
  })) << "add its fingerprint to tests/prob/GoldenKinds.h";
}

// The usage text and the guide list the kinds of the table (their tests
// check that each is named); these two are written by hand.
TEST_P(KindContractTest, EveryTextThatListsTheKindsNamesIt) {
  const TKindRow& row = KindTable[GetParam()];
  for (const char* path : {"README.md", "packaging/samplora-demo.1.in"}) {
    SCOPED_TRACE(path);
    const std::string text = SourceFile(path);
    ASSERT_FALSE(text.empty()) << "cannot read " << SAMPLORA_SOURCE_DIR << "/" << path;
    EXPECT_TRUE(Names(text, row)) << path << " does not name " << row.ListText;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindContractTest, testing::Range(0, DistKindCount),
                         [](const testing::TestParamInfo<int>& info) {
                           std::string name;
                           for (char c : std::string(KindTable[info.param].Name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
