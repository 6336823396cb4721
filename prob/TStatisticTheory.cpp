#include "prob/TStatisticTheory.h"

#include <boost/math/distributions/bernoulli.hpp>
#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/cauchy.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/exponential.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/geometric.hpp>
#include <boost/math/distributions/lognormal.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/distributions/uniform.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/roots.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <limits>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/FloatMath.h"
#include "prob/BoostQuiet.h"
#include "prob/RangeGrid.h"
#include "prob/TPopulation.h"

namespace {

namespace bm = boost::math;


constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// A discrete population whose mass sits on at most MaxListedAtoms values gets
// exact sums over them (beyond, its even median and range are left unknown);
// the range's sd and skewness, whose sums take time quadratic in the count,
// at most MaxPairAtoms.
constexpr size_t MaxPairAtoms = 1024;
// The relative accuracy asked of the single integrals (CDFs, moments of an
// order statistic) and of the outer one of a double integral (moments of the
// even median and of the range), whose inner one is a fixed rule: a plotting
// range and a printed sd need no more.
constexpr double Tolerance = 1e-10;
constexpr double OuterTolerance = 1e-7;
// How often Gauss-Kronrod may halve an interval, and tanh-sinh its step: a
// double integral over heavy tails converges slowly and stops with the
// accuracy it has reached by then.
constexpr unsigned MaxDepth = 15, OuterDepth = 10;
constexpr size_t MaxLevels = 15, OuterLevels = 8;
// The inner integral's substituted range and its panels of 61 nodes each.
constexpr double InnerReach = 4.0;
constexpr int InnerPanels = 2;
// The plotting range: mean +- this many sd, or these percentiles.
constexpr TExtended SpreadsShown = 3.0L;
constexpr double LowPercentile = 0.01, HighPercentile = 0.99;

// A probability from Boost or a sum: NaN counts as nothing.
double Clamped(double p) { return p >= 0.0 ? std::min(p, 1.0) : 0.0; }

// The integral of a bounded f over [a, b]: adaptive Gauss-Kronrod.
template <class F>
double Integral(F f, double a, double b) {
  return bm::quadrature::gauss_kronrod<double, 15>::integrate(f, a, b, MaxDepth, Tolerance);
}

// A probability strictly between 0 and 1 with its complement 1 - V, both as
// exact as doubles allow: near 1 the quantile function must see the small
// complement, which V itself would have lost to rounding.
struct TUnit {
  double V, Vc;
};

// ln V and ln(1 - V), each from whichever of V and Vc is exact.
double LogOf(TUnit u) { return u.V < 0.5 ? std::log(u.V) : std::log1p(-u.Vc); }
double LogOfComplement(TUnit u) { return u.V < 0.5 ? std::log1p(-u.V) : std::log(u.Vc); }

// The least and the greatest of n uniforms as functions of their own
// probability scale w: 1 - (1 - w)^(1/n) and w^(1/n).
TUnit LeastUniform(int n, TUnit w) {
  const double l = LogOfComplement(w) / n;
  return {-std::expm1(l), std::exp(l)};
}
TUnit GreatestUniform(int n, TUnit w) {
  const double l = LogOf(w) / n;
  return {std::exp(l), -std::expm1(l)};
}

using TTanhSinh = bm::quadrature::tanh_sinh<double, TBoostQuiet>;

// The integral of f(TUnit) over (0, 1) by tanh-sinh, whose nodes crowd
// towards the ends, where a quantile function may grow without bound; Boost
// gives each node's distance to the nearer end exactly. A node so close to
// an end that the quantile there is infinite stands for a mass below the
// double resolution and counts as 0.
template <class F>
double UnitIntegral(TTanhSinh& integrator, F f, double tolerance) {
  return integrator.integrate(
      [&](double w, double distance) {
        const double y = f(distance > 0 ? TUnit{w, distance} : TUnit{w, 1.0 - w});
        return std::isfinite(y) ? y : 0.0;
      },
      0.0, 1.0, tolerance);
}

// A single integral, and the outer and the inner one of a double integral;
// one integrator each per thread, as Boost's is not const while integrating.
template <class F>
double MomentIntegral(F f) {
  thread_local TTanhSinh integrator(MaxLevels);
  return UnitIntegral(integrator, f, Tolerance);
}
template <class F>
double OuterIntegral(F f) {
  thread_local TTanhSinh integrator(OuterLevels);
  return UnitIntegral(integrator, f, OuterTolerance);
}
// The inner integral: one fixed 61-point Gauss-Kronrod rule after the
// tanh-sinh substitution w = 1 / (1 + exp(-pi sinh t)), t in [-InnerReach,
// InnerReach], which spreads the ends of (0, 1) out as tanh-sinh does. Its
// nodes do not depend on f, so its result is a smooth function of the outer
// variable, which the adaptive outer integral needs to converge; beyond the
// reach lies a mass of about 1e-38.
template <class F>
double InnerIntegral(F f) {
  const auto substituted = [&](double t) {
    const double s = std::numbers::pi * std::sinh(t);
    const double w = 1 / (1 + std::exp(-s)), wc = 1 / (1 + std::exp(s));
    const double y = f(TUnit{w, wc}) * std::numbers::pi * std::cosh(t) * w * wc;
    return std::isfinite(y) ? y : 0.0;
  };
  double sum = 0.0;
  const double width = 2 * InnerReach / InnerPanels;
  for (int panel = 0; panel < InnerPanels; ++panel) {
    const double lo = -InnerReach + panel * width;
    sum += bm::quadrature::gauss_kronrod<double, 61>::integrate(substituted, lo, lo + width, 0);
  }
  return sum;
}

// E[f(V)] for V ~ Beta(r, s), the law of the r-th smallest of r + s - 1
// uniforms; outer: as the outer integral of a double one. Where r or s is 1
// the beta's CDF inverts in closed form and tanh-sinh runs over its own
// probability scale, where the weight is flat. Otherwise Gauss-Kronrod over
// v with the density as weight: its bisection finds the narrow peak of a
// large sample's median, which the beta's weight keeps away from the ends
// (and Boost's inverse of the incomplete beta is not reliable there).
template <class F>
double BetaExpectation(F f, int r, int s, bool outer) {
  const auto unit = [&](auto g) { return outer ? OuterIntegral(g) : MomentIntegral(g); };
  if (r == 1) return unit([&](TUnit w) { return f(LeastUniform(s, w)); });
  if (s == 1) return unit([&](TUnit w) { return f(GreatestUniform(r, w)); });
  const auto weighted = [&](double v) {
    const double y = f(TUnit{v, 1.0 - v}) * bm::ibeta_derivative(r, s, v, TBoostQuiet());
    return std::isfinite(y) ? y : 0.0;
  };
  return bm::quadrature::gauss_kronrod<double, 15>::integrate(weighted, 0.0, 1.0, outer ? OuterDepth : MaxDepth,
                                                              outer ? OuterTolerance : Tolerance);
}

// Mean, sd and skewness from meanOf() and central(c, p) = E[(T - c)^p], each
// where moments of that order exist (p < existsBelow).
template <class M, class F>
void SetMomentsFrom(M meanOf, F central, double existsBelow, double& mean, double& sd, double& skewness) {
  if (!(existsBelow > 1)) return;
  mean = meanOf();
  if (!(existsBelow > 2)) return;
  const double variance = central(mean, 2);
  sd = variance >= 0 ? std::sqrt(variance) : NaN;
  if (existsBelow > 3 && variance > 0) skewness = central(mean, 3) / (variance * sd);
}

}  // namespace

