#pragma once

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <boost/math/special_functions/beta.hpp>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

#include "prob/BoostQuiet.h"
#include "prob/theory/TUnit.h"
#include "prob/theory/TWorkBudget.h"

// The numerical integrals behind theory's laws and moments. The relative
// accuracy asked of the single integrals (CDFs, moments of an order
// statistic) is 1e-10, of the outer one of a double integral (moments of the
// even median and of the range), whose inner one is a fixed rule, 1e-7: a
// plotting range and a printed sd need no more. Templates, so that each
// integrand is inlined into its rule; each rule gets one integrator per
// integrand and thread, as Boost's is not const while integrating. Every
// integrand evaluation is taken from the thread's TWorkBudget, if any.
class TQuadrature {
 public:
  // The integral of a bounded f(double) over [a, b]: adaptive Gauss-Kronrod.
  template <class F>
  static double Integral(F f, double a, double b) {
    const auto budgeted = [&](double x) { return TWorkBudget::Take() ? f(x) : 0.0; };
    return boost::math::quadrature::gauss_kronrod<double, 15>::integrate(budgeted, a, b, MaxDepth, Tolerance);
  }

  // The integral of f(TUnit) over (0, 1) by tanh-sinh, as a single integral
  // (Moment) or as the outer one of a double integral (Outer).
  template <class F>
  static double MomentIntegral(F f) {
    thread_local TTanhSinh integrator(MaxLevels);
    return UnitIntegral(integrator, f, Tolerance);
  }
  template <class F>
  static double OuterIntegral(F f) {
    thread_local TTanhSinh integrator(OuterLevels);
    return UnitIntegral(integrator, f, OuterTolerance);
  }

  // The inner integral of f(TUnit) over (0, 1): one fixed 61-point
  // Gauss-Kronrod rule after the tanh-sinh substitution w = 1 / (1 +
  // exp(-pi sinh t)), t in [-InnerReach, InnerReach], which spreads the ends
  // of (0, 1) out as tanh-sinh does. Its nodes do not depend on f, so its
  // result is a smooth function of the outer variable, which the adaptive
  // outer integral needs to converge; beyond the reach lies a mass of about
  // 1e-38.
  template <class F>
  static double InnerIntegral(F f) {
    const auto substituted = [&](double t) {
      if (!TWorkBudget::Take()) return 0.0;
      const double s = std::numbers::pi * std::sinh(t);
      const double w = 1 / (1 + std::exp(-s)), wc = 1 / (1 + std::exp(s));
      const double y = f(TUnit{w, wc}) * std::numbers::pi * std::cosh(t) * w * wc;
      return std::isfinite(y) ? y : 0.0;
    };
    double sum = 0.0;
    const double width = 2 * InnerReach / InnerPanels;
    for (int panel = 0; panel < InnerPanels; ++panel) {
      const double lo = -InnerReach + panel * width;
      sum += boost::math::quadrature::gauss_kronrod<double, 61>::integrate(substituted, lo, lo + width, 0);
    }
    return sum;
  }

  // E[f(V)] for V ~ Beta(r, s), the law of the r-th smallest of r + s - 1
  // uniforms; outer: as the outer integral of a double one. Where r or s is
  // 1 the beta's CDF inverts in closed form and tanh-sinh runs over its own
  // probability scale, where the weight is flat. Otherwise Gauss-Kronrod over
  // v with the density as weight: its bisection finds the narrow peak of a
  // large sample's median, which the beta's weight keeps away from the ends
  // (and Boost's inverse of the incomplete beta is not reliable there).
  template <class F>
  static double BetaExpectation(F f, int r, int s, bool outer) {
    const auto unit = [&](auto g) { return outer ? OuterIntegral(g) : MomentIntegral(g); };
    if (r == 1) return unit([&](TUnit w) { return f(LeastUniform(s, w)); });
    if (s == 1) return unit([&](TUnit w) { return f(GreatestUniform(r, w)); });
    const auto weighted = [&](double v) {
      if (!TWorkBudget::Take()) return 0.0;
      const double y = f(TUnit{v, 1.0 - v}) * boost::math::ibeta_derivative(r, s, v, TBoostQuiet());
      return std::isfinite(y) ? y : 0.0;
    };
    const auto [from, to] = BetaReach(r, s);
    return boost::math::quadrature::gauss_kronrod<double, 15>::integrate(
        weighted, from, to, outer ? OuterDepth : MaxDepth, outer ? OuterTolerance : Tolerance);
  }

  // Where the density of Beta(r, s) is worth integrating: (0, 1)
  // without the ends on which it is below e^-ReachCut of its peak, where the
  // peak is narrow enough for an end to be at least ReachEnd wide. A large
  // sample's median has its weight on a few hundredths of (0, 1), which the
  // adaptive rules would otherwise bisect their way to from the whole.
  static std::pair<double, double> BetaReach(int r, int s) {
    if (r < 2 || s < 2) return {0.0, 1.0};
    const double mode = (r - 1.0) / (r + s - 2.0);
    const auto logDensity = [&](double v) { return (r - 1) * std::log(v) + (s - 1) * std::log1p(-v); };
    const double cut = logDensity(mode) - ReachCut;
    // Bisection kept on the far side of the cut: the ends never reach into
    // the weight.
    const auto end = [&](double outside, double inside) {
      for (int step = 0; step < 60; ++step) {
        const double mid = outside / 2 + inside / 2;
        (logDensity(mid) < cut ? outside : inside) = mid;
      }
      return outside;
    };
    const double from = end(0.0, mode), to = end(1.0, mode);
    return {from >= ReachEnd ? from : 0.0, 1.0 - to >= ReachEnd ? to : 1.0};
  }

 private:
  using TTanhSinh = boost::math::quadrature::tanh_sinh<double, TBoostQuiet>;

  static constexpr double Tolerance = 1e-10;
  static constexpr double OuterTolerance = 1e-7;
  // How often Gauss-Kronrod may halve an interval, and tanh-sinh its step: a
  // double integral over heavy tails converges slowly and stops with the
  // accuracy it has reached by then.
  static constexpr unsigned MaxDepth = 15, OuterDepth = 10;
  static constexpr size_t MaxLevels = 15, OuterLevels = 8;
  // The inner integral's substituted range and its panels of 61 nodes each.
  static constexpr double InnerReach = 4.0;
  static constexpr int InnerPanels = 2;
  // The beta density's ends left out (BetaReach): its log below the peak's
  // by this much, on at least this much of (0, 1).
  static constexpr double ReachCut = 100.0, ReachEnd = 0.01;

  // Tanh-sinh's nodes crowd towards the ends, where a quantile function may
  // grow without bound; Boost gives each node's distance to the nearer end
  // exactly. A node so close to an end that the quantile there is infinite
  // stands for a mass below the double resolution and counts as 0.
  template <class F>
  static double UnitIntegral(TTanhSinh& integrator, F f, double tolerance) {
    return integrator.integrate(
        [&](double w, double distance) {
          if (!TWorkBudget::Take()) return 0.0;
          const double y = f(distance > 0 ? TUnit{w, distance} : TUnit{w, 1.0 - w});
          return std::isfinite(y) ? y : 0.0;
        },
        0.0, 1.0, tolerance);
  }
};
