#pragma once

#include <string>

#include "prob/kinds/KindTable.h"

// The kinds the program first had, in their list order. The texts that list
// the kinds say of these what they always said, whatever kinds come later.
inline const TKindRow FirstKinds[] = {BernoulliKind, BinomialKind, ExponentialKind,     GeometricKind, LognormalKind,
                                      NormalKind,    UniformKind,  PoissonKind,         DiscreteUniformKind,
                                      GammaKind,     BetaKind,     StudentTKind,        CauchyKind,
                                      NormalMixtureKind,           DataKind};

// The kinds' names as a refusal offers them. The names lessons, links and
// scripts have used stay exactly as they are, so they are written out here; a
// kind added since stands before "data", as it does in the list.
inline std::string KindNameChoice() {
  std::string choice =
      "bernoulli, binomial, exponential, geometric, lognormal, normal, uniform, poisson, discrete-uniform, gamma, "
      "beta, student-t, cauchy, normal-mixture";
  for (int kind = dtNormalMixture + 1; kind < dtData; ++kind)
    choice += std::string(", ") + KindRow(static_cast<TDistType>(kind)).Name;
  return choice + " or data";
}
