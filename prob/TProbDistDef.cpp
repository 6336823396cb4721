#include "prob/TProbDistDef.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/students_t.hpp>

#include "prob/BoostQuiet.h"

#include "platform/FloatMath.h"
#include "platform/FpuPrecision.h"
#include "platform/Random.h"
#include "prob/TBernoulliRows.h"
#include "prob/TKindFormulas.h"
#include "prob/TKindRows.h"
#include "prob/TPopulation.h"
#include "prob/TZiggurat.h"

namespace {

constexpr TExtended Percentile99 = 2.3263L;  // of the standard normal
constexpr double Infinite = 1e300;             // stands in for an infinite moment
constexpr double NoMean = std::numeric_limits<double>::quiet_NaN();
// tan(0.49 pi): the standard Cauchy's 99th percentile.
constexpr TExtended CauchyPercentile99 = 31.820515953773958L;
// A discrete kind's range ends a little past its largest value, so that the
// value falls inside the last bin.
constexpr TExtended PastLastValue = 0.01L;


constexpr TParamSet Slots(int first, int second = 0) {
  return static_cast<TParamSet>((1u << (first - 1)) | (second ? 1u << (second - 1) : 0u));
}

// A draw U is below p exactly when the new state is below ceil(p * 2^32).
// NaN compares like p >= 1: "U >= p" is false, so every trial succeeds.
uint64_t BernoulliThreshold(double p) {
  if (!(p < 1.0)) return uint64_t{1} << 32;
  if (p <= 0.0) return 0;
  return static_cast<uint64_t>(std::ceil(p * 4294967296.0));
}

// x rounded away from the inside of a range to three significant digits
// (down for the lower end), so that a quantile that differs in its last bits
// from one C library to another gives the same range everywhere.
double RoundOutward(double x, bool down) {
  if (x == 0.0 || !std::isfinite(x)) return x;
  TExtended scale = 1;
  const TExtended size = ExtAbs(x);
  while (size / scale >= 1000) scale *= 10;
  while (size / scale < 100) scale /= 10;
  const TExtended digits = x / scale;
  return FStore((down ? ExtFloor(digits) : ExtCeil(digits)) * scale);
}

// A quantile from Boost.Math, or EArithError when it cannot be computed.
template <class TDist>
double QuantileOf(const TDist& dist, double p) {
  double q;
  try {
    q = boost::math::quantile(dist, p);
  } catch (const std::exception&) {
    throw EArithError(EArithError::TKind::Overflow);
  }
  if (!std::isfinite(q)) throw EArithError(EArithError::TKind::Overflow);
  return q;
}

// The 1st or 99th percentile, rounded outward; a lower end close to the
// support's end (within a tenth of the range) moves onto it, so that a
// skewed shape shows where it starts.
template <class TDist>
double PercentileBound(const TDist& dist, bool lower, double supportLow, double supportHigh) {
  const double lo = RoundOutward(QuantileOf(dist, 0.01), true);
  double hi = RoundOutward(QuantileOf(dist, 0.99), false);
  // A shape so narrow that both ends round alike still gets a range to plot.
  if (!(hi > lo)) hi = lo == 0.0 ? 1.0 : RoundOutward(std::nextafter(lo, INFINITY), false);
  const double near = (hi - lo) / 10;
  if (lower) return lo - supportLow < near ? supportLow : lo;
  return supportHigh - hi < near ? supportHigh : hi;
}

// The Poisson probabilities one whole number at a time, F(0) .. F(Last - 1);
// the last whole number a draw can give is the table's size.
std::vector<TExtended> PoissonTable(TExtended lambda) {
  TPoissonSums sums(lambda);
  std::vector<TExtended> table{sums.Sum};
  while (sums.Next()) table.push_back(sums.Sum);
  return table;
}

// As m calls of PoissonOf: the smallest k with U < F(k), found by bisection.
void PoissonRow(uint32_t& state, TExtended lambda, int m, double* out) {
  const std::vector<TExtended> table = PoissonTable(lambda);
  for (int j = 0; j < m; ++j) {
    const TExtended u = DrawU(state);
    out[j] = static_cast<double>(std::upper_bound(table.begin(), table.end(), u) - table.begin());
  }
}

// The last whole number a Poisson draw can give: where its sums end.
double PoissonLastValue(TExtended lambda) {
  TPoissonSums sums(lambda);
  while (sums.Next()) {
  }
  return static_cast<double>(sums.K);
}

// The smallest whole number k with F(k) >= p.
double PoissonQuantile(TExtended lambda, TExtended p) {
  TPoissonSums sums(lambda);
  while (sums.Sum < p && sums.Next()) {
  }
  return static_cast<double>(sums.K);
}

// Bounds on the Gamma(k, 1) variates of GammaParts.
struct TGammaBounds {
  TExtended Smallest;
  TExtended Largest;
};
TGammaBounds GammaBounds(TExtended k) {
  if (k == 0.5L) {
    // z^2 / 2 with |z| at least the smallest x of the top layer.
    const TExtended z = SmallestZigguratNormal(ZigguratTables());
    return {z * z / 2.0L, LargestZigguratNormal * LargestZigguratNormal / 2.0L};
  }
  const TGammaShape g(k);
  const TExtended d = g.D;
  const TExtended top = 1.0L + LargestZigguratNormal * g.C;
  // An accepted v has ln U < z^2/2 + d (1 + ln v) for some U >= 2^-33 (the
  // squeeze accepts only |z| < 2.34, where v is larger still), and U^(1/k)
  // of k < 1 is at least 2^(-33/k).
  const TExtended lnSmallestV =
      (LnSmallestPositiveU - LargestZigguratNormal * LargestZigguratNormal / 2.0L - d) / d;
  TExtended smallest = d * FExp(lnSmallestV);
  if (k < 1.0L) smallest *= FExp(LnSmallestPositiveU / k);
  return {smallest, d * top * top * top};
}

// The count of values of a discrete uniform kind: b - a + 1.
uint64_t DieCount(const TParams& q) { return static_cast<uint64_t>(FRound(q[SlotDieB]) - FRound(q[SlotDieA]) + 1); }

}  // namespace

