#include "prob/theory/TLatticeSum.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "prob/theory/TStatisticLaw.h"

TLatticeSum::TLatticeSum(const TStatisticLaw& law, int m) {
  const std::vector<double>& atom = law.Atom;
  if (atom.empty() || m < 1 || !std::isfinite(atom.front())) return;
  const size_t n = atom.size();
  for (size_t i = 0; i < n; ++i)
    if (atom[i] != atom.front() + static_cast<double>(i)) return;
  if ((static_cast<int64_t>(n) - 1) * m + 1 > MaxValues) return;
  std::vector<double> one(n);
  // The first atom's cumulative mass holds the lower tail left out, the last
  // the upper one: both are far below what a double keeps of the rest.
  for (size_t i = 0; i < n; ++i) one[i] = std::max(0.0, law.Cum[i] - (i == 0 ? 0.0 : law.Cum[i - 1]));
  std::vector<double> sum = one, next;
  for (int k = 2; k <= m; ++k) {
    next.assign(sum.size() + n - 1, 0.0);
    for (size_t i = 0; i < sum.size(); ++i) {
      const double a = sum[i];
      if (a == 0.0) continue;
      for (size_t j = 0; j < n; ++j) next[i + j] += a * one[j];
    }
    sum.swap(next);
  }
  least_ = atom.front() * m;
  mass_ = std::move(sum);
  below_.assign(mass_.size() + 1, 0.0);
  // Summed from the nearer end, so that both tails keep their small values.
  double total = 0.0;
  for (double p : mass_) total += p;
  double from = 0.0;
  for (size_t i = 0; i < mass_.size(); ++i) {
    mass_[i] /= total;
    from += mass_[i];
    below_[i + 1] = from;
  }
  double above = 0.0;
  for (size_t i = mass_.size(); i-- > 0;) {
    above += mass_[i];
    if (below_[i] > 0.5) below_[i] = 1.0 - above;
  }
  below_.back() = 1.0;
}

double TLatticeSum::Below(double s) const {
  if (!Valid() || std::isnan(s)) return 0.0;
  // A mean times m misses its whole sum by a rounding or two: within far less
  // than a step of one, s is that sum.
  const double nearest = std::round(s);
  if (std::fabs(s - nearest) <= 1e-9 * std::max(1.0, std::fabs(nearest))) s = nearest;
  const double steps = std::ceil(s - least_);
  if (steps <= 0) return 0.0;
  if (steps >= static_cast<double>(mass_.size())) return 1.0;
  return below_[static_cast<size_t>(steps)];
}
