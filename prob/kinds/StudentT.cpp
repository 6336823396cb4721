/*
 * Supplies the Student t kind's functions, with the degrees of freedom nu as their one parameter.
 * Draws are made a row at a time; Sample is nullptr, so one value is a row of one. How many
 * moments exist depends on nu, so FiniteMoments, Mean, Variance and TailIndex must agree on the
 * thresholds 1 and 2. Boost's law answers for probabilities and quantiles.
 */
#include "prob/kinds/StudentT.h"

#include <boost/math/distributions/students_t.hpp>

#include "prob/TKindFormulas.h"
#include "prob/TZiggurat.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

bm::students_t_distribution<double, TBoostQuiet> Law(const TParams& q) {
  return bm::students_t_distribution<double, TBoostQuiet>(q[SlotNu]);
}

// The law for theory's quantiles, evaluated in double (TBoostQuietInDouble).
bm::students_t_distribution<double, TBoostQuietInDouble> QuantileLaw(const TParams& q) {
  return bm::students_t_distribution<double, TBoostQuietInDouble>(q[SlotNu]);
}

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  // Depends on nu alone, so it is prepared once and shared by the m draws.
  const TGammaShape half(d.Params[SlotNu] / 2.0_ext);
  for (int j = 0; j < m; ++j) row[j] = StudentTOf(state, d.Params[SlotNu], half);
}

double Bound(const TDistParams& d, bool lower) {
  // The law is symmetric about 0, so one quantile gives both ends: for nu = 3 about 4.54, hence a
  // range from about -4.54 to 4.54 before rounding.
  const double spread =
      RoundOutward(QuantileOf(bm::students_t_distribution<double, TBoostInDouble>(d.Params[SlotNu]), 0.99), false);
  return lower ? -spread : spread;
}

// The comparisons are strict: at nu = 2 the variance is already infinite, giving 1, and at nu = 1
// even the mean is missing, giving 0.
int FiniteMoments(const TDistParams& d) { return d.Params[SlotNu] > 2 ? 2 : d.Params[SlotNu] > 1 ? 1 : 0; }

double Mean(const TDistParams& d) { return FiniteMoments(d) >= 1 ? 0.0 : NoMean; }

double Variance(const TDistParams& d) {
  const TExtended nu = d.Params[SlotNu];
  // nu = 3 gives 3 / 1 = 3 and nu = 2.5 gives 5; towards 2 the variance grows without limit.
  return nu > 2 ? FStore(FDiv(nu, nu - 2.0L)) : Infinite;
}

// |t| = |z| / sqrt(V / nu), largest for the smallest V.
double LargestMagnitude(const TDistParams& d) {
  const TExtended nu = d.Params[SlotNu];
  TExtended smallestPerDegree;
  if (SumsSquaredNormals(nu)) {
    // A sum of squares is at least one square of the smallest |x| the ziggurat gives.
    const TExtended x = SmallestZigguratNormal(ZigguratTables());
    smallestPerDegree = x * x / nu;
  } else {
    // V is twice a gamma value of shape nu / 2, hence the factor 2 and the halved nu.
    smallestPerDegree = 2.0L * GammaBounds(nu / 2.0L).Smallest / nu;
  }
  return FStore(LargestZigguratNormal / FSqrt(smallestPerDegree));
}

std::optional<TParamProblem> ParamProblem(const TParams& q) { return PositiveProblem(StudentTKind, q, SlotNu); }

// Only a small nu fails: its tails reach beyond the double range.
TRangeCulprit RangeCulprit(const TParams&) {
  return {SlotNu, std::string(ParamIn(StudentTKind, SlotNu).Symbol) + " is too small"};
}

TMass Mass(const TDistParams& d) { return Positive(d.Params[SlotNu]) ? TMass{TMassShape::Continuous} : TMass{}; }

double Cdf(const TDistParams& d, double x) { return Clamped(bm::cdf(Law(d.Params), x)); }

TSupport Support(const TDistParams&) { return {-Infinity, Infinity}; }

double TailIndex(const TParams& q) { return q[SlotNu]; }

}  // namespace

// Quantile has a law of its own, QuantileLaw, while HigherMoments uses Law, so a change to one
// does not reach the other.
const TKindFunctions StudentTFunctions{.Sample = nullptr,
                                       .SampleRow = SampleRow,
                                       .Bound = Bound,
                                       .Mean = Mean,
                                       .Variance = Variance,
                                       .FiniteMoments = FiniteMoments,
                                       .LargestMagnitude = LargestMagnitude,
                                       .ParamProblem = ParamProblem,
                                       .RangeCulprit = RangeCulprit,
                                       .Mass = Mass,
                                       .Cdf = Cdf,
                                       .Support = Support,
                                       .HigherMoments = LawHigherMoments<Law>,
                                       .Atoms = nullptr,
                                       .Quantile = LawQuantile<QuantileLaw>,
                                       .TailIndex = TailIndex,
                                       .LocationScale = nullptr};