std::optional<TDistType> DistKindNamed(std::string_view name) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (int kind = 0; kind < DistKindCount; ++kind) {
    const std::string_view candidate = DistNames[kind];
    if (name.size() == candidate.size() &&
        std::equal(name.begin(), name.end(), candidate.begin(), [&](char a, char b) { return lower(a) == b; }))
      return static_cast<TDistType>(kind);
  }
  return std::nullopt;
}

TProbDist::TProbDist() {
  SetDistType(dtUniform);
  Params[SlotA] = 0.0;
  Params[SlotB] = 1.0;
}

void TProbDist::SetDistType(TDistType kind) {
  DistType = kind;
  switch (kind) {
    case dtBernoulli:
    case dtGeometric:
      ParamSet = Slots(SlotP);
      break;
    case dtBinomial:
      ParamSet = Slots(SlotN, SlotP);
      break;
    case dtExponential:
      ParamSet = Slots(SlotLambda);
      break;
    case dtLognormal:
    case dtNormal:
      ParamSet = Slots(SlotMu, SlotSigmaSq);
      break;
    case dtUniform:
      ParamSet = Slots(SlotA, SlotB);
      break;
    case dtPoisson:
      ParamSet = Slots(SlotPoissonLambda);
      break;
    case dtDiscreteUniform:
      ParamSet = Slots(SlotDieA, SlotDieB);
      break;
    case dtGamma:
      ParamSet = Slots(SlotGammaK, SlotGammaTheta);
      break;
    case dtBeta:
      ParamSet = Slots(SlotAlpha, SlotBeta);
      break;
    case dtStudentT:
      ParamSet = Slots(SlotNu);
      break;
    case dtCauchy:
      ParamSet = Slots(SlotX0, SlotCauchyGamma);
      break;
    case dtNormalMixture:
      ParamSet = Slots(SlotMixW, SlotMu1) | Slots(SlotSigma1Sq, SlotMu2) | Slots(SlotSigma2Sq);
      break;
    case dtData:
      ParamSet = 0;
      break;
  }
}

