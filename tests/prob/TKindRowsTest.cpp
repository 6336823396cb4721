#include "prob/TKindRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/FloatMath.h"
#include "platform/Random.h"
#include "prob/TProbDistDef.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// What a row leaves behind: its values (all of them, or none after an error),
// the stream state, and the error kind if one was thrown.
struct TOutcome {
  std::vector<double> Values;
  uint32_t State = 0;
  std::optional<EArithError::TKind> Error;
};

struct TCase {
  const char* Name;
  TDistType Kind;
  double P1, P2;  // (a, b), lambda, p, or (mu, sigma^2)
};

TProbDist Make(const TCase& c) {
  TProbDist d;
  d.SetDistType(c.Kind);
  switch (c.Kind) {
    case dtUniform:
      d.Params[SlotA] = c.P1;
      d.Params[SlotB] = c.P2;
      break;
    case dtExponential:
      d.Params[SlotLambda] = c.P1;
      break;
    case dtGeometric:
      d.Params[SlotP] = c.P1;
      break;
    default:
      d.Params[SlotMu] = c.P1;
      d.Params[SlotSigmaSq] = c.P2;
      break;
  }
  return d;
}

// The reference: m calls of Sample.
TOutcome Scalar(const TCase& c, uint32_t seed, int m) {
  TProbDist d = Make(c);
  TOutcome r;
  r.State = seed;
  try {
    for (int j = 0; j < m; ++j) r.Values.push_back(d.Sample(r.State));
  } catch (const EArithError& e) {
    r.Error = e.Kind();
    r.Values.clear();
  }
  return r;
}

// One kernel call on `path`, the invariants computed as the scalar path does
// (parameter errors are TProbDist's business; these cases have none).
TOutcome Kernel(TSimdPath path, const TCase& c, uint32_t seed, int m) {
  TOutcome r;
  r.State = seed;
  std::vector<double> out(m + 1, -7.0);
  try {
    switch (c.Kind) {
      case dtUniform:
        UniformRowWith(path, r.State, c.P1, c.P2, m, out.data());
        break;
      case dtExponential:
        ExponentialRowWith(path, r.State, FDiv(1.0L, c.P1), m, out.data());
        break;
      case dtGeometric:
        GeometricRowWith(path, r.State, FLn(1.0_ext - c.P1), m, out.data());
        break;
      case dtNormal:
        NormalRowWith(path, r.State, FSqrt(c.P2), c.P1, m, out.data());
        break;
      case dtLognormal:
        LognormalRowWith(path, r.State, FSqrt(c.P2), c.P1, m, out.data());
        break;
      default:
        ADD_FAILURE() << "not a continuous kind";
    }
    EXPECT_EQ(out[m], -7.0) << "wrote past out[m - 1]";
    out.pop_back();
    r.Values = std::move(out);
  } catch (const EArithError& e) {
    r.Error = e.Kind();
  }
  return r;
}

std::vector<TSimdPath> Paths() {
  std::vector<TSimdPath> paths;
  for (TSimdPath p : {TSimdPath::Plain, TSimdPath::Portable, TSimdPath::Sse, TSimdPath::Avx2, TSimdPath::Avx512})
    if (SimdPathSupported(p)) paths.push_back(p);
  return paths;
}

const char* PathName(TSimdPath p) {
  static const char* const names[] = {"Plain", "Portable", "Sse", "Avx2", "Avx512"};
  return names[static_cast<int>(p)];
}

// Equal bit for bit (so -0 differs from 0 and NaN equals NaN).
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSame(const TOutcome& got, const TOutcome& want, const std::string& what) {
  ASSERT_EQ(got.Error.has_value(), want.Error.has_value()) << what;
  if (want.Error) {
    ASSERT_EQ(*got.Error, *want.Error) << what;
  }
  ASSERT_EQ(got.State, want.State) << what;
  ASSERT_EQ(got.Values.size(), want.Values.size()) << what;
  for (size_t j = 0; j < want.Values.size(); ++j)
    ASSERT_TRUE(SameBits(got.Values[j], want.Values[j]))
        << what << " j=" << j << " got " << got.Values[j] << " want " << want.Values[j];
}

