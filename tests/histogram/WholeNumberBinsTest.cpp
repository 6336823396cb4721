#include "histogram/WholeNumberBins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "histogram/THistogram.h"
#include "platform/FloatMath.h"

namespace {

THistogram Laid(const TBinLayout& layout) {
  THistogram h;
  h.SetNumBins(layout.Bins);
  h.SetMinValue(layout.Lower);
  h.SetMaxValue(layout.Upper);
  return h;
}

// The lattice point j / perUnit as the run computes a mean: the whole-number
// sum divided in long double, rounded to double.
double LatticePoint(int64_t j, int64_t perUnit) { return static_cast<double>(FDiv(j, perUnit)); }

// The x-mean range of a run: mu -/+ 3 standard errors, rounded as the run rounds it.
std::pair<double, double> MeanRange(double mu, TExtended variance, int m) {
  const TExtended se = FSqrt(FDiv(variance, m));
  return {FStore(mu - 3 * se), FStore(mu + 3 * se)};
}

TEST(WholeNumberBinsTest, EveryBinHoldsAnEqualRunOfTheWholeNumbers) {
  const struct {
    const char* what;
    int64_t lo, hi;
  } cases[] = {{"Bernoulli", 0, 1}, {"binomial(10, p)", 0, 10},     {"die", 1, 6},          {"Poisson-like", 0, 14},
               {"one value", 5, 5}, {"one negative value", -7, -7}, {"across zero", -3, 40}};
  for (const auto& c : cases) {
    const int64_t values = c.hi - c.lo + 1;
    for (int maxBins = 1; maxBins <= MaxBins; ++maxBins) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(maxBins) + " bins");
      const TBinLayout layout = WholeNumberBins(c.lo, c.hi, maxBins);
      ASSERT_GE(layout.Bins, 1);
      ASSERT_LE(layout.Bins, maxBins);
      EXPECT_EQ(layout.Lower, c.lo - 0.5);
      const double width = (layout.Upper - layout.Lower) / layout.Bins;
      ASSERT_EQ(width, std::floor(width));
      // As few values per bin as the bin count allows: one each when they fit.
      EXPECT_LT((width - 1) * maxBins, values);

      THistogram h = Laid(layout);
      for (int64_t v = c.lo; v <= c.hi; ++v) h.AddValue(static_cast<double>(v));
      EXPECT_EQ(h.Bins[0].Count, 0);
      EXPECT_EQ(h.Bins[layout.Bins + 1].Count, 0);
      for (int i = 1; i < layout.Bins; ++i) EXPECT_EQ(h.Bins[i].Count, width) << "bin " << i;
      // The last bin may reach past hi, but never past all of lo .. hi.
      EXPECT_GE(h.Bins[layout.Bins].Count, 1);
      EXPECT_LE(h.Bins[layout.Bins].Count, width);
      // Edges half-way between whole numbers: a bin of one value is centred on it.
      for (double edge : h.LowerEdges()) EXPECT_EQ(edge - std::floor(edge), 0.5) << "edge " << edge;
    }
  }
}

TEST(WholeNumberBinsTest, AMillionValuesShareFiftyBinsAndTheLastReachesPastTheEnd) {
  const TBinLayout million = WholeNumberBins(0, 999999, 50);
  EXPECT_EQ(million.Lower, -0.5);
  EXPECT_EQ(million.Upper, 999999.5);
  EXPECT_EQ(million.Bins, 50);

  // One value more takes 20001 per bin; the last bin ends 49 past hi.
  const TBinLayout more = WholeNumberBins(0, 1000000, 50);
  EXPECT_EQ(more.Upper, 1000049.5);
  EXPECT_EQ(more.Bins, 50);
  THistogram h = Laid(more);
  for (int v = 0; v <= 1000000; ++v) h.AddValue(v);
  for (int i = 1; i < 50; ++i) EXPECT_EQ(h.Bins[i].Count, 20001) << "bin " << i;
  EXPECT_EQ(h.Bins[50].Count, 1000001 - 49 * 20001);
  EXPECT_EQ(h.Bins[51].Count, 0);

  // The extremes still give exact half-way edges.
  const TBinLayout widest = WholeNumberBins(-MaxLatticeSteps, MaxLatticeSteps, 1);
  EXPECT_EQ(widest.Lower, -MaxLatticeSteps - 0.5);
  EXPECT_EQ(widest.Upper, MaxLatticeSteps + 0.5);
}

