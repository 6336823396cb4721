#include "histogram/TBinArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "histogram/THistogram.h"
#include "histogram/WholeNumberBins.h"
#include "prob/TPopulation.h"
#include "prob/TProbDistDef.h"
#include "sim/TRun.h"
#include "tests/HistogramCounts.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

constexpr TSimdPath VectorPaths[] = {TSimdPath::Portable, TSimdPath::Sse, TSimdPath::Avx2, TSimdPath::Avx512};

const char* PathName(TSimdPath path) {
  switch (path) {
    case TSimdPath::Plain: return "plain";
    case TSimdPath::Portable: return "portable";
    case TSimdPath::Sse: return "sse4.1";
    case TSimdPath::Avx2: return "avx2";
    case TSimdPath::Avx512: return "avx512";
  }
  return "?";
}

THistogram Make(int bins, double lo, double hi) {
  THistogram h;
  h.SetNumBins(bins);
  h.SetMinValue(lo);
  h.SetMaxValue(hi);
  return h;
}

TBinArithmetic ArithmeticOf(const THistogram& h) { return TBinArithmetic(h.LowerEdges().data(), h.NumBins); }

TBinCounts LinearCounts(const THistogram& h, const double* values, int count) {
  TBinCounts counts{};
  for (int j = 0; j < count; ++j) ++counts[LinearBin(h, values[j])];
  return counts;
}

// Values at, next to and two steps from x.
void AddAround(std::vector<double>& xs, double x) {
  const double below = std::nextafter(x, -Inf), above = std::nextafter(x, Inf);
  xs.insert(xs.end(), {x, below, above, std::nextafter(below, -Inf), std::nextafter(above, Inf)});
}

// The values a fault would hide behind: every edge and its neighbours, the
// values where arithmetic stops being sure of a bin (t a margin from a whole
// number), the ends of the doubles, zeros, denormals, infinities and NaN.
std::vector<double> Adversarial(const THistogram& h) {
  std::vector<double> xs = {NaN, -NaN, Inf, -Inf, 0.0, -0.0, std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max()};
  for (double tiny : {std::numeric_limits<double>::denorm_min(), 1e-310, std::numeric_limits<double>::min()}) {
    AddAround(xs, tiny);
    AddAround(xs, -tiny);
  }
  for (double edge : h.LowerEdges()) AddAround(xs, edge);
  const TBinArithmetic arithmetic = ArithmeticOf(h);
  if (arithmetic.Usable()) {
    const double width = (h.MaxValue - h.MinValue) / h.NumBins;
    for (int i = -1; i <= h.NumBins + 1; ++i) {
      for (double off : {-2.0, -1.0, 1.0, 2.0}) AddAround(xs, h.MinValue + (i + off * arithmetic.Margin()) * width);
      AddAround(xs, h.MinValue + (i + 0.5) * width);
    }
  }
  return xs;
}

// Every path counts `xs` as the search does: all at once, every prefix up to
// and past the tallies' threshold (the groups' tails), and each value alone in
// two full groups.
void ExpectCountsOfSearch(const THistogram& h, const std::vector<double>& xs, const std::string& where,
                          bool eachAlone) {
  const int n = static_cast<int>(xs.size());
  for (TSimdPath path : VectorPaths) {
    const std::string at = where + " on " + PathName(path);
    TBinCounts counted{};
    h.CountValuesOn(path, xs.data(), n, counted);
    ASSERT_EQ(counted, LinearCounts(h, xs.data(), n)) << at;
    for (int prefix = 0; prefix <= std::min(n, 80); ++prefix) {
      TBinCounts part{};
      h.CountValuesOn(path, xs.data(), prefix, part);
      ASSERT_EQ(part, LinearCounts(h, xs.data(), prefix)) << at << ", first " << prefix;
    }
    if (!eachAlone) continue;
    for (double x : xs) {
      const std::vector<double> copies(16, x);
      TBinCounts alone{};
      h.CountValuesOn(path, copies.data(), 16, alone);
      TBinCounts expected{};
      expected[LinearBin(h, x)] = 16;
      ASSERT_EQ(alone, expected) << at << ", x " << x;
    }
  }
}

// The range shapes beside a kind's own: huge, tiny, negative, narrow beside
// its size (a wide margin, or no arithmetic at all), denormal, one bin, the
// most bins, and whole-number bins with their edges at halves.
struct TShape {
  const char* Name;
  int Bins;
  double Lo, Hi;
};

std::vector<TShape> Shapes() {
  std::vector<TShape> shapes = {{"huge", 50, -1e300, 1e300},
                                {"overflowing", 20, -1e308, 1.5e308},
                                {"tiny", 7, -1e-300, 3e-300},
                                {"negative", 13, -7.3, -2.1},
                                {"narrow", 7, 1e6, 1e6 + 1e-6},
                                {"too narrow", 50, 1e6, 1e6 + 1e-9},
                                {"denormal", 3, 0, 1e-310},
                                {"one bin", 1, 0.1, 0.7},
                                {"fifty", 50, -3.14159, 2.71828},
                                {"empty", 5, 2, 2}};
  for (const TBinLayout& w : {WholeNumberBins(0, 10, 50), WholeNumberBins(-3, 1000, 50),
                              WholeNumberBins(0, 1, 10), WholeNumberBins(1000000, 1000049, 50)})
    shapes.push_back({"whole numbers", w.Bins, w.Lower, w.Upper});
  const TBinLayout sevenths = LatticeBins(-2, 5, 7, 1.0, 41);
  shapes.push_back({"sevenths", sevenths.Bins, sevenths.Lower, sevenths.Upper});
  return shapes;
}