double TProbDist::Sample() {
  CheckExtendedPrecision();
  switch (DistType) {
    case dtBernoulli:
      return SampleBernoulli(Params[SlotP]);
    case dtBinomial:
      return SampleBinomial(FRound(Params[SlotN]), Params[SlotP]);
    case dtExponential:
      return SampleExponential(Params[SlotLambda]);
    case dtGeometric:
      return SampleGeometric(Params[SlotP]);
    case dtLognormal:
      return SampleLognormal(Params[SlotMu], Params[SlotSigmaSq]);
    case dtNormal:
      return SampleNormal(Params[SlotMu], Params[SlotSigmaSq]);
    case dtUniform:
      return SampleUniform(Params[SlotA], Params[SlotB]);
    case dtPoisson:
      // The row's table is the fast path; this search is the reference.
      return PoissonOf(RandSeed, Params[SlotPoissonLambda]);
    default: {
      double x;
      SampleRowFrom(RandSeed, &x, 1);
      return x;
    }
  }
  return 0.0;
}

void TProbDist::SampleRow(double* row, int m) { SampleRowFrom(RandSeed, row, m); }

void TProbDist::SampleRowFrom(uint32_t& state, double* row, int m) const {
  CheckExtendedPrecision();
  if (m <= 0) return;
  const TSimdPath path = BestKindPath();
  switch (DistType) {
    case dtBernoulli:
    case dtBinomial: {
      // Only comparisons of draws with p: count them many at a time and jump the
      // stream past the whole row.
      const int64_t n = DistType == dtBernoulli ? 1 : FRound(Params[SlotN]);
      if (n <= 0) {
        std::fill(row, row + m, 0.0);
        return;
      }
      state = CountBelowRows(state, BernoulliThreshold(Params[SlotP]), n, m, row);
      return;
    }
    case dtExponential: {
      const TExtended scale = FDiv(1.0L, Params[SlotLambda]);
      ExponentialRowWith(path, state, scale, m, row);
      return;
    }
    case dtGeometric: {
      TExtended lnQ;
      try {
        lnQ = FLn(1.0_ext - Params[SlotP]);
      } catch (const EArithError&) {
        DrawPositiveU(state);  // the scalar path fails after its first draw
        throw;
      }
      GeometricRowWith(path, state, lnQ, m, row);
      return;
    }
    case dtLognormal:
      LognormalRowWith(path, state, FSqrt(Params[SlotSigmaSq]), Params[SlotMu], m, row);
      return;
    case dtNormal:
      NormalRowWith(path, state, FSqrt(Params[SlotSigmaSq]), Params[SlotMu], m, row);
      return;
    case dtUniform:
      UniformRowWith(path, state, Params[SlotA], Params[SlotB], m, row);
      return;
    case dtPoisson:
      PoissonRow(state, Params[SlotPoissonLambda], m, row);
      return;
    case dtDiscreteUniform: {
      const int64_t a = FRound(Params[SlotDieA]);
      const uint64_t count = DieCount(Params);
      for (int j = 0; j < m; ++j) row[j] = DiscreteUniformOf(state, a, count);
      return;
    }
    case dtGamma: {
      const TGammaShape k(Params[SlotGammaK]);
      for (int j = 0; j < m; ++j) row[j] = GammaOf(state, k, Params[SlotGammaTheta]);
      return;
    }
    case dtBeta: {
      const TGammaShape alpha(Params[SlotAlpha]), beta(Params[SlotBeta]);
      for (int j = 0; j < m; ++j) row[j] = BetaOf(state, alpha, beta);
      return;
    }
    case dtStudentT: {
      const TGammaShape half(Params[SlotNu] / 2.0_ext);
      for (int j = 0; j < m; ++j) row[j] = StudentTOf(state, Params[SlotNu], half);
      return;
    }
    case dtCauchy:
      for (int j = 0; j < m; ++j) row[j] = CauchyOf(state, Params[SlotX0], Params[SlotCauchyGamma]);
      return;
    case dtNormalMixture: {
      const TExtended sigma1 = FSqrt(Params[SlotSigma1Sq]), sigma2 = FSqrt(Params[SlotSigma2Sq]);
      const TZigguratTables& zig = ZigguratTables();
      for (int j = 0; j < m; ++j)
        row[j] = NormalMixtureOf(state, zig, Params[SlotMixW], sigma1, Params[SlotMu1], sigma2, Params[SlotMu2]);
      return;
    }
    case dtData:
      if (!Population) throw EArithError(EArithError::TKind::InvalidOp);
      for (int j = 0; j < m; ++j) row[j] = Population->Pick(DrawState(state));
      return;
  }
}

