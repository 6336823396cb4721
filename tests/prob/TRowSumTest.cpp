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

// A row of whole numbers as a chain of small steps: `count` values cycling
// through `pattern`, after a first value `start`.
std::vector<double> Whole(double start, std::vector<double> pattern, int count) {
  std::vector<double> v{start};
  for (int j = 0; j < count; ++j) v.push_back(pattern[j % pattern.size()]);
  return v;
}

// 0/1 rows as Bernoulli draws give them: the running sum stays on each power of
// two for a while (and at zero before the first success).
std::vector<double> Bernoulli(int m, uint64_t seed) {
  std::vector<double> v(m);
  for (double& x : v) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    x = double(seed >> 63);
  }
  return v;
}

// Sums of whole numbers: exact while they stay below 2^53 (every step of the
// double chain then agrees with the extended one), and past 2^53 and 2^64
// where the steps round again, ties among them.
TEST(ColumnSumTest, WholeNumberSumsMatchExtendedChain) {
  const struct {
    const char* name;
    std::vector<double> values;
  } cases[] = {
      {"Bernoulli", Bernoulli(5000, 7)},
      {"zeros, then ones and zeros on powers of two", Whole(0.0, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 4000)},
      {"binomial-like counts", Whole(0.0, {3, 7, 10, 0, 5, 6, 4, 8, 2, 9, 1}, 3000)},
      {"negative whole numbers", Whole(0.0, {-1, 0, -3, -2, 0, 0, -7}, 3000)},
      {"crossing zero", Whole(0.0, {1, -1, -1, 0, 2, -2, 1, -1, 3, -3, 0, 1, -1}, 2000)},
      {"mixed, drifting down", Whole(0.0, {4, -7, 2, -1, 0, 1, -3}, 3000)},
      {"up to and past 2^53 by ones", Whole(0x1p53 - 40, {1}, 100)},
      {"past 2^53 by odd steps", Whole(0x1p53 - 41, {3, 5, 1, 7}, 100)},
      {"down past -2^53", Whole(-0x1p53 + 33, {-1, -3, -2, 0}, 100)},
      {"at 2^54 with steps of 1 and 3", Whole(0x1p54 - 64, {1, 3, 1, 1, 2}, 200)},
      {"below 2^64 by large whole numbers", Whole(0x1p63, {0x1p62, 0x1p61 + 2047, 4096, -2049, 0x1p60 + 1025}, 40)},
      {"past 2^64", Whole(0x1p64 - 0x1p12, {1025, 2049, 1, 0x1p11 + 1}, 60)},
      {"powers of two themselves", Whole(1.0, {1, 2, 4, 8, -16, 0x1p53, -0x1p53, 0x1p60}, 64)},
  };
  for (const auto& c : cases) {
    double chain = 0.0;
    for (size_t j = 0; j < c.values.size(); ++j) {
      chain = static_cast<double>(static_cast<TExtended>(chain) + c.values[j]);
      if (j % 97 != 0 && j + 1 != c.values.size()) continue;
      const double got = ColumnSum(c.values.data(), static_cast<int>(j + 1));
      ASSERT_TRUE(SameBits(got, chain)) << c.name << " j=" << j << ": got " << got << " want " << chain;
    }
  }
}

// Single steps h + e where h, the sum rounded once, is a power of two, its
// neighbours or a double with an odd or even last bit, and e lands at and
// around the places where rounding to 64 bits first would tell: u/4 below a
// power of two (the tie there), u/2 - u 2^-12 (where 64 bits round onto the
// midpoint), u/2 itself. Each as one step of ColumnSum and four to a vector.
TEST(ColumnSumTest, StepsAroundPowersOfTwoAndMidpoints) {
  const double fractions[] = {0,
                              0x1p-60,
                              0x1p-12 - 0x1p-40,
                              0x1p-12,
                              0x1p-12 + 0x1p-40,
                              0.125,
                              0.25 - 0x1p-50,
                              0.25,
                              0.25 + 0x1p-50,
                              0.375,
                              0.5 - 0x1p-11,
                              0.5 - 0x1p-12 - 0x1p-40,
                              0.5 - 0x1p-12,
                              0.5 - 0x1p-12 + 0x1p-40,
                              0.5 - 0x1p-13,
                              0.5 - 0x1p-60,
                              0.5,
                              0.5 + 0x1p-50,
                              0.75,
                              1};
  std::vector<double> rows;
  for (const int k : {-1020, -1005, -990, -500, -1, 0, 1, 10, 52, 53, 63, 64, 500, 990, 1020}) {
    const double p = std::ldexp(1.0, k);
    const double u = std::ldexp(1.0, k - 52);
    for (const double sign : {1.0, -1.0}) {
      // On the power, the largest double below it, and doubles with an odd
      // and an even last bit above it.
      for (const double h : {p, p - u / 2, p + u, p + 2 * u, 2 * p - u}) {
        for (const double f : fractions) {
          for (const double towards : {1.0, -1.0}) {
            rows.push_back(sign * h);
            rows.push_back(sign * towards * f * u);
            // The same sum reached from a neighbour, so both terms carry bits.
            rows.push_back(sign * (h + u));
            rows.push_back(sign * (towards * f * u - u));
          }
        }
      }
    }
  }
  const int count = static_cast<int>(rows.size() / 2);
  std::vector<double> sums(count);
  ColumnSums(rows.data(), count, 2, sums.data());
  for (int r = 0; r < count; ++r) {
    const std::vector<double> row{rows[2 * size_t(r)], rows[2 * size_t(r) + 1]};
    const double want = Reference(row);
    const double got = ColumnSum(row.data(), 2);
    ASSERT_TRUE(SameBits(got, want)) << row[0] << " + " << row[1] << ": got " << got << " want " << want;
    ASSERT_TRUE(SameBits(sums[r], want)) << row[0] << " + " << row[1] << " four to a vector: got " << sums[r];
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
