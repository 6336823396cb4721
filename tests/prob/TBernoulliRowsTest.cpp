#include "prob/TBernoulliRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct TRows {
  std::vector<double> Out;
  uint32_t State;
};

// One draw at a time, straight from the definition of the stream.
TRows ReferenceRows(uint32_t seed, uint64_t threshold, int64_t n, int m) {
  TRows r{std::vector<double>(m, 0.0), seed};
  for (int j = 0; j < m; ++j) {
    for (int64_t i = 0; i < n; ++i) {
      r.State = r.State * 134775813u + 1u;
      if (r.State < threshold) r.Out[j] += 1;
    }
  }
  return r;
}

// Runs one path with a sentinel after out[m - 1] to catch overruns.
TRows RunPath(TSimdPath path, uint32_t seed, uint64_t threshold, int64_t n, int m) {
  std::vector<double> buf(m + 1, -7.0);
  const uint32_t state = CountBelowRowsWith(path, seed, threshold, n, m, buf.data());
  EXPECT_EQ(buf[m], -7.0) << "wrote past out[m - 1]";
  buf.pop_back();
  return {std::move(buf), state};
}

std::vector<TSimdPath> SupportedPaths() {
  std::vector<TSimdPath> paths;
  for (TSimdPath p : {TSimdPath::Plain, TSimdPath::Portable, TSimdPath::Sse, TSimdPath::Avx2, TSimdPath::Avx512})
    if (SimdPathSupported(p)) paths.push_back(p);
  return paths;
}

std::string Describe(TSimdPath path, uint32_t seed, uint64_t threshold, int64_t n, int m) {
  static const char* const kNames[] = {"Plain", "Portable", "Sse", "Avx2", "Avx512"};
  return std::string(kNames[static_cast<int>(path)]) + " seed=" + std::to_string(seed) +
         " threshold=" + std::to_string(threshold) + " n=" + std::to_string(n) +
         " m=" + std::to_string(m);
}

// Asserts equal states and outputs, naming the first differing out[j].
void AssertSameRows(const TRows& got, const TRows& want, const std::string& what) {
  ASSERT_EQ(got.State, want.State) << what;
  ASSERT_EQ(got.Out.size(), want.Out.size()) << what;
  if (got.Out == want.Out) return;
  for (size_t j = 0; j < got.Out.size(); ++j)
    ASSERT_EQ(got.Out[j], want.Out[j]) << what << " j=" << j;
}

// Compares every supported path against the reference.
void ExpectAllPathsMatch(uint32_t seed, uint64_t threshold, int64_t n, int m) {
  const TRows want = ReferenceRows(seed, threshold, n, m);
  for (TSimdPath path : SupportedPaths())
    AssertSameRows(RunPath(path, seed, threshold, n, m), want,
                   Describe(path, seed, threshold, n, m));
}

uint64_t ThresholdOf(double p) {
  if (p <= 0) return 0;
  if (p >= 1) return uint64_t{1} << 32;
  return static_cast<uint64_t>(std::ceil(std::ldexp(p, 32)));
}

TEST(CountBelowRowsTest, EveryPathMatchesScalarLoop) {
  const uint32_t seeds[] = {0u, 1u, 0xFFFFFFFFu, 0x9E3779B9u, 0x2545F491u};
  std::vector<uint64_t> thresholds;
  for (double p : {0.0, 1e-9, 1e-5, 0.3, 0.5, 0.99999, 1 - std::ldexp(1.0, -33), 1.0})
    thresholds.push_back(ThresholdOf(p));
  // Where the split into 16-bit halves changes form, plus a value above 2^32.
  for (uint64_t t : std::initializer_list<uint64_t>{0xFFFF, 0x10000, 0x10001, 0xFFFF0000,
                                                    0xFFFF0001, 0xFFFFFFFF,
                                                    (uint64_t{1} << 32) + 5})
    thresholds.push_back(t);
  const int64_t ns[] = {0, 1, 2, 3, 7, 57, 59, 64, 999, 1000};
  const int ms[] = {0, 1, 7, 1000};

  for (uint32_t seed : seeds)
    for (uint64_t t : thresholds)
      for (int64_t n : ns)
        for (int m : ms) {
          ExpectAllPathsMatch(seed, t, n, m);
          if (HasFatalFailure()) return;
        }
}

// Long runs pass through the 2^16-draw cycle of the low half several times;
// the seeds, 1025 draws apart on one stream, start at spread-out points of it.
// Splitting a run at the returned state must not change anything.
TEST(CountBelowRowsTest, LongRunsAcrossLowHalfCycleAndChainedCalls) {
  std::vector<uint32_t> seeds;
  uint32_t s = 0xDEADBEEFu;
  for (int i = 0; i < 8; ++i) {
    seeds.push_back(s);
    s = ReferenceRows(s, 0, 1025, 1).State;
  }
  const uint64_t t = 0x4CCCCCCDu;  // p = 0.3
  for (uint32_t seed : seeds) {
    for (int64_t n : {1, 3, 1000}) {
      const int m = static_cast<int>(300000 / n);
      const TRows whole = ReferenceRows(seed, t, n, m);
      const int first = m / 3 + 1;
      for (TSimdPath path : SupportedPaths()) {
        const std::string what = Describe(path, seed, t, n, m);
        AssertSameRows(RunPath(path, seed, t, n, m), whole, what);
        TRows split = RunPath(path, seed, t, n, first);
        const TRows rest = RunPath(path, split.State, t, n, m - first);
        split.Out.insert(split.Out.end(), rest.Out.begin(), rest.Out.end());
        split.State = rest.State;
        AssertSameRows(split, whole, what + " split");
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Each thread keeps its own per-threshold table; two threads alternating
// different thresholds must not see each other's.
TEST(CountBelowRowsTest, ConcurrentCallsWithDifferentThresholds) {
  const int64_t n = 1000;
  const int m = 400;
  const uint64_t thresholds[2] = {0x80000000u, 0x12345678u};
  const TRows want[2] = {ReferenceRows(99, thresholds[0], n, m),
                         ReferenceRows(99, thresholds[1], n, m)};
  bool ok[2] = {true, true};
  auto work = [&](int k) {
    std::vector<double> out(m);
    for (int round = 0; round < 20; ++round) {
      const int which = (k + round) & 1;
      const uint32_t state = CountBelowRows(99, thresholds[which], n, m, out.data());
      if (state != want[which].State || out != want[which].Out) ok[k] = false;
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  EXPECT_TRUE(ok[0]);
  EXPECT_TRUE(ok[1]);
}

}  // namespace