TEST(WholeNumberBinsTest, RejectsWhatItCannotLayOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_THROW(WholeNumberBins(1, 0, 10), std::invalid_argument);
  EXPECT_THROW(WholeNumberBins(0, 1, 0), std::invalid_argument);
  EXPECT_THROW(WholeNumberBins(0, MaxLatticeSteps + 1, 10), std::invalid_argument);
  EXPECT_THROW(WholeNumberBins(-MaxLatticeSteps - 1, 0, 10), std::invalid_argument);
  EXPECT_THROW(LatticeBins(1.0, 0.0, 30, 0.5, 10), std::invalid_argument);
  EXPECT_THROW(LatticeBins(0.0, 1.0, 30, 0.5, 0), std::invalid_argument);
  EXPECT_THROW(LatticeBins(0.0, 1.0, 0, 0.5, 10), std::invalid_argument);
  EXPECT_THROW(LatticeBins(nan, 1.0, 30, 0.5, 10), std::invalid_argument);
  EXPECT_THROW(LatticeBins(0.0, inf, 30, 0.5, 10), std::invalid_argument);
  EXPECT_THROW(LatticeBins(0.0, 1e12, 30, 0.5, 10), std::invalid_argument);  // 3e13 steps
  // A centre off the lattice, out of range or NaN only moves the anchor.
  EXPECT_NO_THROW(LatticeBins(0.0, 1.0, 30, nan, 10));
  EXPECT_NO_THROW(LatticeBins(0.0, 1.0, 30, 1e300, 10));
}

// Bernoulli p = 0.1, m = 30, 10 x-mean bins: the range 0.1 -/+ 3 SE holds 9.9
// steps of 1/30, and ten equal bins over it (0.0329 wide) leave every fourth
// or fifth bin without a possible mean.
TEST(LatticeBinsTest, MeansOfThirtyBernoullisFillEveryBin) {
  const auto [lo, hi] = MeanRange(0.1, 0.09L, 30);
  const struct {
    int maxBins;
    int steps;  // lattice points per bin
    int bins;
    double lower;
  } cases[] = {
      {10, 3, 5, -4.5 / 30},  // one step per bin would need 11 bins, two leave 0.1 off a centre
      {11, 1, 11, -2.5 / 30},
      {5, 3, 5, -4.5 / 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxBins) + " bins");
    const TBinLayout layout = LatticeBins(lo, hi, 30, 0.1, c.maxBins);
    ASSERT_EQ(layout.Bins, c.bins);
    EXPECT_DOUBLE_EQ(layout.Lower, c.lower);
    EXPECT_DOUBLE_EQ(layout.Upper, c.lower + c.bins * c.steps / 30.0);

    THistogram h = Laid(layout);
    for (int j = -30; j <= 60; ++j) h.AddValue(LatticePoint(j, 30));
    for (int i = 1; i <= layout.Bins; ++i) EXPECT_EQ(h.Bins[i].Count, c.steps) << "bin " << i;
    // The mean 0.1 is its bin's centre.
    const int bin = h.BinOf(0.1);
    EXPECT_NEAR((h.Bins[bin].LowerEdge + h.Bins[bin + 1].LowerEdge) / 2, 0.1, 1e-12);
  }
}

TEST(LatticeBinsTest, BinomialTenValuesGetABinEachWhenTheBinsAllow) {
  // Centred on the mean 1, one value per bin, so 0 keeps a bin.
  const TBinLayout aligned = LatticeBins(0.0, 10.01, 1, 1.0, 11);
  EXPECT_EQ(aligned.Lower, -0.5);
  EXPECT_EQ(aligned.Upper, 10.5);
  EXPECT_EQ(aligned.Bins, 11);
  EXPECT_EQ(LatticeBins(0.0, 10.01, 1, 1.0, 10).Bins, 4);  // three values per bin, 0 .. 2 first
  EXPECT_NE(Laid(aligned).BinOf(0), Laid(aligned).BinOf(1));
  // Counted from lo, whole-number bins give each value its own bin from 11 bins
  // on, and pair 0 with 1 below that.
  EXPECT_NE(Laid(WholeNumberBins(0, 10, 11)).BinOf(0), Laid(WholeNumberBins(0, 10, 11)).BinOf(1));
  EXPECT_EQ(Laid(WholeNumberBins(0, 10, 10)).BinOf(0), Laid(WholeNumberBins(0, 10, 10)).BinOf(1));
}

struct TLatticeCase {
  const char* what;
  double lo, hi;
  int64_t perUnit;
  double centre;
  int64_t anchor;  // in steps: the lattice point the bins are aligned on
};

