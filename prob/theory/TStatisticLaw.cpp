/*
 * Works out once, from a distribution's parameters, what the order-statistic integrals ask for
 * repeatedly, then answers CDF and quantile queries. The moments come first in construction
 * because Stepped, the higher moments and the atoms all branch on Sigma. Queries search the atom
 * tables when these are filled, and otherwise go to Cdf or the kind's own quantile function.
 */
#include "prob/theory/TStatisticLaw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/EArithError.h"
#include "prob/TPopulation.h"
#include "prob/theory/TQuantileMemo.h"

TStatisticLaw::TStatisticLaw(const TProbDist& dist) : Dist(dist), Cdf(dist) {
  Valid = Cdf.Below(Infinity) == 1.0;
  if (!Valid) return;
  try {
    if (dist.HasMean()) Mu = dist.Mean();
    if (dist.HasFiniteVariance()) Sigma = std::sqrt(dist.Variance());
  } catch (const EArithError&) {
    // A moment beyond the double range is as good as unknown here.
  }
  // Without a finite mean the sd is dropped too; later tests on Sigma are false for NaN.
  if (!std::isfinite(Mu)) Mu = Sigma = NaN;
  if (!std::isfinite(Sigma)) Sigma = NaN;
  const TKindRow& kind = KindRow(dist.DistType);
  Normal = dist.DistType == dtNormal && Sigma > 0;
  Stepped = kind.Values != TKindValues::Real || Sigma == 0;
  if (kind.Does->TailIndex) TailIndex = kind.Does->TailIndex(dist.Params);
  const TSupport support = kind.Does->Support(dist);
  SupportLower = support.Lower;
  SupportUpper = support.Upper;
  if (Stepped) Step = 1.0;
  if (dist.DistType == dtData && Sigma > 0) {
    const std::vector<double>& sorted = dist.Population->Sorted();
    Step = Infinity;
    // Equal neighbours are skipped, so repeated data cannot make Step 0: 1, 1, 4, 4.5 gives 0.5.
    for (size_t i = 1; i < sorted.size(); ++i)
      if (sorted[i] > sorted[i - 1]) Step = std::min(Step, sorted[i] - sorted[i - 1]);
  }
  SetHigherMoments();
  SetAtoms();
}

void TStatisticLaw::SetHigherMoments() {
  if (!(Sigma >= 0)) return;
  if (Sigma == 0) {
    Mu4 = 0.0;
    return;
  }
  KindRow(Dist.DistType).Does->HigherMoments(Dist, Mu, Sigma, Gamma, Mu4);
  if (!std::isfinite(Mu4)) Mu4 = NaN;
}

void TStatisticLaw::SetAtoms() {
  if (!Stepped) return;
  if (Sigma == 0) {
    Atom = {Mu};
    Cum = {1.0};
    return;
  }
  if (const auto atoms = KindRow(Dist.DistType).Does->Atoms) {
    TAtoms listed = atoms(Dist, Cdf);
    Atom = std::move(listed.Atom);
    Cum = std::move(listed.Cum);
  }
}

double TStatisticLaw::Below(double x) const {
  if (!HasAtoms()) return Cdf.Below(x);
  // The first atom not below x is excluded, keeping the inequality strict: for atoms 1, 2, 3,
  // Below(2) is Cum[0].
  const size_t i = std::lower_bound(Atom.begin(), Atom.end(), x) - Atom.begin();
  return i == 0 ? 0.0 : Cum[i - 1];
}

double TStatisticLaw::Quantile(TUnit u) const {
  const double v = u.V;
  if (HasAtoms()) {
    // With Cum 0.2, 0.7, 1, v = 0.7 gives Atom[1].
    const size_t i = std::lower_bound(Cum.begin(), Cum.end(), v) - Cum.begin();
    return Atom[std::min(i, Atom.size() - 1)];
  }
  const auto quantile = KindRow(Dist.DistType).Does->Quantile;
  if (!quantile) return NaN;
  // The memo matches by address, so a copy of this law computes afresh.
  if (TQuantileMemo* const memo = TQuantileMemo::For(*this))
    return memo->Of(u, [&] { return quantile(Dist, Cdf, v, u.Vc); });
  return quantile(Dist, Cdf, v, u.Vc);
}
