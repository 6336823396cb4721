#include "cli/KindUsage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prob/kinds/KindTable.h"
#include "tests/FirstKinds.h"

namespace {

// A kind named `name` with one parameter, of key `key`.
TKindRow Kind(const char* name, const char* key) {
  TKindRow kind = UniformKind;
  kind.Name = name;
  kind.Params[0] = TKindParam{1, key, key};
  kind.Params[1] = TKindParam{};
  return kind;
}

// The first kinds come out as --help has always listed them, to the byte.
TEST(KindUsageTest, FirstKindsKeepTheirLayout) {
  EXPECT_EQ(KindUsageLines(FirstKinds),
            "                           bernoulli p             binomial n, p\n"
            "                           exponential lambda      geometric p\n"
            "                           lognormal mu, sigma^2   normal mu, sigma^2\n"
            "                           uniform a, b            poisson lambda\n"
            "                           discrete-uniform a, b   gamma k, theta\n"
            "                           beta alpha, beta        student-t nu\n"
            "                           cauchy x0, gamma        data (From Data)\n"
            "                           normal-mixture w, mu1, sigma1^2, mu2, sigma2^2\n");
}

// Columns fill left to right in the list's order; an entry too long for a
// column goes below them wherever it stands; no line ends in spaces.
TEST(KindUsageTest, EntriesFillTwoColumnsAndLongOnesGoBelow) {
  // 22 characters with its key and two spaces fill a column; 23 are too many.
  const TKindRow fits = Kind("exactly-twenty-chars", "a");
  const TKindRow wide = Kind("twenty-one-characters", "a");
  const struct {
    std::vector<TKindRow> kinds;
    std::string lines;
  } cases[] = {
      {{}, ""},
      {{UniformKind}, "                           uniform a, b\n"},
      {{fits, UniformKind, BetaKind},
       "                           exactly-twenty-chars a  uniform a, b\n"
       "                           beta alpha, beta\n"},
      {{wide, UniformKind, DataKind, NormalMixtureKind, BetaKind},
       "                           uniform a, b            data (From Data)\n"
       "                           beta alpha, beta\n"
       "                           twenty-one-characters a\n"
       "                           normal-mixture w, mu1, sigma1^2, mu2, sigma2^2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(KindUsageLines(c.kinds), c.lines);
  }
}

}  // namespace
