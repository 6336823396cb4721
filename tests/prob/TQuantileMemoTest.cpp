#include "prob/theory/TQuantileMemo.h"

#include <gtest/gtest.h>

#include "platform/BitCast.h"
#include "prob/kinds/StudentT.h"
#include "prob/theory/TStatisticLaw.h"
#include "tests/MakeDist.h"

namespace {

// A memo gives each quantile its law's own bits, from the first look-up and
// the next, for its law only, and none once out of scope; nested memos
// leave the outer one's law to the outer one.
TEST(QuantileMemoTest, RemembersTheLawsOwnValuesForItsLawOnly) {
  const TStatisticLaw t(MakeDist(dtStudentT, {{SlotNu, 3}}));
  const TStatisticLaw wide(MakeDist(dtStudentT, {{SlotNu, 1.5}}));
  const TUnit probabilities[] = {{1e-300, 1.0}, {0.01, 0.99}, {0.5, 0.5}, {1 - 1e-17, 1e-17}};
  double plain[4], other[4];
  for (int i = 0; i < 4; ++i) {
    plain[i] = t.Quantile(probabilities[i]);
    other[i] = wide.Quantile(probabilities[i]);
  }
  {
    const TQuantileMemo memo(t);
    EXPECT_EQ(TQuantileMemo::For(wide), nullptr);
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(BitCast<uint64_t>(t.Quantile(probabilities[i])), BitCast<uint64_t>(plain[i])) << i;
        EXPECT_EQ(BitCast<uint64_t>(wide.Quantile(probabilities[i])), BitCast<uint64_t>(other[i])) << i;
      }
    {
      const TQuantileMemo inner(wide);
      EXPECT_EQ(TQuantileMemo::For(t), nullptr);
      EXPECT_NE(TQuantileMemo::For(wide), nullptr);
    }
    EXPECT_NE(TQuantileMemo::For(t), nullptr);
  }
  EXPECT_EQ(TQuantileMemo::For(t), nullptr);
}

}  // namespace