// Every kind at its start values, as a run draws and counts them.
TProbDist StartDist(int kind) {
  TProbDist dist;
  dist.SetDistType(static_cast<TDistType>(kind));
  dist.Params = StartParams;
  std::vector<double> values(1000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = double(i % 37) * 0.5;
  dist.Population = std::make_shared<const TPopulation>(values);
  return dist;
}

TEST(BinArithmeticTest, CountsEveryKindsValuesAsTheSearchInItsRunsBinsAndEveryShape) {
  for (int kind = 0; kind < DistKindCount; ++kind) {
    const TProbDist dist = StartDist(kind);
    uint32_t stream = 7 + kind;
    TRun run;
    run.Reset(dist, 10, 1, 10, 10, stream);
    std::vector<double> values(3000);
    for (double& x : values) x = dist.Sample(stream);
    const THistogram& own = run.CumHist;
    ASSERT_TRUE(ArithmeticOf(own).Usable()) << DistNames[kind];
    std::vector<double> xs = values;
    const std::vector<double> edges = Adversarial(own);
    xs.insert(xs.end(), edges.begin(), edges.end());
    ExpectCountsOfSearch(own, xs, std::string(DistNames[kind]) + "'s own bins", false);
    ExpectCountsOfSearch(own, edges, std::string(DistNames[kind]) + "'s own edges", true);

    // The same values moved into each shape, where they lie as in the kind's
    // own range, and the kind's values as they are.
    const double lo = own.MinValue, hi = own.MaxValue;
    for (const TShape& s : Shapes()) {
      const THistogram h = Make(s.Bins, s.Lo, s.Hi);
      std::vector<double> moved = values;
      for (double& x : moved) {
        const double share = (x - lo) / (hi - lo);
        x = s.Lo * (1 - share) + s.Hi * share;
      }
      moved.insert(moved.end(), values.begin(), values.end());
      const std::vector<double> near = Adversarial(h);
      moved.insert(moved.end(), near.begin(), near.end());
      ExpectCountsOfSearch(h, moved, std::string(DistNames[kind]) + " in " + s.Name, kind == 0);
    }
  }
}

TEST(BinArithmeticTest, WholeNumbersAreAllPlacedByArithmetic) {
  // On half-way edges and on the edges themselves: none is searched.
  for (const TBinLayout& w : {WholeNumberBins(0, 10, 50), WholeNumberBins(-3, 1000, 50), WholeNumberBins(0, 1, 10),
                              TBinLayout{0, 1, 10}, TBinLayout{-10, 10, 20}, TBinLayout{0, 1000, 50}}) {
    const THistogram h = Make(w.Bins, w.Lower, w.Upper);
    std::vector<double> xs;
    for (int v = -5; v <= 1005; ++v) xs.push_back(v);
    TBinCounts counts{};
    std::vector<int32_t> doubtful(xs.size());
    for (TSimdPath path : VectorPaths)
      EXPECT_EQ(ArithmeticOf(h).Count(path, xs.data(), static_cast<int>(xs.size()), counts.data(), doubtful.data()), 0)
          << w.Lower << " .. " << w.Upper << " on " << PathName(path);
  }
}

TEST(BinArithmeticTest, ArithmeticIsUsedWhereDoublesFollowTheEdgesAndItsMarginIsTight) {
  const struct {
    int bins;
    double lo, hi;
    double margin;  // 0: not usable
  } cases[] = {
      {10, -4, 4, 0x1p-40},     {50, 0, 1, 0x1p-40},       {1, 0.1, 0.7, 0x1p-40},
      {50, -1e300, 1e300, 0x1p-40},
      {7, 1e6, 1e6 + 1e-6, 0x1p-11},   // edges up to 4e-4 bins from where arithmetic puts them
      {10, 1e6, 1e6 + 1e-6, 0x1p-40},  // 8590 units of the last place: every edge exact
      {50, 1e6, 1e6 + 1e-9, 0},        // edges whole bins off
      {20, -1e308, 1.5e308, 0},        // the range overflows
      {3, 0, 1e-310, 0},               // bins per unit overflow
      {5, 2, 2, 0},                    // no range
  };
  for (const auto& c : cases) {
    const TBinArithmetic a = ArithmeticOf(Make(c.bins, c.lo, c.hi));
    EXPECT_EQ(a.Usable(), c.margin > 0) << c.lo << " .. " << c.hi;
    EXPECT_EQ(a.Margin(), c.margin) << c.lo << " .. " << c.hi;
  }
  EXPECT_FALSE(TBinArithmetic().Usable());
}

TEST(BinArithmeticTest, PlainPathLeavesEveryValueToTheSearchAndOthersOnlyNaN) {
  const THistogram h = Make(4, 0, 1);
  const double xs[] = {0.1, NaN, 0.25, 0.3, 0.75, 2.0, -1.0, 0.5, 0.9, NaN, 0.0, 1.0};
  constexpr int N = 12;
  std::vector<int32_t> plain(N), fast(N);
  TBinCounts counts{};
  const TBinArithmetic a = ArithmeticOf(h);
  ASSERT_EQ(a.Count(TSimdPath::Plain, xs, N, counts.data(), plain.data()), N);
  for (int j = 0; j < N; ++j) EXPECT_EQ(plain[j], j);
  EXPECT_EQ(counts, TBinCounts{});
  for (TSimdPath path : VectorPaths) {
    TBinCounts placed{};
    ASSERT_EQ(a.Count(path, xs, N, placed.data(), fast.data()), 2) << PathName(path);
    EXPECT_EQ(fast[0], 1);
    EXPECT_EQ(fast[1], 9);
    // The edges 0, 0.25, 0.5, 0.75 and 1 in the bins above them.
    EXPECT_EQ(placed, (TBinCounts{1, 2, 2, 1, 2, 2})) << PathName(path);
  }
}

}  // namespace