void ExpectEveryPathMatches(const TCase& c, uint32_t seed, int m) {
  const TOutcome want = Scalar(c, seed, m);
  for (TSimdPath path : Paths())
    ExpectSame(Kernel(path, c, seed, m), want,
               std::string(c.Name) + " " + PathName(path) + " seed=" + std::to_string(seed) +
                   " m=" + std::to_string(m));
}

// The seed whose (k+1)-th draw leaves state 0, i.e. U = 0.
uint32_t SeedBeforeZeroAt(uint64_t k) {
  uint32_t inverse = RandMultiplier;
  for (int i = 0; i < 5; ++i) inverse *= 2u - RandMultiplier * inverse;
  const uint32_t beforeZero = (0u - RandIncrement) * inverse;
  return RandSkip(beforeZero, (uint64_t{1} << 32) - k);
}

const TCase kCases[] = {
    {"uniform 0..1", dtUniform, 0.0, 1.0},
    {"uniform -1..4", dtUniform, -1.0, 4.0},
    {"uniform reversed", dtUniform, 5.0, -0.1},
    {"uniform a = b", dtUniform, 3.0, 3.0},
    {"uniform huge", dtUniform, -1e308, 1e308},
    {"uniform tiny", dtUniform, 0.0, 1e-300},
    {"exponential 1", dtExponential, 1.0, 0},
    {"exponential 0.7", dtExponential, 0.7, 0},
    {"exponential 1e6", dtExponential, 1e6, 0},
    {"exponential 1e-200", dtExponential, 1e-200, 0},
    {"exponential overflow", dtExponential, 1e-306, 0},
    {"exponential infinite", dtExponential, Inf, 0},
    {"geometric 0.5", dtGeometric, 0.5, 0},
    {"geometric 0.2", dtGeometric, 0.2, 0},
    {"geometric 1 - 2^-53", dtGeometric, 1 - 0x1p-53, 0},
    {"geometric 1e-12", dtGeometric, 1e-12, 0},
    {"geometric 1e-15", dtGeometric, 1e-15, 0},
    {"geometric negative", dtGeometric, -0.5, 0},
    {"normal 0, 1", dtNormal, 0.0, 1.0},
    {"normal -3, 2", dtNormal, -3.0, 2.0},
    {"normal 1e5, 1e-10", dtNormal, 1e5, 1e-10},
    {"normal 10, 4 (many ties)", dtNormal, 10.0, 4.0},
    {"normal 0, 0", dtNormal, 0.0, 0.0},
    {"normal NaN mean", dtNormal, NaN, 1.0},
    {"lognormal 0, 1", dtLognormal, 0.0, 1.0},
    {"lognormal 1, 0.5", dtLognormal, 1.0, 0.5},
    {"lognormal -2, 4", dtLognormal, -2.0, 4.0},
    {"lognormal 1, 0.25", dtLognormal, 1.0, 0.25},
    {"lognormal near overflow", dtLognormal, 705.0, 1.0},
    {"lognormal overflow", dtLognormal, 1000.0, 1.0},
    {"lognormal subnormal", dtLognormal, -740.0, 1.0},
};

TEST(KindRowsTest, EveryPathMatchesScalarSamples) {
  const uint32_t seeds[] = {0u, 1u, 0xDEADBEEFu, SeedBeforeZeroAt(0), SeedBeforeZeroAt(700)};
  for (const TCase& c : kCases)
    for (uint32_t seed : seeds)
      for (int m : {0, 1, 7, 1000, 3001}) {
        ExpectEveryPathMatches(c, seed, m);
        if (HasFatalFailure()) return;
      }
}

// About 1 % of values take the scalar fallback; long rows exercise many of
// them, block and chunk seams, and (one-draw kinds) the split across threads.
TEST(KindRowsTest, LongRowsMatchScalarSamples) {
  const TCase cases[] = {{"uniform", dtUniform, -2.5, 7.0},
                         {"exponential", dtExponential, 0.37, 0},
                         {"geometric", dtGeometric, 0.5, 0},
                         {"geometric", dtGeometric, 0.013, 0},
                         {"normal", dtNormal, 0.0, 1.0},
                         {"normal", dtNormal, 10.0, 4.0},
                         {"normal, 64-bit sums landing on midpoints", dtNormal, 1e5, 1.0},
                         {"lognormal", dtLognormal, 0.0, 1.0}};
  const int m = KindRowSplitMin + 4321;
  for (const TCase& c : cases) {
    ExpectEveryPathMatches(c, SeedBeforeZeroAt(KindRowSplitMin / 2 + 1000), m);
    if (HasFatalFailure()) return;
  }
}