double TProbDist::SampleBernoulli(double p) { return Random() >= p ? 0.0 : 1.0; }

double TProbDist::SampleBinomial(int64_t n, double p) {
  double sum = 0.0;
  for (int64_t i = 0; i < n; ++i) sum += SampleBernoulli(p);
  return sum;
}

double TProbDist::SampleExponential(double lambda) {
  const TExtended scale = FDiv(1.0L, lambda);
  return ExponentialOf(RandSeed, scale);
}

double TProbDist::SampleGeometric(double p) {
  // The draw comes before ln(1 - p), which fails for p >= 1.
  const TExtended lnU = FLn(DrawPositiveU(RandSeed));
  return FStore(FFloor(FDiv(lnU, FLn(1.0_ext - p))));
}

double TProbDist::SampleLognormal(double mu, double sigmaSq) {
  return FStore(FExp(SampleNormal(mu, sigmaSq)));
}

double TProbDist::SampleNormal(double mu, double sigmaSq) {
  const TExtended sigma = FSqrt(sigmaSq);
  return NormalOf(RandSeed, sigma, mu);
}

double TProbDist::SampleUniform(double a, double b) { return UniformOf(RandSeed, a, b); }

double TProbDist::GetBound(bool lower) const {
  switch (DistType) {
    case dtBernoulli:
      return lower ? 0.0 : 1.01;
    case dtBinomial:
      return lower ? 0.0 : FStore(Params[SlotN] + 0.01_ext);
    case dtExponential:
      return lower ? 0.0 : FStore(FDiv(-FLn(0.01L), Params[SlotLambda]));
    case dtGeometric:
      return lower ? 0.0 : FStore(FDiv(FLn(0.01_ext), FLn(1.0_ext - Params[SlotP])));
    case dtLognormal:
      return lower ? 0.0
                   : FStore(FExp(Percentile99 * FSqrt(Params[SlotSigmaSq]) + Params[SlotMu]));
    case dtNormal: {
      const TExtended spread = Percentile99 * FSqrt(Params[SlotSigmaSq]);
      return FStore(lower ? Params[SlotMu] - spread : Params[SlotMu] + spread);
    }
    case dtUniform:
      return lower ? Params[SlotA] : Params[SlotB];
    case dtPoisson: {
      const TExtended lambda = Params[SlotPoissonLambda];
      const double lo = PoissonQuantile(lambda, 0.01L), hi = PoissonQuantile(lambda, 0.99L);
      if (!lower) return FStore(hi + PastLastValue);
      return lo < (hi - lo) / 10 ? 0.0 : lo;
    }
    case dtDiscreteUniform:
      return lower ? Params[SlotDieA] : FStore(Params[SlotDieB] + PastLastValue);
    case dtGamma:
      return PercentileBound(
          boost::math::gamma_distribution<double, TBoostInDouble>(Params[SlotGammaK], Params[SlotGammaTheta]), lower, 0.0,
          Infinite);
    case dtBeta:
      // Shapes so extreme that the percentiles cannot be computed still have
      // every value in [0, 1]: the whole support is plotted.
      try {
        return PercentileBound(boost::math::beta_distribution<double, TBoostInDouble>(Params[SlotAlpha], Params[SlotBeta]),
                               lower, 0.0, 1.0);
      } catch (const EArithError&) {
        return lower ? 0.0 : 1.0;
      }
    case dtStudentT: {
      const double spread = RoundOutward(
          QuantileOf(boost::math::students_t_distribution<double, TBoostInDouble>(Params[SlotNu]), 0.99), false);
      return lower ? -spread : spread;
    }
    case dtCauchy: {
      const TExtended spread = CauchyPercentile99 * Params[SlotCauchyGamma];
      return FStore(lower ? Params[SlotX0] - spread : Params[SlotX0] + spread);
    }
    case dtNormalMixture: {
      // Each hump's central 98 %: together they hold at least 98 % of the mixture.
      const TExtended spread1 = Percentile99 * FSqrt(Params[SlotSigma1Sq]);
      const TExtended spread2 = Percentile99 * FSqrt(Params[SlotSigma2Sq]);
      if (lower) return FStore(std::min(Params[SlotMu1] - spread1, Params[SlotMu2] - spread2));
      return FStore(std::max(Params[SlotMu1] + spread1, Params[SlotMu2] + spread2));
    }
    case dtData: {
      if (!Population) throw EArithError(EArithError::TKind::InvalidOp);
      const TExtended lo = Population->Min(), hi = Population->Max();
      // Past the largest value, so that it falls inside the last bin; one
      // value alone gets a range of width 1 around it.
      if (lo == hi) return FStore(lower ? lo - 0.5L : hi + 0.5L);
      return lower ? Population->Min() : FStore(hi + (hi - lo) * PastLastValue);
    }
  }
  return 0.0;
}

