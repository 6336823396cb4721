#pragma once

#include <cstdint>
#include <iterator>

#include "prob/kinds/Bernoulli.h"
#include "prob/kinds/Beta.h"
#include "prob/kinds/Binomial.h"
#include "prob/kinds/Cauchy.h"
#include "prob/kinds/Data.h"
#include "prob/kinds/DiscreteUniform.h"
#include "prob/kinds/Exponential.h"
#include "prob/kinds/Gamma.h"
#include "prob/kinds/Geometric.h"
#include "prob/kinds/Lognormal.h"
#include "prob/kinds/Normal.h"
#include "prob/kinds/NormalMixture.h"
#include "prob/kinds/Poisson.h"
#include "prob/kinds/StudentT.h"
#include "prob/kinds/TKindRow.h"
#include "prob/kinds/Uniform.h"

// The kinds of distribution; the ordinal is the index of the kind's row in
// KindTable and of its entry in the main window's distribution list.
enum TDistType : uint8_t {
  dtBernoulli,
  dtBinomial,
  dtExponential,
  dtGeometric,
  dtLognormal,
  dtNormal,
  dtUniform,
  dtPoisson,
  dtDiscreteUniform,
  dtGamma,
  dtBeta,
  dtStudentT,
  dtCauchy,
  dtNormalMixture,
  dtData,
};

// Every kind, by ordinal: what the rest of the program knows of the kinds.
inline constexpr TKindRow KindTable[] = {
    BernoulliKind,        // dtBernoulli
    BinomialKind,         // dtBinomial
    ExponentialKind,      // dtExponential
    GeometricKind,        // dtGeometric
    LognormalKind,        // dtLognormal
    NormalKind,           // dtNormal
    UniformKind,          // dtUniform
    PoissonKind,          // dtPoisson
    DiscreteUniformKind,  // dtDiscreteUniform
    GammaKind,            // dtGamma
    BetaKind,             // dtBeta
    StudentTKind,         // dtStudentT
    CauchyKind,           // dtCauchy
    NormalMixtureKind,    // dtNormalMixture
    DataKind,             // dtData
};
inline constexpr int DistKindCount = static_cast<int>(std::size(KindTable));
static_assert(DistKindCount == dtData + 1, "a kind of TDistType has no row in KindTable");

// The row of `kind`.
constexpr const TKindRow& KindRow(TDistType kind) { return KindTable[kind]; }

// True for the kinds that draw from a population of the user's values.
constexpr bool DrawsFromPopulation(TDistType kind) { return KindRow(kind).Values == TKindValues::Population; }