// The population: its moments, CDF, quantile function and, when there are
// few, the values its mass sits on.
class TStatisticLaw {
 public:
  explicit TStatisticLaw(const TProbDist& dist);

  // P(X < x).
  double Below(double x) const;
  // The least x with P(X <= x) >= v, 0 < v < 1; continuous kinds read the
  // upper tail from the complement.
  double Quantile(TUnit v) const;
  double Quantile(double v) const { return Quantile(TUnit{v, 1.0 - v}); }
  bool HasAtoms() const { return !Atom.empty(); }

  TProbDist Dist;
  TProbDistCdf Cdf;
  bool Valid = false;    // the parameters describe a distribution
  bool Normal = false;   // a normal with positive variance
  bool Stepped = false;  // discrete: a discrete kind, data or a single point
  // The moments, NaN where unknown or not finite: mean, sd, skewness and the
  // fourth central moment.
  double Mu = NaN, Sigma = NaN, Gamma = NaN, Mu4 = NaN;
  // Moments of order below this exist (Student t: nu; Cauchy: 1).
  double TailIndex = Infinity;
  // No value lies below SupportLower or above SupportUpper.
  double SupportLower = -Infinity;
  double SupportUpper = Infinity;
  // The least distance between two values a discrete population takes (1
  // for the whole-number kinds and a single point); 0 when continuous.
  double Step = 0.0;
  // The values a discrete population's mass sits on, ascending, and
  // Cum[i] = P(X <= Atom[i]), the last 1; empty when there are too many.
  std::vector<double> Atom, Cum;

