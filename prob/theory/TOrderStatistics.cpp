#include "prob/theory/TOrderStatistics.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "prob/BoostQuiet.h"
#include "prob/theory/TQuadrature.h"
#include "prob/theory/TStatisticLaw.h"
#include "prob/theory/TUnit.h"

namespace {

namespace bm = boost::math;

// The even median lies below x with at most the chance that the k-th
// smallest does; below this that chance is taken as 0.
constexpr double NegligibleTail = 1e-12;

// A probability from Boost or a sum: NaN counts as nothing.
double Clamped(double p) { return p >= 0.0 ? std::min(p, 1.0) : 0.0; }

// ln C(2k, k): the normalising constant of the joint law of the middle two of
// 2k uniforms, over k^2.
long double LogCentralBinomial(int k) {
  return static_cast<long double>(bm::lgamma(2.0 * k + 1.0, TBoostQuiet())) - 2.0L * bm::lgamma(k + 1.0, TBoostQuiet());
}

}  // namespace

double TOrderStatistics::OrderBelow(const TStatisticLaw& law, int r, int m, double x) {
  return Clamped(bm::ibeta(r, m - r + 1, law.Below(x), TBoostQuiet()));
}

// E[(X_(r) - c)^p] for the r-th smallest of m: a sum over the atoms, or the
// integral of the quantile function against the beta density of the r-th of
// m uniforms.
double TOrderStatistics::OrderMoment(const TStatisticLaw& law, int r, int m, double c, int p) {
  if (law.HasAtoms()) {
    long double sum = 0.0L;
    double previous = 0.0;
    for (size_t i = 0; i < law.Atom.size(); ++i) {
      const double below = bm::ibeta(r, m - r + 1, law.Cum[i], TBoostQuiet());
      sum += std::pow(static_cast<long double>(law.Atom[i]) - c, p) * (below - previous);
      previous = below;
    }
    return static_cast<double>(sum);
  }
  return TQuadrature::BetaExpectation([&](TUnit v) { return std::pow(law.Quantile(v) - c, p); }, r, m - r + 1, false);
}

// P(M < x) for M the mean of the k-th and (k+1)-th smallest of 2k values.
// With the values as quantiles Q(V) of uniforms, V_k's law is Beta(k, k+1),
// and given V_k = v the next one exceeds u with probability
// ((1 - u) / (1 - v))^k; M < x needs V_k < F(x) and V_k+1 < F(2x - Q(V_k)), so
//   P(M < x) = I_F(x)(k, k+1) - int_0^F(x) beta(v) ((1 - F(2x - Q(v))) / (1 - v))^k dv.
// On the atoms Q is constant on each step and the integral a sum.
double TOrderStatistics::EvenMedianBelow(const TStatisticLaw& law, int k, double x) {
  const double fx = law.Below(x);
  if (!(fx > 0)) return 0.0;
  const double whole = bm::ibeta(k, k + 1, fx, TBoostQuiet());
  if (law.HasAtoms()) {
    // C(2k, k) (tail cum)^k <= 1 as tail cum <= 1/4: the exponent sums first.
    const double logC = static_cast<double>(LogCentralBinomial(k));
    double cut = 0.0;
    for (size_t i = 0; i < law.Atom.size() && law.Atom[i] < x; ++i) {
      const double tail = 1.0 - law.Below(2 * x - law.Atom[i]);
      if (!(tail > 0)) continue;
      const auto term = [&](double cum) { return cum > 0 ? std::exp(logC + k * std::log(tail * cum)) : 0.0; };
      cut += term(law.Cum[i]) - term(i == 0 ? 0.0 : law.Cum[i - 1]);
    }
    return Clamped(whole - cut);
  }
  // Far below the centre whole - cut cancels every bit the quadrature is
  // asked for, and it refines to its depth on rounding: a chance this small
  // is below the integrals' accuracy and counts as none.
  if (whole < NegligibleTail) return 0.0;
  const auto integrand = [&](double v) {
    const double ratio = std::min(1.0, (1.0 - law.Below(2 * x - law.Quantile(v))) / (1.0 - v));
    return bm::ibeta_derivative(k, k + 1, v, TBoostQuiet()) * std::pow(ratio, k);
  };
  // Beyond the reach of V_k's weight the integrand is below any count.
  const auto [from, to] = TQuadrature::BetaReach(k, k + 1);
  if (!(from < fx)) return Clamped(whole);
  return Clamped(whole - TQuadrature::Integral(integrand, from, std::min(fx, to)));
}

