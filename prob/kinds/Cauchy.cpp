/*
 * Draws from the Cauchy distribution and describes it by centre and half width. Neither its mean
 * nor its variance is finite, so the moment functions return markers for that, and the plotted
 * range comes from percentiles. Every Cauchy law is a shifted and stretched copy of the standard
 * one, which LocationScale exposes to callers. The table at the end is how the private functions
 * are reached.
 */
#include "prob/kinds/Cauchy.h"

#include <boost/math/distributions/cauchy.hpp>

#include "prob/TKindFormulas.h"
#include "prob/kinds/KindMath.h"

using namespace kind_math;

namespace {

namespace bm = boost::math;

// tan(0.49 pi): the standard Cauchy's 99th percentile.
constexpr TExtended CauchyPercentile99 = 31.820515953773958L;

bm::cauchy_distribution<double, TBoostQuiet> Law(const TParams& q) {
  return bm::cauchy_distribution<double, TBoostQuiet>(q[SlotX0], q[SlotCauchyGamma]);
}

void SampleRow(const TDistParams& d, uint32_t& state, double* row, int m) {
  for (int j = 0; j < m; ++j) row[j] = CauchyOf(state, d.Params[SlotX0], d.Params[SlotCauchyGamma]);
}

double Bound(const TDistParams& d, bool lower) {
  // The law is symmetric about x0, so one constant serves both ends: the 1st percentile lies as
  // far below x0 as the 99th lies above. With x0 = 0 and gamma = 1 the bounds are about -31.82 and
  // 31.82.
  const TExtended spread = CauchyPercentile99 * d.Params[SlotCauchyGamma];
  return FStore(lower ? d.Params[SlotX0] - spread : d.Params[SlotX0] + spread);
}

// Zero agrees with Mean and Variance below, which return NoMean and Infinite whatever the
// parameters are.
int FiniteMoments(const TDistParams&) { return 0; }

double Mean(const TDistParams&) { return NoMean; }

double Variance(const TDistParams&) { return Infinite; }

// |u2| >= 2^-31 and |u1| <= 1.
double LargestMagnitude(const TDistParams& d) {
  // With those limits the ratio u1 / u2 is at most 2^31 in magnitude. Stretching it by gamma and
  // adding the distance of x0 from 0 bounds every draw on either side.
  return FStore(ExtAbs(d.Params[SlotX0]) + d.Params[SlotCauchyGamma] * 0x1p31_ext);
}

std::optional<TParamProblem> ParamProblem(const TParams& q) { return PositiveProblem(CauchyKind, q, SlotCauchyGamma); }

TRangeCulprit RangeCulprit(const TParams& p) {
  // The parameter with the larger magnitude is blamed, and a tie goes to x0. For x0 = -5 and gamma
  // = 2 that is x0, reported as too far from 0.
  const int slot = std::fabs(p[SlotX0]) >= p[SlotCauchyGamma] ? SlotX0 : SlotCauchyGamma;
  return {slot,
          std::string(ParamIn(CauchyKind, slot).Symbol) + (slot == SlotX0 ? " is too far from 0" : " is too large")};
}

TMass Mass(const TDistParams& d) {
  // The centre may be negative or zero but must be finite, while the half width must pass the test
  // for a positive value.
  return std::isfinite(d.Params[SlotX0]) && Positive(d.Params[SlotCauchyGamma]) ? TMass{TMassShape::Continuous}
                                                                                : TMass{};
}

// The support is the whole real line, so no x has to be cut off before the law is asked.
double Cdf(const TDistParams& d, double x) { return Clamped(bm::cdf(Law(d.Params), x)); }

TSupport Support(const TDistParams&) { return {-Infinity, Infinity}; }

// No moment exists.
void HigherMoments(const TDistParams&, double, double, double&, double&) {}

// The chance of a magnitude beyond x falls off like 1 / x for large x, which is a tail index of 1.
double TailIndex(const TParams&) { return 1.0; }

TLocationScale LocationScale(const TParams& q) {
  // The copy keeps the other slots as they were; just the centre and half width are reset. A value
  // of this law is x0 + gamma * Z, with Z drawn from the standard law returned here.
  TParams standard = q;
  standard[SlotX0] = 0.0;
  standard[SlotCauchyGamma] = 1.0;
  return {q[SlotX0], q[SlotCauchyGamma], standard};
}

}  // namespace

const TKindFunctions CauchyFunctions{.Sample = nullptr,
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
                                     .HigherMoments = HigherMoments,
                                     .Atoms = nullptr,
                                     .Quantile = LawQuantile<Law>,
                                     .TailIndex = TailIndex,
                                     .LocationScale = LocationScale};
