/*
 * Guards the reproducibility of seeded random data by folding the bits of many results into one
 * 64-bit hash and comparing it with a stored value. One test hashes raw samples of the kinds in
 * GoldenKinds, the other hashes statistics that TRun computes from Poisson and gamma samples. The
 * hash depends on order, so the order of draws, rows and distributions is part of what is fixed.
 */
#include "prob/TProbDistDef.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "prob/TPopulation.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"
#include "tests/prob/GoldenKinds.h"

namespace {

// The fingerprint of each kind's 10^6 observations is in GoldenKinds.h.

uint64_t Fnv1a(uint64_t h, double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  // Bytes are taken from the low end by shifting, so the hash does not depend on the machine's
  // byte order.
  for (int i = 0; i < 8; ++i) {
    h ^= (bits >> (8 * i)) & 0xFF;
    h *= 0x100000001B3u;
  }
  return h;
}

TEST(GoldenDataTest, MillionSamplesPerKindMatchTheirFingerprints) {
  constexpr int kRows = 1000, kCols = 1000;
  std::vector<double> row(kCols);
  for (const auto& c : GoldenKinds) {
    TProbDist dist;
    dist.SetDistType(c.kind);
    for (const auto& [slot, value] : c.params) dist.Params[slot] = value;
    if (c.kind == dtData) dist.Population = std::make_shared<const TPopulation>(std::vector<double>{-1.5, 0, 0, 2, 3.25, 8, 13});
    uint32_t state = 20240611u;
    uint64_t hash = 0xCBF29CE484222325u;
    for (int r = 0; r < kRows; ++r) {
      // The state carries over from row to row, so the 1000 rows form one continuous stream. Its
      // final value is checked too, which exposes a sampler that uses up a different number of
      // random numbers.
      dist.SampleRowFrom(state, row.data(), kCols);
      for (double x : row) hash = Fnv1a(hash, x);
    }
    EXPECT_EQ(hash, c.hash) << c.name << std::hex << " 0x" << hash;
    EXPECT_EQ(state, c.finalSeed) << c.name << std::hex << " 0x" << state;
  }
}

// Each statistic of 2000 samples of 25 values, with the statistic of their
// first 10 values, from a skewed discrete and a continuous kind: the
// statistics' order of operations must give these bits everywhere too.
TEST(GoldenDataTest, EveryStatisticMatchesItsFingerprint) {
  constexpr int kRows = 2000, kCols = 25, kFirst = 10;
  // Indexed by TStatistic value, so reordering that enumeration means reordering these. If
  // StatisticCount outgrows the list, the missing entries are zero and their comparison fails.
  const uint64_t expected[StatisticCount] = {
      0xe964cffe3c5ea693u, 0x7ba91fb548eee689u, 0x145a0b840d180c6fu, 0xd4f669c1666165bcu, 0x02d86202fefeae91u,
      0x49cad96af88a2466u, 0xb6fb81df36794c7fu, 0xdf336a4b2f500e5eu, 0x3c66f574c06fe569u, 0x7f9dcc24cd82ba11u};
  TProbDist poisson, gamma;
  poisson.SetDistType(dtPoisson);
  poisson.Params[SlotPoissonLambda] = 1.3;
  gamma.SetDistType(dtGamma);
  gamma.Params[SlotGammaK] = 2.5;
  gamma.Params[SlotGammaTheta] = 1.5;
  for (int s = 0; s < StatisticCount; ++s) {
    uint64_t hash = 0xCBF29CE484222325u;
    for (const TProbDist* dist : {&poisson, &gamma}) {
      // Both distributions start from the same seed, but the hash runs on from Poisson into gamma.
      uint32_t state = 20240611u;
      TRun run;
      run.Reset(*dist, kCols, kRows, 10, 10, state, {static_cast<TStatistic>(s), kFirst});
      run.StepTo(kRows, state);
      for (int k = 1; k <= kRows; ++k) hash = Fnv1a(Fnv1a(hash, run.RowStatistic(k)), run.RowCompare(k));
    }
    EXPECT_EQ(hash, expected[s]) << StatisticKeys[s] << std::hex << " 0x" << hash;
  }
}

}  // namespace
