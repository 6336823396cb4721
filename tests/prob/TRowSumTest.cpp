#include "prob/TRowSum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/Extended.h"

namespace {

// The definition: partial sums in extended precision, each stored as a double.
double Reference(const std::vector<double>& v) {
  double sum = 0.0;
  for (double x : v) sum = static_cast<double>(static_cast<TExtended>(sum) + x);
  return sum;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A fixed stream of doubles with all 53 bits random, scaled and shifted.
std::vector<double> Values(int m, double scale, double shift, uint64_t seed) {
  std::vector<double> v(m);
  for (double& x : v) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    x = shift + scale * (static_cast<double>(seed >> 11) * 0x1p-53 - 0.5);
  }
  return v;
}

// Sums whose 64-bit rounding lands on a midpoint between doubles are the
// ones a single rounding gets wrong: large running sums with full-precision
// small terms hit them about once in 8000 steps.
TEST(ColumnSumTest, MatchesExtendedChainBitForBit) {
  const struct {
    const char* name;
    std::vector<double> values;
  } cases[] = {
      {"empty", {}},
      {"signed zeros", {-0.0, -0.0, 0.0}},
      {"one negative zero", {-0.0}},
      {"small terms on a large sum", Values(200000, 1.0, 1e5, 1)},
      {"mixed magnitudes", Values(200000, 1e6, 0.0, 2)},
      {"terms as large as the sum, often one bit lost", Values(200000, 2.0, 0.0, 3)},
      {"cancelling", {1e308, -1e308, 1.0, 0x1p-60, -1.0}},
      {"overflow", {1.7e308, 1.7e308, -1.7e308}},
      {"infinity and NaN", {1.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 2.0}},
      {"subnormals", {0x1p-1074, 0x1p-1060, -0x1p-1070, 0x1p-1022}},
      {"powers of two", {1.0, 1.0, 2.0, -0x1p-60, 4.0, -0x1p-53, 0x1p-54}},
  };
  for (const auto& c : cases) {
    const double got = ColumnSum(c.values.data(), static_cast<int>(c.values.size()));
    const double want = Reference(c.values);
    EXPECT_TRUE(SameBits(got, want) || (std::isnan(got) && std::isnan(want)))
        << c.name << ": got " << got << " want " << want;
    // Every prefix too: the sum is a chain, so any step going wrong shows.
    if (c.values.size() > 1000) {
      double chain = 0.0;
      for (size_t j = 0; j < c.values.size(); ++j) {
        chain = static_cast<double>(static_cast<TExtended>(chain) + c.values[j]);
        if (j % 9973 != 0) continue;
        ASSERT_TRUE(SameBits(ColumnSum(c.values.data(), static_cast<int>(j + 1)), chain))
            << c.name << " j=" << j;
      }
    }
  }
}

// Rows summed together, four to a vector, give each row's ColumnSum: rows of
// every case above side by side (cut or padded to the row length), with row
// counts and lengths that leave partial groups and partial blocks of columns.
TEST(ColumnSumTest, RowsSummedTogetherMatchEachRowAlone) {
  const std::vector<std::vector<double>> starts = {
      {-0.0, -0.0, 0.0},
      {1e308, -1e308, 1.0, 0x1p-60, -1.0},
      {1.7e308, 1.7e308, -1.7e308},
      {1.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 2.0},
      {0x1p-1074, 0x1p-1060, -0x1p-1070, 0x1p-1022},
      {1.0, 1.0, 2.0, -0x1p-60, 4.0, -0x1p-53, 0x1p-54},
      {std::nan("")},
      {},
  };
  for (const int m : {0, 1, 7, 20003}) {
    for (const int count : {0, 1, 4, 5, 9}) {
      std::vector<double> rows;
      for (int r = 0; r < count; ++r) {
        std::vector<double> row = starts[r % starts.size()];
        const std::vector<double> rest = r % 2 ? Values(m, 1.0, 1e5, r) : Values(m, 1e6, 0.0, r);
        row.insert(row.end(), rest.begin(), rest.end());
        rows.insert(rows.end(), row.begin(), row.begin() + m);
      }
      std::vector<double> sums(count + 1, 42.0);
      ColumnSums(rows.data(), count, m, sums.data());
      for (int r = 0; r < count; ++r) {
        const double alone = ColumnSum(rows.data() + size_t(r) * m, m);
        EXPECT_TRUE(SameBits(sums[r], alone)) << "m " << m << " count " << count << " row " << r << ": "
                                              << sums[r] << " vs " << alone;
      }
      EXPECT_EQ(sums[count], 42.0) << "written past the rows";
    }
  }
}

}  // namespace