// Checks a layout of c for maxBins: it covers [lo, hi] in at most maxBins bins,
// none more than needed; every bin holds exactly k lattice points as the run
// computes them, its edges half-way between two; the anchor sits at its bin's
// centre (odd k) or half a step below it (even k); a narrower bin (of odd
// width when the anchor is the centre) would need more bins.
void ExpectLatticeLayout(const TLatticeCase& c, int maxBins) {
  const TBinLayout layout = LatticeBins(c.lo, c.hi, c.perUnit, c.centre, maxBins);
  ASSERT_GE(layout.Bins, 1);
  ASSERT_LE(layout.Bins, maxBins);
  EXPECT_LE(layout.Lower, c.lo);
  EXPECT_GE(layout.Upper, c.hi);
  const long double d = c.perUnit;
  const double width = (layout.Upper - layout.Lower) / layout.Bins;
  EXPECT_GT(layout.Lower + width, c.lo);
  if (layout.Bins > 1) {
    EXPECT_LT(layout.Upper - width, c.hi);
  }
  const int64_t k = FRound(TExtended(width) * c.perUnit);
  ASSERT_GE(k, 1);

  const THistogram h = Laid(layout);
  const auto edges = h.LowerEdges();
  int64_t previous = 0;
  for (size_t i = 0; i < edges.size(); ++i) {
    const TExtended edgeSteps = TExtended(edges[i]) * c.perUnit;
    EXPECT_NEAR(static_cast<double>(edgeSteps - ExtFloor(edgeSteps)), 0.5, 0.05) << "edge " << i;
    // The lattice points either side of the edge fall either side of it.
    const int64_t firstAbove = FRound(edgeSteps + 0.5_ext);
    EXPECT_EQ(h.BinOf(LatticePoint(firstAbove, c.perUnit)), static_cast<int>(i) + 1) << "edge " << i;
    EXPECT_EQ(h.BinOf(LatticePoint(firstAbove - 1, c.perUnit)), static_cast<int>(i)) << "edge " << i;
    if (i > 0) {
      EXPECT_EQ(firstAbove - previous, k) << "bin " << i;
    }
    previous = firstAbove;
  }

  const int64_t even = k % 2 == 0 ? 1 : 0;
  const long double anchorOffset = std::fmod(c.anchor - layout.Lower * d, static_cast<long double>(k));
  EXPECT_NEAR(anchorOffset < 0 ? anchorOffset + k : anchorOffset, (k - even) / 2.0L, 0.05L);

  const bool centred = std::fabs(c.centre * d - c.anchor) < 1e-6L;
  if (centred) {
    EXPECT_EQ(k % 2, 1) << "the centre is no bin's centre";
  }
  if (k > (centred ? 2 : 1)) {
    const int64_t fewer = k - (centred ? 2 : 1);
    const long double fewerBinLower = c.anchor - (fewer - (fewer % 2 == 0 ? 1 : 0)) / 2.0L;
    const long double needed =
        std::ceil((c.hi * d - fewerBinLower) / fewer) - std::floor((c.lo * d - fewerBinLower) / fewer);
    EXPECT_GT(std::max(needed, 1.0L), maxBins) << k - 1 << " steps per bin would do";
  }
}

TEST(LatticeBinsTest, EveryBinHoldsTheSameNumberOfLatticePointsForEachBinCount) {
  const auto bernoulliMeans = MeanRange(0.1, 0.09L, 30);
  const auto dieSums = MeanRange(21.0, 6 * 35 / 12.0L, 1);  // a sum of 6 is a "mean" of one
  const auto poissonMeans = MeanRange(3.3, 3.3L, 7);
  const auto wideDieMeans = MeanRange(500000000.5, (1e18L - 1) / 12, 1000);
  const TLatticeCase cases[] = {
      {"mean of 30 Bernoulli(0.1)", bernoulliMeans.first, bernoulliMeans.second, 30, 0.1, 3},
      {"Binomial(10, 0.1) values", 0.0, 10.01, 1, 1.0, 1},
      {"sum of 6 die rolls", dieSums.first, dieSums.second, 1, 21.0, 21},
      {"median of 4 die rolls", 1.0, 6.0, 2, 3.5, 7},
      {"mean 3.3 of 7 off the lattice", poissonMeans.first, poissonMeans.second, 7, 3.3, 23},
      {"mean 0.3 of 7 off the lattice and the range", 0.0, 0.9, 7, 0.3, 3},
      {"centre below the range", 0.2, 0.52, 30, 0.1, 11},
      {"ends on half steps", LatticePoint(1, 6), LatticePoint(5, 6), 3, LatticePoint(1, 3), 1},
      {"no lattice point in the range", 0.31, 0.32, 30, 0.315, 9},
      {"one value", 0.1, 0.1, 30, 0.1, 3},
      {"mean of 1000 rolls of a die 1 .. 1e9", wideDieMeans.first, wideDieMeans.second, 1000, 500000000.5,
       500000000500},
      {"near the largest range", -1.7e10, 1.7e10, 1000, 0.0, 0},
  };
  for (const TLatticeCase& c : cases) {
    for (int maxBins = 1; maxBins <= MaxBins; ++maxBins) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(maxBins) + " bins");
      ExpectLatticeLayout(c, maxBins);
    }
  }
}

}  // namespace
