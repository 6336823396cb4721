#include "prob/TProbDistDef.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Random.h"
#include "prob/TPopulation.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

namespace {

// Fixed fingerprints of 10^6 observations per kind: every platform, compiler
// and build type must produce exactly these bits. A change here means users
// with the same seed would see different data on different machines.

struct TGolden {
  const char* name;
  TDistType kind;
  std::vector<std::pair<int, double>> params;  // slot, value
  uint64_t hash;                               // FNV-1a over the samples' bit patterns
  uint32_t finalSeed;
};

uint64_t Fnv1a(uint64_t h, double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  for (int i = 0; i < 8; ++i) {
    h ^= (bits >> (8 * i)) & 0xFF;
    h *= 0x100000001B3u;
  }
  return h;
}

TEST(GoldenDataTest, MillionSamplesPerKindMatchTheirFingerprints) {
  constexpr int kRows = 1000, kCols = 1000;
  const TGolden cases[] = {
      {"Bernoulli", dtBernoulli, {{8, 0.37}}, 0x72af84c993b24165u, 0x9e3e43a3u},
      {"binomial", dtBinomial, {{7, 23}, {8, 0.61}}, 0x77901f01e1fb9846u, 0xe707b023u},
      {"exponential", dtExponential, {{9, 2.5}}, 0xa2597b10f54ab1fau, 0x9e3e43a3u},
      {"geometric", dtGeometric, {{8, 0.3}}, 0xe14f8e4ae01b9005u, 0x9e3e43a3u},
      {"lognormal", dtLognormal, {{5, 0.5}, {6, 0.8}}, 0x3f538b40e685b537u, 0xd380b41bu},
      {"normal", dtNormal, {{5, -1.25}, {6, 2.0}}, 0x6cc3bbe1bd958210u, 0xd380b41bu},
      {"uniform", dtUniform, {{1, -3.5}, {2, 7.25}}, 0x944e1829fe47ddc8u, 0x9e3e43a3u},
      {"Poisson", dtPoisson, {{SlotPoissonLambda, 3.7}}, 0x074f9c0951704ef3u, 0x9e3e43a3u},
      {"discrete uniform", dtDiscreteUniform, {{SlotDieA, -4}, {SlotDieB, 9}}, 0x0bda5e928edc1c91u, 0x9e3e43a3u},
      {"gamma", dtGamma, {{SlotGammaK, 2.5}, {SlotGammaTheta, 1.5}}, 0xc9d5d1e2151413bau, 0x528016b2u},
      {"gamma below 1", dtGamma, {{SlotGammaK, 0.4}, {SlotGammaTheta, 3}}, 0xaeffb39229e08c7cu, 0xa44410beu},
      {"beta", dtBeta, {{SlotAlpha, 0.5}, {SlotBeta, 0.5}}, 0x254ff207e042e292u, 0x98b6300bu},
      {"beta from gammas", dtBeta, {{SlotAlpha, 2}, {SlotBeta, 5}}, 0x8e8d3c5935eb1894u, 0x7233f5c9u},
      {"beta in logarithms", dtBeta, {{SlotAlpha, 0.3}, {SlotBeta, 2}}, 0x86c7a31ae6faf815u, 0x67f52bb4u},
      {"Student t", dtStudentT, {{SlotNu, 3}}, 0x2f1430dab54610dbu, 0xf6b59867u},
      {"Student t, gamma path", dtStudentT, {{SlotNu, 7.5}}, 0x189a2bc4992dde66u, 0x0ead279du},
      {"Cauchy", dtCauchy, {{SlotX0, 1.5}, {SlotCauchyGamma, 0.75}}, 0xbac7336f82a21c5du, 0x98b6300bu},
      {"normal mixture", dtNormalMixture,
       {{SlotMixW, 0.3}, {SlotMu1, -2}, {SlotSigma1Sq, 1}, {SlotMu2, 2.5}, {SlotSigma2Sq, 0.5}}, 0x21da42794a17dda4u, 0xd77aa7fbu},
      {"from data", dtData, {}, 0x20f533697195961bu, 0x9e3e43a3u},
  };
  std::vector<double> row(kCols);
  for (const auto& c : cases) {
    TProbDist dist;
    dist.SetDistType(c.kind);
    for (const auto& [slot, value] : c.params) dist.Params[slot] = value;
    if (c.kind == dtData) dist.Population = std::make_shared<const TPopulation>(std::vector<double>{-1.5, 0, 0, 2, 3.25, 8, 13});
    RandSeed = 20240611u;
    uint64_t hash = 0xCBF29CE484222325u;
    for (int r = 0; r < kRows; ++r) {
      dist.SampleRow(row.data(), kCols);
      for (double x : row) hash = Fnv1a(hash, x);
    }
    EXPECT_EQ(hash, c.hash) << c.name << std::hex << " 0x" << hash;
    EXPECT_EQ(RandSeed, c.finalSeed) << c.name << std::hex << " 0x" << RandSeed;
  }
}

// Each statistic of 2000 samples of 25 values, with the statistic of their
// first 10 values, from a skewed discrete and a continuous kind: the
// statistics' order of operations must give these bits everywhere too.
TEST(GoldenDataTest, EveryStatisticMatchesItsFingerprint) {
  constexpr int kRows = 2000, kCols = 25, kFirst = 10;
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
      RandSeed = 20240611u;
      TRun run;
      run.Reset(*dist, kCols, kRows, 10, 10, RandSeed, {static_cast<TStatistic>(s), kFirst});
      run.StepTo(kRows);
      for (int k = 1; k <= kRows; ++k) hash = Fnv1a(Fnv1a(hash, run.RowStatistic(k)), run.RowCompare(k));
    }
    EXPECT_EQ(hash, expected[s]) << StatisticKeys[s] << std::hex << " 0x" << hash;
  }
}

}  // namespace