double TProbDist::Mean() const {
  const TExtended p = Params[SlotP];
  switch (DistType) {
    case dtBernoulli:
      return Params[SlotP];
    case dtBinomial:
      return FStore(static_cast<TExtended>(Params[SlotN]) * p);
    case dtExponential:
      return FStore(FDiv(1.0L, Params[SlotLambda]));
    case dtGeometric:
      // Failures before the first success, the count the sampler draws.
      return p > 0 ? FStore(FDiv(1.0L - p, p)) : Infinite;
    case dtLognormal:
      return FStore(FExp(Params[SlotMu] + Params[SlotSigmaSq] / 2.0_ext));
    case dtNormal:
      return Params[SlotMu];
    case dtUniform:
      return FStore((static_cast<TExtended>(Params[SlotA]) + Params[SlotB]) / 2.0L);
    case dtPoisson:
      return Params[SlotPoissonLambda];
    case dtDiscreteUniform:
      return FStore((static_cast<TExtended>(Params[SlotDieA]) + Params[SlotDieB]) / 2.0L);
    case dtGamma:
      return FStore(static_cast<TExtended>(Params[SlotGammaK]) * Params[SlotGammaTheta]);
    case dtBeta:
      return FStore(FDiv(Params[SlotAlpha], static_cast<TExtended>(Params[SlotAlpha]) + Params[SlotBeta]));
    case dtStudentT:
      return HasMean() ? 0.0 : NoMean;
    case dtCauchy:
      return NoMean;
    case dtNormalMixture: {
      const TExtended w = Params[SlotMixW];
      return FStore(w * Params[SlotMu1] + (1.0L - w) * Params[SlotMu2]);
    }
    case dtData:
      return Population ? Population->Mean() : NoMean;
  }
  return 0.0;
}

double TProbDist::Variance() const {
  const TExtended p = Params[SlotP];
  switch (DistType) {
    case dtBernoulli:
      return FStore(p * (1.0L - p));
    case dtBinomial:
      return FStore(Params[SlotN] * p * (1.0L - p));
    case dtExponential: {
      const TExtended scale = FDiv(1.0L, Params[SlotLambda]);
      return FStore(scale * scale);
    }
    case dtGeometric:
      return p > 0 ? FStore(FDiv(1.0L - p, p * p)) : Infinite;
    case dtLognormal: {
      const TExtended sigmaSq = Params[SlotSigmaSq];
      return FStore(FExp(2.0_ext * Params[SlotMu] + sigmaSq) * (FExp(sigmaSq) - 1.0_ext));
    }
    case dtNormal:
      return Params[SlotSigmaSq];
    case dtUniform: {
      const TExtended width = static_cast<TExtended>(Params[SlotB]) - Params[SlotA];
      return FStore(width * width / 12.0L);
    }
    case dtPoisson:
      return Params[SlotPoissonLambda];
    case dtDiscreteUniform: {
      const TExtended count = static_cast<TExtended>(Params[SlotDieB]) - Params[SlotDieA] + 1.0L;
      return FStore((count * count - 1.0L) / 12.0L);
    }
    case dtGamma:
      return FStore(static_cast<TExtended>(Params[SlotGammaK]) * Params[SlotGammaTheta] * Params[SlotGammaTheta]);
    case dtBeta: {
      const TExtended a = Params[SlotAlpha], b = Params[SlotBeta];
      return FStore(FDiv(a * b, (a + b) * (a + b) * (a + b + 1.0L)));
    }
    case dtStudentT: {
      const TExtended nu = Params[SlotNu];
      return nu > 2 ? FStore(FDiv(nu, nu - 2.0L)) : Infinite;
    }
    case dtCauchy:
      return Infinite;
    case dtNormalMixture: {
      const TExtended w = Params[SlotMixW], mu1 = Params[SlotMu1], mu2 = Params[SlotMu2];
      const TExtended mean = w * mu1 + (1.0L - w) * mu2;
      const TExtended d1 = mu1 - mean, d2 = mu2 - mean;
      return FStore(w * (Params[SlotSigma1Sq] + d1 * d1) + (1.0L - w) * (Params[SlotSigma2Sq] + d2 * d2));
    }
    case dtData:
      return Population ? Population->Variance() : Infinite;
  }
  return 0.0;
}

