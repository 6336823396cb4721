/*
 * Checks how a histogram sorts values into bins and keeps its counts. Bins 1 to NumBins cover the
 * range from MinValue up to, but not including, MaxValue; bin 0 takes what lies below it and bin
 * NumBins + 1 what lies at or above MaxValue. The tests build a histogram with Make, feed it
 * values and read Bins. One of them holds BinOf and CountValues against a plain linear search.
 */
#include "histogram/THistogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "tests/HistogramCounts.h"

namespace {

THistogram Make(int bins, double lo, double hi) {
  THistogram h;
  h.SetNumBins(bins);
  h.SetMinValue(lo);
  h.SetMaxValue(hi);
  return h;
}

TEST(HistogramTest, StartsWithDefaults) {
  THistogram h;
  EXPECT_EQ(h.NumBins, 10);
  EXPECT_EQ(h.MinValue, 0.0);
  EXPECT_EQ(h.MaxValue, 1.0);
  // No edges are laid out yet: they stay 0.0 until a setter runs, as SetNumBins alone does in the
  // last test.
  for (const TBin& bin : h.Bins) {
    EXPECT_EQ(bin.Count, 0);
    EXPECT_EQ(bin.LowerEdge, 0.0);
  }
}

TEST(HistogramTest, ValuesGoToTheBinThatStartsAtOrBelowThem) {
  THistogram h = Make(4, 0.0, 1.0);
  EXPECT_EQ(h.Bins[0].LowerEdge, -1e300);
  EXPECT_EQ(h.Bins[2].LowerEdge, 0.25);
  EXPECT_EQ(h.Bins[5].LowerEdge, 1.0);
  const struct {
    double x;
    int bin;
  } cases[] = {{0.0, 1}, {0.25, 2}, {0.2499, 1}, {0.5, 3}, {0.75, 4}, {0.9, 4},
               {1.0, 5}, {7.0, 5},  {-0.1, 0},   {-1e308, 0}, {std::nan(""), 0}};
  for (const auto& c : cases) {
    // Each value goes into a fresh copy, so exactly one count may appear in the whole array,
    // unused bins included. -1e308 lands in bin 0 although it lies below that bin's edge of
    // -1e300, and so does NaN.
    THistogram counted = h;
    counted.AddValue(c.x);
    for (int i = 0; i < MaxBins + 2; ++i) {
      EXPECT_EQ(counted.Bins[i].Count, i == c.bin ? 1 : 0) << "x " << c.x << " bin " << i;
    }
  }
}

TEST(HistogramTest, ValueOnInnerEdgeGoesToUpperBin) {
  THistogram h = Make(3, -1.5, 1.5);
  h.AddValue(-0.5);
  h.AddValue(0.5);
  EXPECT_EQ(h.Bins[2].Count, 1);
  EXPECT_EQ(h.Bins[3].Count, 1);
}

TEST(HistogramTest, EmptyRangeCountsEverythingOutside) {
  THistogram h = Make(5, 2.0, 2.0);
  // With both ends at 2.0 no value can lie inside: 1.0 and 1.999 fall in bin 0, 2.0 and 3.0 in bin
  // 6.
  for (double x : {1.0, 2.0, 3.0, 1.999}) h.AddValue(x);
  EXPECT_EQ(h.Bins[0].Count, 2);
  EXPECT_EQ(h.Bins[6].Count, 2);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(h.Bins[i].Count, 0);
}

TEST(HistogramTest, AddThenRemoveRestoresCountsAndTotalCountsEveryBin) {
  THistogram h = Make(7, -3.0, 3.0);
  const double values[] = {-5, -3, -1.2, 0, 0.1, 2.99, 3, 10};
  for (double x : values) h.AddValue(x);
  EXPECT_EQ(h.Total(), 8) << "underflow and overflow included";
  h.AddValue(0.5);
  h.RemoveValue(0.5);
  for (double x : values) h.RemoveValue(x);
  for (const TBin& bin : h.Bins) EXPECT_EQ(bin.Count, 0);
  h.AddValue(1.0);
  h.ClearCounts();
  for (const TBin& bin : h.Bins) EXPECT_EQ(bin.Count, 0);
}

TEST(HistogramTest, FastSearchAndCountingAgreeWithLinearSearchEverywhere) {
  std::mt19937_64 random(7);
  const struct {
    int bins;
    double lo, hi;
  } ranges[] = {{1, 0, 1},        {4, 0, 1},          {10, 0.2261, 0.7739}, {50, -1e-9, 1e-9},
                {33, 0, 1000.01}, {50, -1e300, 1e300}, {7, 5, 5},           {50, 0.1, 0.1 + 1e-15}};
  for (const auto& r : ranges) {
    THistogram h = Make(r.bins, r.lo, r.hi);
    std::vector<double> xs = {std::nan(""), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::infinity(), -1e308, 1e308, r.lo, r.hi};
    for (int i = 0; i <= r.bins + 1; ++i) {
      const double edge = h.Bins[i].LowerEdge;
      // A rounding slip in the fast search would show one double away from an edge, so each edge
      // is tried with both its neighbours.
      xs.insert(xs.end(), {edge, std::nextafter(edge, -INFINITY), std::nextafter(edge, INFINITY)});
    }
    std::uniform_real_distribution<double> inside(r.lo - (r.hi - r.lo), r.hi + (r.hi - r.lo));
    for (int i = 0; i < 2000; ++i) xs.push_back(inside(random));
    TBinCounts linear{}, counted{};
    for (double x : xs) {
      ASSERT_EQ(h.BinOf(x), LinearBin(h, x)) << "x " << x << " bins " << r.bins;
      ++linear[LinearBin(h, x)];
    }
    h.CountValues(xs.data(), static_cast<int>(xs.size()), counted);
    EXPECT_EQ(counted, linear) << "bins " << r.bins;
  }
}

TEST(HistogramTest, BinCountOutsideOneToFiftyIsRefused) {
  THistogram h;
  EXPECT_THROW(h.SetNumBins(0), std::invalid_argument);
  EXPECT_THROW(h.SetNumBins(MaxBins + 1), std::invalid_argument);
  // A refused count leaves the old one in place.
  EXPECT_EQ(h.NumBins, 10);
  h.SetNumBins(MaxBins);
  EXPECT_EQ(h.Bins[MaxBins + 1].LowerEdge, 1.0);
}

}  // namespace
