#include "prob/TZiggurat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/FloatMath.h"
#include "platform/Random.h"
#include "prob/TDraws.h"
#include "tests/prob/PreviousState.h"

namespace {

// e^(-x^2/2) as the edge test defines it: in extended, with the exact exp.
TExtended ExactHalfDensity(double x) {
  const TExtended xe = x;
  return FExp(-0.5_ext * xe * xe);
}

// The x a try of `layer` makes from the state s of its second draw.
double LayerX(const TZigguratTables& t, int layer, uint32_t s) {
  return t.XDouble[layer] * ((static_cast<double>(s) + 0.5) * 0x1p-32);
}

// The edge's height when its draw makes the state s.
TExtended Height(const TZigguratTables& t, int layer, uint32_t s) {
  uint32_t previous = PreviousState(s);
  return t.F[layer] + DrawU(previous) * (t.F[layer + 1] - t.F[layer]);
}

// The quick exponential keeps the error bound the margin is built on, over
// every x the edges can meet (the layers' ends and a dense sweep) and beyond,
// up to where it gives up.
TEST(ZigguratTest, QuickHalfDensityKeepsItsErrorBound) {
  const TZigguratTables& t = ZigguratTables();
  std::vector<double> xs;
  for (int i = 0; i <= ZigguratLayers; ++i)
    for (const double x : {t.XDouble[i], std::nextafter(t.XDouble[i], 0.0), std::nextafter(t.XDouble[i], 20.0)})
      xs.push_back(x);
  for (int i = 0; i <= 2000000; ++i) xs.push_back(3.5 * i / 2000000.0);
  for (int i = 0; i <= 20000; ++i) xs.push_back(11.3137 * i / 20000.0);
  double worstInLayers = 0;
  for (const double x : xs) {
    const double quick = QuickHalfDensity(t, x);
    const TExtended exact = ExactHalfDensity(x);
    const double error = static_cast<double>(ExtAbs(static_cast<TExtended>(quick) - exact) / exact);
    ASSERT_LE(error, QuickExpError) << "x " << x;
    if (x <= t.XDouble[1]) worstInLayers = std::max(worstInLayers, error);
  }
  // Where the edges meet it (|x^2/2| < 6) the bound has room to spare.
  EXPECT_LT(worstInLayers, 0x1p-50) << worstInLayers;
  EXPECT_TRUE(std::isnan(QuickHalfDensity(t, 11.32)));
  EXPECT_TRUE(std::isnan(QuickHalfDensity(t, 1e200)));
}

// Heights at the exact density and just around it, inside the quick test's
// margin and outside, are decided as the exact comparison decides them.
TEST(ZigguratTest, EdgeTestAroundTheDensity) {
  const TZigguratTables& t = ZigguratTables();
  const TExtended offsets[] = {0x1p-63_ext, 0x1p-50_ext, 0x1p-45_ext, 0x1p-41_ext, 0x1p-40_ext,
                               0x1p-39_ext, 0x1p-30_ext, 0x1p-10_ext};
  for (int layer = 1; layer < ZigguratLayers; ++layer) {
    for (int i = 0; i <= 64; ++i) {
      const double x = t.XDouble[layer + 1] + (t.XDouble[layer] - t.XDouble[layer + 1]) * i / 64.0;
      const TExtended e = ExactHalfDensity(x);
      EXPECT_FALSE(BelowHalfDensity(t, e, x)) << layer << " " << x;
      for (const TExtended d : offsets) {
        const TExtended below = e * (1.0_ext - d), above = e * (1.0_ext + d);
        ASSERT_EQ(BelowHalfDensity(t, below, x), below < e) << layer << " " << x;
        ASSERT_EQ(BelowHalfDensity(t, above, x), above < e) << layer << " " << x;
      }
    }
  }
}

// For tries across every layer, the states of the height's draw at and next
// to where the exact test turns give the exact test's answer and leave the
// state after that draw.
TEST(ZigguratTest, EdgeAtAndNextToEveryTurningState) {
  const TZigguratTables& t = ZigguratTables();
  uint32_t pick = 12345u;
  for (int layer = 1; layer < ZigguratLayers; ++layer) {
    for (int i = 0; i < 40; ++i) {
      // Only states whose x lies past the inner rectangle reach the edge.
      uint32_t xs;
      double x;
      do {
        xs = DrawState(pick);
        x = LayerX(t, layer, xs);
      } while (x < t.XDouble[layer + 1]);
      const TExtended density = ExactHalfDensity(x);
      // The height rises with the state: the first state not below.
      uint64_t lo = 0, hi = uint64_t{1} << 32;
      while (lo < hi) {
        const uint64_t mid = lo + (hi - lo) / 2;
        if (Height(t, layer, static_cast<uint32_t>(mid)) < density)
          lo = mid + 1;
        else
          hi = mid;
      }
      for (int64_t s = static_cast<int64_t>(lo) - 3; s <= static_cast<int64_t>(lo) + 3; ++s) {
        if (s < 0 || s > 0xFFFFFFFF) continue;
        const uint32_t state = static_cast<uint32_t>(s);
        uint32_t edgeState = PreviousState(state);
        TExtended z = -1.0_ext;
        const bool accepted = ZigguratEdge(edgeState, t, layer, x, z);
        const bool want = Height(t, layer, state) < density;
        ASSERT_EQ(accepted, want) << "layer " << layer << " x " << x << " state " << state;
        EXPECT_EQ(edgeState, state);
        if (accepted) {
          EXPECT_EQ(z, static_cast<TExtended>(x));
        }
      }
    }
  }
}

// The ziggurat as described, every edge decided by the exact exponential.
double ExactEdgeNormal(uint32_t& state, const TZigguratTables& t) {
  for (;;) {
    const uint32_t a = DrawState(state);
    const int layer = static_cast<int>(a >> 25);
    const bool negative = (a >> 24) & 1u;
    double x = LayerX(t, layer, DrawState(state));
    if (!(x < t.XDouble[layer + 1])) {
      if (layer == 0) {
        TExtended z;
        ZigguratEdge(state, t, 0, x, z);
        x = FStore(z);
      } else {
        const TExtended height = t.F[layer] + DrawU(state) * (t.F[layer + 1] - t.F[layer]);
        if (!(height < ExactHalfDensity(x))) continue;
      }
    }
    return negative ? -x : x;
  }
}

// Millions of normals: the same values and final state as the exact edge test.
TEST(ZigguratTest, NormalsAreTheExactEdgeTestsNormals) {
  const TZigguratTables& t = ZigguratTables();
  uint32_t state = 4u, reference = 4u;
  int mismatches = 0;
  for (int i = 0; i < 4000000; ++i) mismatches += ZigguratNormalOf(state, t) != ExactEdgeNormal(reference, t);
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(state, reference);
}

}  // namespace
