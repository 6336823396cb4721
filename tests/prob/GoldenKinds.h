#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "prob/TProbDistDef.h"

// Fixed fingerprints of 10^6 observations per kind: every platform, compiler
// and build type must produce exactly these bits. A change here means users
// with the same seed would see different data on different machines. Every
// kind has at least one (KindContractTest checks it).

struct TGolden {
  const char* name;
  TDistType kind;
  std::vector<std::pair<int, double>> params;  // slot, value
  uint64_t hash;                               // FNV-1a over the samples' bit patterns
  uint32_t finalSeed;
};

inline const TGolden GoldenKinds[] = {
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