// E[(M - c)^p] for the mean M of the middle two of 2k values.
double TOrderStatistics::EvenMedianMoment(const TStatisticLaw& law, int k, double c, int p) {
  if (!law.HasAtoms()) {
    // V_k = v with its Beta(k, k+1) law; V_k+1 = 1 - (1 - v) g with g the
    // greatest of k uniforms.
    return TQuadrature::BetaExpectation(
        [&](TUnit v) {
          const double a = law.Quantile(v);
          return TQuadrature::InnerIntegral([&](TUnit w) {
            const TUnit g = GreatestUniform(k, w);
            return std::pow((a + law.Quantile(TUnit{v.V + v.Vc * g.Vc, v.Vc * g.V})) / 2 - c, p);
          });
        },
        k, k + 1, true);
  }
  // P(A = a_i, B = a_j) = C(2k, k) d_i e_j for i < j, with d_i the step of
  // F^k at a_i and e_j that of (1 - F)^k; A = B = a_i takes the rest of
  // P(A = a_i). With x_i = (a_i - c) / 2 the pairs sum binomially over
  // prefix sums S_l = sum_{i<j} d_i x_i^l.
  const size_t n = law.Atom.size();
  const long double central = std::exp(LogCentralBinomial(k));
  long double sum = 0.0L;
  long double prefix[4] = {0, 0, 0, 0};
  double previousBelow = 0.0;
  for (size_t j = 0; j < n; ++j) {
    const long double lower = j == 0 ? 0.0L : law.Cum[j - 1], upper = law.Cum[j];
    const long double x = (static_cast<long double>(law.Atom[j]) - c) / 2;
    const long double e = std::pow(1.0L - lower, k) - std::pow(1.0L - upper, k);
    long double pairs = 0.0L, binomial = 1.0L;
    for (int l = 0; l <= p; ++l) {
      pairs += binomial * std::pow(x, p - l) * prefix[l];
      binomial = binomial * (p - l) / (l + 1);
    }
    sum += central * e * pairs;
    const long double d = std::pow(upper, k) - std::pow(lower, k);
    const double below = bm::ibeta(k, k + 1, law.Cum[j], TBoostQuiet());
    const long double same = (below - previousBelow) - central * d * std::pow(1.0L - upper, k);
    previousBelow = below;
    sum += same * std::pow(2 * x, p);
    for (int l = 0; l <= p; ++l) prefix[l] += d * std::pow(x, l);
  }
  return static_cast<double>(sum);
}

// P(R < r) for the range of m values: with the values as quantiles of
// uniforms, given the least V_1 = v the other m - 1 lie in (v, 1), and all of
// them below F(Q(v) + r) with probability ((F(Q(v) + r) - v) / (1 - v))^(m-1);
// V_1's own probability scale w = 1 - (1 - v)^m makes its weight flat. On the
// atoms: the least value is a_i and all others lie in [a_i, a_i + r).
double TOrderStatistics::RangeBelow(const TStatisticLaw& law, int m, double r) {
  if (!(r > 0)) return 0.0;
  if (law.HasAtoms()) {
    double sum = 0.0;
    for (size_t i = 0; i < law.Atom.size(); ++i) {
      const double top = law.Below(law.Atom[i] + r);
      sum += std::pow(top - (i == 0 ? 0.0 : law.Cum[i - 1]), m) - std::pow(top - law.Cum[i], m);
    }
    return Clamped(sum);
  }
  const auto integrand = [&](double w) {
    const TUnit v = LeastUniform(m, TUnit{w, 1.0 - w});
    const double within = (law.Below(law.Quantile(v) + r) - v.V) / v.Vc;
    return std::pow(std::clamp(within, 0.0, 1.0), m - 1);
  };
  return Clamped(TQuadrature::Integral(integrand, 0.0, 1.0));
}

// E[(R - c)^p] for the range of m >= 2 values.
double TOrderStatistics::RangeMoment(const TStatisticLaw& law, int m, double c, int p) {
  if (!law.HasAtoms()) {
    // V_1 = v from its own probability scale; V_m = v + (1 - v) g with g the
    // greatest of m - 1 uniforms.
    return TQuadrature::OuterIntegral([&](TUnit u) {
      const TUnit v = LeastUniform(m, u);
      const double least = law.Quantile(v);
      return TQuadrature::InnerIntegral([&](TUnit w) {
        const TUnit g = GreatestUniform(m - 1, w);
        return std::pow(law.Quantile(TUnit{v.V + v.Vc * g.V, v.Vc * g.Vc}) - least - c, p);
      });
    });
  }
  // P(least at a_i, greatest at a_j) by inclusion and exclusion over the
  // m values all lying in [a_i, a_j].
  const std::vector<double>& cum = law.Cum;
  const auto within = [&](size_t i, size_t j) {  // P(a_i <= X <= a_j)^m
    return std::pow(static_cast<long double>(cum[j]) - (i == 0 ? 0.0L : cum[i - 1]), m);
  };
  long double sum = 0.0L;
  for (size_t i = 0; i < law.Atom.size(); ++i) {
    sum += within(i, i) * std::pow(-static_cast<long double>(c), p);
    for (size_t j = i + 1; j < law.Atom.size(); ++j) {
      const long double both = within(i, j) - within(i + 1, j) - within(i, j - 1) +
                               (i + 1 <= j - 1 ? within(i + 1, j - 1) : 0.0L);
      sum += both * std::pow(static_cast<long double>(law.Atom[j]) - law.Atom[i] - c, p);
    }
  }
  return static_cast<double>(sum);
}
