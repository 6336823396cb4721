#include "prob/TStatisticTheory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/BitCast.h"
#include "platform/EArithError.h"
#include "prob/TPopulation.h"
#include "prob/statistics/StatisticTable.h"

namespace {

// The histogram's range of every statistic of every kind at its start
// parameters, bit for bit: the bins' edges, and so the picture, must be the
// same on every machine. A change here moves bars on someone's screen.

using S = TStatistic;

// A statistic the program refuses for the kind and m (its settings message
// says why): nothing is drawn, so nothing is pinned.
constexpr double Refused = std::numeric_limits<double>::quiet_NaN();
// A range PlotRange cannot compute (it throws EArithError).
constexpr double Throws = -std::numeric_limits<double>::infinity();

struct TPin {
  TDistType Kind;
  TStatistic Statistic;
  int M;
  double Lower, Upper;
};

#include "tests/prob/PlotRangeGolden.inc"

constexpr int Ms[] = {1, 2, 3, 5, 10, 30, 1000};

const char* const KindNames[] = {"dtBernoulli", "dtBinomial",        "dtExponential", "dtGeometric", "dtLognormal",
                                 "dtNormal",    "dtUniform",         "dtPoisson",     "dtDiscreteUniform",
                                 "dtGamma",     "dtBeta",            "dtStudentT",    "dtCauchy",
                                 "dtNormalMixture", "dtData"};
const char* const StatisticNames[] = {"Mean", "Sum", "Median", "Sd", "Variance", "Min", "Max", "Range", "Z", "T"};
static_assert(std::size(KindNames) == DistKindCount && std::size(StatisticNames) == StatisticCount);

// A double as a C++ hexadecimal literal, written from its bits: the C
// libraries' "%a" differ in how they normalise.
std::string HexLiteral(double x) {
  if (std::isnan(x)) return "Refused";
  const uint64_t bits = BitCast<uint64_t>(x);
  std::string text = bits >> 63 ? "-" : "";
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0 && fraction == 0) return text + "0x0p+0";
  if (x == Throws) return "Throws";
  int exponent = biased - 1023;
  // Subnormals as 0x0.…p-1022.
  text += biased == 0 ? "0x0" : "0x1";
  if (biased == 0) exponent = -1022;
  if (fraction != 0) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%013llx", static_cast<unsigned long long>(fraction));
    std::string d = digits;
    d.erase(d.find_last_not_of('0') + 1);
    text += "." + d;
  }
  return text + "p" + (exponent >= 0 ? "+" : "") + std::to_string(exponent);
}

std::string PinLine(TDistType kind, TStatistic s, int m, double lower, double upper) {
  return "    {" + std::string(KindNames[kind]) + ", S::" + StatisticNames[static_cast<int>(s)] + ", " +
         std::to_string(m) + ", " + HexLiteral(lower) + ", " + HexLiteral(upper) + "},\n";
}

bool SameBits(double a, double b) { return (std::isnan(a) && std::isnan(b)) || BitCast<uint64_t>(a) == BitCast<uint64_t>(b); }

TProbDist StartDist(TDistType kind) {
  TProbDist dist;
  dist.SetDistType(kind);
  dist.Params = StartParams;
  if (kind == dtData) dist.Population = std::make_shared<const TPopulation>(std::vector<double>{-1.5, 0, 0, 2, 3.25, 8, 13});
  return dist;
}

// Every kind, statistic and m of the grid has exactly one pin, and every pin
// matches; what differs is reported in the table's own form.
TEST(PlotRangeGoldenTest, EveryRangeMatchesItsPinBitForBit) {
  std::map<std::tuple<int, int, int>, const TPin*> pins;
  for (const TPin& pin : Pins) {
    const bool fresh = pins.emplace(std::tuple{pin.Kind, static_cast<int>(pin.Statistic), pin.M}, &pin).second;
    EXPECT_TRUE(fresh) << "pinned twice: " << PinLine(pin.Kind, pin.Statistic, pin.M, pin.Lower, pin.Upper);
  }
  std::string differ;
  size_t visited = 0;
  for (int k = 0; k < DistKindCount; ++k) {
    const auto kind = static_cast<TDistType>(k);
    const TProbDist dist = StartDist(kind);
    for (int s = 0; s < StatisticCount; ++s) {
      const auto statistic = static_cast<TStatistic>(s);
      for (int m : Ms) {
        double lower = Refused, upper = Refused;
        if (StatisticProblem(statistic, dist, m).empty()) {
          try {
            const TStatisticRange range = TStatisticTheory(dist, statistic, m).PlotRange();
            lower = range.Lower;
            upper = range.Upper;
          } catch (const EArithError&) {
            lower = upper = Throws;
          }
        }
        const auto found = pins.find({k, s, m});
        if (found != pins.end()) ++visited;
        if (found == pins.end() || !SameBits(found->second->Lower, lower) || !SameBits(found->second->Upper, upper))
          differ += PinLine(kind, statistic, m, lower, upper);
      }
    }
  }
  EXPECT_EQ(visited, pins.size()) << "pins outside the grid";
  EXPECT_TRUE(differ.empty()) << "ranges that differ from their pins, as they are now:\n" << differ;
}

}  // namespace