bool TProbDist::HasMean() const { return FiniteMoments() >= 1; }

bool TProbDist::HasFiniteVariance() const { return FiniteMoments() >= 2; }

int TProbDist::FiniteMoments() const {
  switch (DistType) {
    case dtStudentT:
      return Params[SlotNu] > 2 ? 2 : Params[SlotNu] > 1 ? 1 : 0;
    case dtCauchy:
      return 0;
    case dtData:
      return Population ? 2 : 0;
    default:
      return 2;
  }
}

double TProbDist::LargestMagnitude() const {
  // ln U >= ln SmallestPositiveU for the kinds that take a logarithm of a draw;
  // they compute the bound as they compute that draw's value.
  const TExtended lnSmallestU = FLn(SmallestPositiveU);
  switch (DistType) {
    case dtBernoulli:
      return 1.0;
    case dtBinomial:
      return static_cast<double>(std::max<int64_t>(FRound(Params[SlotN]), 0));
    case dtExponential:
      // As ExponentialOf computes it, so that the smallest draw gives the bound.
      return FStore(ExtAbs(-FDiv(1.0L, Params[SlotLambda]) * lnSmallestU));
    case dtGeometric:
      return FStore(ExtAbs(FFloor(FDiv(lnSmallestU, FLn(1.0_ext - Params[SlotP])))));
    case dtLognormal:
      return FStore(FExp(Params[SlotMu] + LargestStdNormal * FSqrt(Params[SlotSigmaSq])));
    case dtNormal:
      return FStore(ExtAbs(Params[SlotMu]) +
                    LargestStdNormal * FSqrt(Params[SlotSigmaSq]));
    case dtUniform:
      return std::max(std::fabs(Params[SlotA]), std::fabs(Params[SlotB]));
    case dtPoisson:
      return PoissonLastValue(Params[SlotPoissonLambda]);
    case dtDiscreteUniform:
      return std::max(std::fabs(Params[SlotDieA]), std::fabs(Params[SlotDieB]));
    case dtGamma:
      return FStore(GammaBounds(Params[SlotGammaK]).Largest * Params[SlotGammaTheta]);
    case dtBeta:
      return 1.0;
    case dtStudentT: {
      // |t| = |z| / sqrt(V / nu), largest for the smallest V.
      const TExtended nu = Params[SlotNu];
      TExtended smallestPerDegree;
      if (SumsSquaredNormals(nu)) {
        // A sum of squares is at least one square of the smallest |x| the ziggurat gives.
        const TExtended x = SmallestZigguratNormal(ZigguratTables());
        smallestPerDegree = x * x / nu;
      } else {
        smallestPerDegree = 2.0L * GammaBounds(nu / 2.0L).Smallest / nu;
      }
      return FStore(LargestZigguratNormal / FSqrt(smallestPerDegree));
    }
    case dtCauchy:
      // |u2| >= 2^-31 and |u1| <= 1.
      return FStore(ExtAbs(Params[SlotX0]) + Params[SlotCauchyGamma] * 0x1p31_ext);
    case dtNormalMixture:
      return FStore(std::max(
          ExtAbs(Params[SlotMu1]) + LargestZigguratNormal * FSqrt(Params[SlotSigma1Sq]),
          ExtAbs(Params[SlotMu2]) + LargestZigguratNormal * FSqrt(Params[SlotSigma2Sq])));
    case dtData:
      if (!Population) throw EArithError(EArithError::TKind::InvalidOp);
      return std::max(std::fabs(Population->Min()), std::fabs(Population->Max()));
  }
  return 0.0;
}