// The first failing value decides the error and the state, in either half of
// a split row: an exponential whose two smallest draws overflow.
TEST(KindRowsTest, ErrorInEitherHalfOfSplitRowMatchesScalar) {
  const TCase c{"exponential near max", dtExponential, 22.5 / std::numeric_limits<double>::max(), 0};
  const int m = 2 * KindRowSplitMin;
  for (uint64_t at : {uint64_t{100}, uint64_t{KindRowSplitMin} + 77}) {
    ExpectEveryPathMatches(c, SeedBeforeZeroAt(at), m);
    if (HasFatalFailure()) return;
  }
}

// Rows continue each other: two rows from the returned state equal one long row.
TEST(KindRowsTest, ChainedRowsEqualOneRow) {
  const TCase cases[] = {{"uniform", dtUniform, -1.0, 4.0},
                         {"exponential", dtExponential, 0.7, 0},
                         {"geometric", dtGeometric, 0.2, 0},
                         {"normal", dtNormal, -3.0, 2.0},
                         {"lognormal", dtLognormal, 1.0, 0.5}};
  for (const TCase& c : cases) {
    for (TSimdPath path : Paths()) {
      const TOutcome whole = Kernel(path, c, 4242, 1500);
      TOutcome first = Kernel(path, c, 4242, 499);
      const TOutcome rest = Kernel(path, c, first.State, 1001);
      first.Values.insert(first.Values.end(), rest.Values.begin(), rest.Values.end());
      first.State = rest.State;
      ExpectSame(first, whole, std::string(c.Name) + " " + PathName(path));
    }
  }
}

// TProbDist::SampleRow takes the fast path, including its parameter errors,
// which come before any draw or after the first as in Sample.
TEST(KindRowsTest, SampleRowMatchesSamplesIncludingParameterErrors) {
  const TCase cases[] = {{"geometric p = 1", dtGeometric, 1.0, 0},
                         {"geometric p = 0", dtGeometric, 0.0, 0},
                         {"geometric p > 1", dtGeometric, 1.5, 0},
                         {"geometric NaN", dtGeometric, NaN, 0},
                         {"exponential 0", dtExponential, 0.0, 0},
                         {"normal negative variance", dtNormal, 1.0, -1.0},
                         {"lognormal NaN variance", dtLognormal, 1.0, NaN},
                         {"normal infinite variance", dtNormal, 0.0, Inf},
                         {"normal", dtNormal, 2.0, 3.0},
                         {"exponential", dtExponential, 3.0, 0}};
  for (const TCase& c : cases) {
    const TOutcome want = Scalar(c, 77, 500);
    TProbDist d = Make(c);
    TOutcome got;
    std::vector<double> row(500);
    got.State = 77;
    try {
      d.SampleRowFrom(got.State, row.data(), 500);
      got.Values = row;
    } catch (const EArithError& e) {
      got.Error = e.Kind();
    }
    ExpectSame(got, want, c.Name);
  }
}

// The tables are built on first use; two threads racing there, and running
// rows side by side, get the same values as one.
TEST(KindRowsTest, ConcurrentRowsOnTwoThreads) {
  const TCase c{"lognormal", dtLognormal, 0.0, 1.0};
  const TOutcome want = Kernel(BestKindPath(), c, 5, 20000);
  bool ok[2] = {true, true};
  auto work = [&](int t) {
    for (int round = 0; round < 5; ++round) {
      TOutcome got = Kernel(BestKindPath(), c, 5, 20000);
      if (got.State != want.State || got.Values != want.Values) ok[t] = false;
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  EXPECT_TRUE(ok[0]);
  EXPECT_TRUE(ok[1]);
}

}  // namespace