 private:
  void SetHigherMoments();
  void SetAtoms();
};

TStatisticLaw::TStatisticLaw(const TProbDist& dist) : Dist(dist), Cdf(dist) {
  Valid = Cdf.Below(Infinity) == 1.0;
  if (!Valid) return;
  try {
    if (dist.HasMean()) Mu = dist.Mean();
    if (dist.HasFiniteVariance()) Sigma = std::sqrt(dist.Variance());
  } catch (const EArithError&) {
    // A moment beyond the double range is as good as unknown here.
  }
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
  const size_t i = std::lower_bound(Atom.begin(), Atom.end(), x) - Atom.begin();
  return i == 0 ? 0.0 : Cum[i - 1];
}

double TStatisticLaw::Quantile(TUnit u) const {
  const double v = u.V;
  if (HasAtoms()) {
    const size_t i = std::lower_bound(Cum.begin(), Cum.end(), v) - Cum.begin();
    return Atom[std::min(i, Atom.size() - 1)];
  }
  const auto quantile = KindRow(Dist.DistType).Does->Quantile;
  return quantile ? quantile(Dist, Cdf, v, u.Vc) : NaN;
}

namespace {

// E[(X_(r) - c)^p] for the r-th smallest of m: a sum over the atoms, or the
// integral of the quantile function against the beta density of the r-th of
// m uniforms.
double OrderMoment(const TStatisticLaw& law, int r, int m, double c, int p) {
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
  return BetaExpectation([&](TUnit v) { return std::pow(law.Quantile(v) - c, p); }, r, m - r + 1, false);
}

// ln C(2k, k): the normalising constant of the joint law of the middle two of
// 2k uniforms, over k^2.
long double LogCentralBinomial(int k) {
  return static_cast<long double>(bm::lgamma(2.0 * k + 1.0, TBoostQuiet())) - 2.0L * bm::lgamma(k + 1.0, TBoostQuiet());
}

// P(M < x) for M the mean of the k-th and (k+1)-th smallest of 2k values.
// With the values as quantiles Q(V) of uniforms, V_k's law is Beta(k, k+1),
// and given V_k = v the next one exceeds u with probability
// ((1 - u) / (1 - v))^k; M < x needs V_k < F(x) and V_k+1 < F(2x - Q(V_k)), so
//   P(M < x) = I_F(x)(k, k+1) - int_0^F(x) beta(v) ((1 - F(2x - Q(v))) / (1 - v))^k dv.
// On the atoms Q is constant on each step and the integral a sum.
double EvenMedianBelow(const TStatisticLaw& law, int k, double x) {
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
  const auto integrand = [&](double v) {
    const double ratio = std::min(1.0, (1.0 - law.Below(2 * x - law.Quantile(v))) / (1.0 - v));
    return bm::ibeta_derivative(k, k + 1, v, TBoostQuiet()) * std::pow(ratio, k);
  };
  return Clamped(whole - Integral(integrand, 0.0, fx));
}

// E[(M - c)^p] for the mean M of the middle two of 2k values.
double EvenMedianMoment(const TStatisticLaw& law, int k, double c, int p) {
  if (!law.HasAtoms()) {
    // V_k = v with its Beta(k, k+1) law; V_k+1 = 1 - (1 - v) g with g the
    // greatest of k uniforms.
    return BetaExpectation(
        [&](TUnit v) {
          const double a = law.Quantile(v);
          return InnerIntegral([&](TUnit w) {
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
double RangeBelow(const TStatisticLaw& law, int m, double r) {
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
  return Clamped(Integral(integrand, 0.0, 1.0));
}

// E[(R - c)^p] for the range of m >= 2 values.
double RangeMoment(const TStatisticLaw& law, int m, double c, int p) {
  if (!law.HasAtoms()) {
    // V_1 = v from its own probability scale; V_m = v + (1 - v) g with g the
    // greatest of m - 1 uniforms.
    return OuterIntegral([&](TUnit u) {
      const TUnit v = LeastUniform(m, u);
      const double least = law.Quantile(v);
      return InnerIntegral([&](TUnit w) {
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

}  // namespace

TStatisticTheory::TStatisticTheory(const TProbDist& dist, TStatistic statistic, int m)
    : dist_(dist), statistic_(statistic), m_(m) {
  auto law = std::make_shared<const TStatisticLaw>(dist);
  if (!law->Valid || m < 1) return;
  switch (statistic) {
    case TStatistic::Mean:
    case TStatistic::Sum:
    case TStatistic::Z:
    case TStatistic::T:
      SetLocation(*law);
      break;
    case TStatistic::Sd:
    case TStatistic::Variance:
      SetSpread(*law);
      break;
    case TStatistic::Median:
    case TStatistic::Min:
    case TStatistic::Max:
      SetOrder(*law);
      break;
    case TStatistic::Range:
      SetRange(*law);
      break;
  }
  law_ = std::move(law);
}

void TStatisticTheory::SetLocation(const TStatisticLaw& law) {
  const double root = std::sqrt(static_cast<double>(m_));
  const bool spread = law.Sigma > 0;
  switch (statistic_) {
    case TStatistic::Z:
      if (!spread) return;
      shape_ = TShape::Normal;
      exact_ = law.Normal;
      location_ = mean_ = 0.0;
      scale_ = sd_ = 1.0;
      skewness_ = law.Gamma / root;
      return;
    case TStatistic::T:
      if (!spread || m_ < 2) return;
      shape_ = TShape::StudentT;
      exact_ = law.Normal;
      degrees_ = m_ - 1.0;
      if (degrees_ > 1) mean_ = 0.0;
      if (degrees_ > 2) sd_ = std::sqrt(degrees_ / (degrees_ - 2));
      if (degrees_ > 3) skewness_ = 0.0;
      return;
    default:
      break;
  }
  const double factor = statistic_ == TStatistic::Sum ? m_ : 1.0;
  if (law.Sigma >= 0) {
    exact_ = law.Normal || law.Sigma == 0;
    shape_ = law.Sigma == 0 ? TShape::Point : TShape::Normal;
    location_ = mean_ = factor * law.Mu;
    scale_ = sd_ = statistic_ == TStatistic::Sum ? law.Sigma * root : law.Sigma / root;
    skewness_ = law.Gamma / root;
  } else if (dist_.DistType == dtCauchy) {
    // The mean of Cauchy values has their own distribution: it never settles.
    shape_ = TShape::Cauchy;
    exact_ = true;
    location_ = factor * dist_.Params[SlotX0];
    scale_ = factor * dist_.Params[SlotCauchyGamma];
  }
}

void TStatisticTheory::SetSpread(const TStatisticLaw& law) {
  if (m_ < 2 || !(law.Sigma >= 0)) return;
  const bool variance = statistic_ == TStatistic::Variance;
  const double sigmaSq = law.Sigma * law.Sigma;
  if (law.Sigma == 0) {
    shape_ = TShape::Point;
    exact_ = true;
    location_ = mean_ = sd_ = 0.0;
    return;
  }
  const double nu = m_ - 1.0;
  if (law.Normal) {
    exact_ = true;
    scale_ = sigmaSq;
    degrees_ = nu;
    if (variance) {
      shape_ = TShape::ChiSquare;
      mean_ = sigmaSq;
      sd_ = sigmaSq * std::sqrt(2.0 / nu);
      skewness_ = std::sqrt(8.0 / nu);
    } else {
      // sqrt(nu) S / sigma has the chi distribution with nu degrees.
      shape_ = TShape::Chi;
      const double chiMean = std::sqrt(2.0) * bm::tgamma_ratio((nu + 1) / 2, nu / 2, TBoostQuiet());
      const double chiVariance = nu - chiMean * chiMean;
      mean_ = law.Sigma * chiMean / std::sqrt(nu);
      sd_ = law.Sigma * std::sqrt(chiVariance / nu);
      skewness_ = chiMean * (1 - 2 * chiVariance) / (chiVariance * std::sqrt(chiVariance));
    }
    return;
  }
  if (!std::isfinite(law.Mu4)) return;
  const double varianceOfVariance = (law.Mu4 - sigmaSq * sigmaSq * (m_ - 3.0) / (m_ - 1.0)) / m_;
  shape_ = TShape::Normal;
  location_ = mean_ = variance ? sigmaSq : law.Sigma;
  scale_ = sd_ = variance ? std::sqrt(varianceOfVariance) : std::sqrt(varianceOfVariance) / (2 * law.Sigma);
  skewness_ = 0.0;
}

void TStatisticTheory::SetOrder(const TStatisticLaw& law) {
  if (statistic_ == TStatistic::Median && m_ % 2 == 0) {
    if (law.Stepped && !law.HasAtoms()) return;
    const int k = m_ / 2;
    shape_ = TShape::EvenMedian;
    exact_ = true;
    // The mean is the middle two's, each a single integral.
    const auto meanOf = [&] { return (OrderMoment(law, k, m_, 0.0, 1) + OrderMoment(law, k + 1, m_, 0.0, 1)) / 2; };
    SetMomentsFrom(meanOf, [&](double c, int p) { return EvenMedianMoment(law, k, c, p); }, law.TailIndex * k, mean_,
                   sd_, skewness_);
    return;
  }
  order_ = statistic_ == TStatistic::Min ? 1 : statistic_ == TStatistic::Max ? m_ : (m_ + 1) / 2;
  shape_ = TShape::Order;
  exact_ = true;
  // Without the atoms a discrete population's quantile function has too
  // many steps to integrate over.
  if (law.Stepped && !law.HasAtoms()) return;
  // X_(r)'s tails are those of the population to the power min(r, m - r + 1).
  const double tailPower = std::min(order_, m_ - order_ + 1);
  SetMomentsFrom([&] { return OrderMoment(law, order_, m_, 0.0, 1); },
                 [&](double c, int p) { return OrderMoment(law, order_, m_, c, p); }, law.TailIndex * tailPower,
                 mean_, sd_, skewness_);
}

void TStatisticTheory::SetRange(const TStatisticLaw& law) {
  if (m_ == 1) {
    shape_ = TShape::Point;
    exact_ = true;
    location_ = mean_ = sd_ = 0.0;
    return;
  }
  if (law.Stepped && !law.HasAtoms()) return;
  shape_ = TShape::Range;
  exact_ = true;
  const auto meanOf = [&] { return OrderMoment(law, m_, m_, 0.0, 1) - OrderMoment(law, 1, m_, 0.0, 1); };
  const bool pairsFit = law.Atom.size() <= MaxPairAtoms;
  SetMomentsFrom(meanOf, [&](double c, int p) { return pairsFit ? RangeMoment(law, m_, c, p) : NaN; },
                 law.TailIndex, mean_, sd_, skewness_);
}

double TStatisticTheory::Below(double x) const {
  if (std::isnan(x) || shape_ == TShape::None || x == -Infinity) return 0.0;
  if (x == Infinity) return 1.0;
  switch (shape_) {
    case TShape::None:
      return 0.0;
    case TShape::Point:
      return x > location_ ? 1.0 : 0.0;
    case TShape::Normal:
      return Clamped(bm::cdf(bm::normal_distribution<double, TBoostQuiet>(location_, scale_), x));
    case TShape::Cauchy:
      return Clamped(bm::cdf(bm::cauchy_distribution<double, TBoostQuiet>(location_, scale_), x));
    case TShape::ChiSquare:
      if (x <= 0) return 0.0;
      return Clamped(bm::cdf(bm::chi_squared_distribution<double, TBoostQuiet>(degrees_), degrees_ * x / scale_));
    case TShape::Chi:
      if (x <= 0) return 0.0;
      return Clamped(bm::cdf(bm::chi_squared_distribution<double, TBoostQuiet>(degrees_), degrees_ * x * x / scale_));
    case TShape::StudentT:
      return Clamped(bm::cdf(bm::students_t_distribution<double, TBoostQuiet>(degrees_), x));
    case TShape::Order:
      return Clamped(bm::ibeta(order_, m_ - order_ + 1, law_->Below(x), TBoostQuiet()));
    case TShape::EvenMedian:
      return EvenMedianBelow(*law_, m_ / 2, x);
    case TShape::Range:
      return RangeBelow(*law_, m_, x);
  }
  return 0.0;
}

TBinProbs TStatisticTheory::BinProbabilities(std::span<const double> edges) const {
  if (edges.empty()) return {};
  const size_t n = edges.size() - 1;
  TBinProbs probs(n + 2);
  double previous = Below(edges[0]);
  probs[0] = previous;
  for (size_t i = 1; i <= n; ++i) {
    const double below = Below(edges[i]);
    probs[i] = std::max(0.0, below - previous);
    previous = below;
  }
  probs[n + 1] = Known() ? std::max(0.0, 1.0 - previous) : 0.0;
  return probs;
}

double TStatisticTheory::Percentile(double p) const {
  double lo = -1.0, hi = 1.0;
  while (Below(lo) > p && lo > -std::numeric_limits<double>::max()) lo *= 2;
  while (Below(hi) <= p && hi < std::numeric_limits<double>::max()) hi *= 2;
  // Enough halvings for a plotting range: relative accuracy 1e-7.
  for (int step = 0; step < 200 && hi - lo > 1e-7 * std::max(std::fabs(lo), std::fabs(hi)); ++step) {
    const double mid = lo / 2 + hi / 2;
    (Below(mid) > p ? hi : lo) = mid;
  }
  return hi;
}

TStatisticRange TStatisticTheory::PlotRange() const {
  if (statistic_ == TStatistic::Mean || statistic_ == TStatistic::Sum) {
    // Exactly the run's range of the means, so that today's picture stays.
    const TExtended factor = statistic_ == TStatistic::Sum ? m_ : 1;
    if (!dist_.HasFiniteVariance())
      return {FStore(factor * dist_.GetBound(true)), FStore(factor * dist_.GetBound(false))};
    const auto rangeEnd = [&](int sign) {
      const TExtended standardError = FSqrt(FDiv(dist_.Variance(), m_));
      return FStore(factor * (dist_.Mean() + sign * 3 * standardError));
    };
    const double lower = rangeEnd(-1);
    return {lower, rangeEnd(+1)};
  }
  double floor = -Infinity, ceiling = Infinity;
  if (statistic_ == TStatistic::Sd || statistic_ == TStatistic::Variance || statistic_ == TStatistic::Range)
    floor = 0.0;
  const bool onValues =
      statistic_ == TStatistic::Median || statistic_ == TStatistic::Min || statistic_ == TStatistic::Max;
  if (onValues && law_) {
    floor = law_->SupportLower;
    ceiling = law_->SupportUpper;
  }
  if (statistic_ == TStatistic::Range && law_ && std::isfinite(law_->SupportUpper))
    ceiling = FStore(static_cast<TExtended>(law_->SupportUpper) - law_->SupportLower);
  // A discrete statistic may sit on its greatest value: the range reaches
  // half a step past it, as the discrete kinds' own ranges end past theirs.
  if (law_ && law_->Stepped && std::isfinite(ceiling)) ceiling = FStore(ceiling + law_->Step / 2.0_ext);
  // The moments and percentiles come from Boost, libm and long double, which
  // differ between platforms in their last bits: on the grid the range is
  // the same everywhere, bins and picture with it.
  const auto onGrid = [](double lower, double upper) {
    const auto [down, up] = OutwardOnGrid(lower, upper);
    return TStatisticRange{down, up};
  };
  TStatisticRange range;
  if (std::isfinite(mean_) && std::isfinite(sd_)) {
    range = onGrid(FStore(mean_ - SpreadsShown * sd_), FStore(mean_ + SpreadsShown * sd_));
  } else if (Known()) {
    range = onGrid(Percentile(LowPercentile), Percentile(HighPercentile));
  } else {
    return UnknownRange();
  }
  // A statistic of a discrete population may sit on one value, or on a few
  // closer together than the spread suggests: the range spans at least one
  // step between the population's values around its centre, so that they
  // fall inside it rather than on its ends; a single point gets width 1.
  double step = law_ ? law_->Step : 0.0;
  if (!(range.Upper > range.Lower) && step == 0.0) step = 1.0;
  if (range.Upper - range.Lower < step) {
    const double centre = std::isfinite(mean_) ? mean_ : range.Lower / 2 + range.Upper / 2;
    range = onGrid(FStore(centre - step / 2.0_ext), FStore(centre + step / 2.0_ext));
  }
  range.Lower = std::max(range.Lower, floor);
  if (ceiling > range.Lower) range.Upper = std::min(range.Upper, ceiling);
  return range;
}

TStatisticRange TStatisticTheory::UnknownRange() const {
  if (statistic_ == TStatistic::Z || statistic_ == TStatistic::T) return {-3.0, 3.0};
  const TExtended lower = dist_.GetBound(true), upper = dist_.GetBound(false);
  const TExtended halfWidth = (upper - lower) / 2;
  switch (statistic_) {
    case TStatistic::Sd:
      return {0.0, FStore(halfWidth)};
    case TStatistic::Variance:
      return {0.0, FStore(halfWidth * halfWidth)};
    case TStatistic::Range:
      return {0.0, FStore(upper - lower)};
    default:
      return {static_cast<double>(lower), static_cast<double>(upper)};
  }
}
