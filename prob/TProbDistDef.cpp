#include "prob/TProbDistDef.h"

#include <algorithm>
#include <cmath>

#include "platform/FloatMath.h"
#include "platform/FpuPrecision.h"
#include "platform/Random.h"
#include "prob/TBernoulliRows.h"
#include "prob/TKindFormulas.h"
#include "prob/TKindRows.h"

namespace {

constexpr long double Percentile99 = 2.3263L;  // of the standard normal
constexpr double Infinite = 1e300;             // stands in for an infinite moment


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
      const long double scale = FDiv(1.0L, Params[SlotLambda]);
      ExponentialRowWith(path, state, scale, m, row);
      return;
    }
    case dtGeometric: {
      long double lnQ;
      try {
        lnQ = FLn(1.0L - Params[SlotP]);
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
  }
}

double TProbDist::SampleBernoulli(double p) { return Random() >= p ? 0.0 : 1.0; }

double TProbDist::SampleBinomial(int64_t n, double p) {
  double sum = 0.0;
  for (int64_t i = 0; i < n; ++i) sum += SampleBernoulli(p);
  return sum;
}

double TProbDist::SampleExponential(double lambda) {
  const long double scale = FDiv(1.0L, lambda);
  return ExponentialOf(RandSeed, scale);
}

double TProbDist::SampleGeometric(double p) {
  // The draw comes before ln(1 - p), which fails for p >= 1.
  const long double lnU = FLn(DrawPositiveU(RandSeed));
  return FStore(FFloor(FDiv(lnU, FLn(1.0L - p))));
}

double TProbDist::SampleLognormal(double mu, double sigmaSq) {
  return FStore(FExp(SampleNormal(mu, sigmaSq)));
}

double TProbDist::SampleNormal(double mu, double sigmaSq) {
  const long double sigma = FSqrt(sigmaSq);
  return NormalOf(RandSeed, sigma, mu);
}

double TProbDist::SampleUniform(double a, double b) { return UniformOf(RandSeed, a, b); }

double TProbDist::GetBound(bool lower) const {
  switch (DistType) {
    case dtBernoulli:
      return lower ? 0.0 : 1.01;
    case dtBinomial:
      return lower ? 0.0 : FStore(Params[SlotN] + 0.01L);
    case dtExponential:
      return lower ? 0.0 : FStore(FDiv(-FLn(0.01L), Params[SlotLambda]));
    case dtGeometric:
      return lower ? 0.0 : FStore(FDiv(FLn(0.01L), FLn(1.0L - Params[SlotP])));
    case dtLognormal:
      return lower ? 0.0
                   : FStore(FExp(Percentile99 * FSqrt(Params[SlotSigmaSq]) + Params[SlotMu]));
    case dtNormal: {
      const long double spread = Percentile99 * FSqrt(Params[SlotSigmaSq]);
      return FStore(lower ? Params[SlotMu] - spread : Params[SlotMu] + spread);
    }
    case dtUniform:
      return lower ? Params[SlotA] : Params[SlotB];
  }
  return 0.0;
}

double TProbDist::Mean() const {
  const long double p = Params[SlotP];
  switch (DistType) {
    case dtBernoulli:
      return Params[SlotP];
    case dtBinomial:
      return FStore(static_cast<long double>(Params[SlotN]) * p);
    case dtExponential:
      return FStore(FDiv(1.0L, Params[SlotLambda]));
    case dtGeometric:
      // Failures before the first success, the count the sampler draws.
      return p > 0 ? FStore(FDiv(1.0L - p, p)) : Infinite;
    case dtLognormal:
      return FStore(FExp(Params[SlotMu] + Params[SlotSigmaSq] / 2.0L));
    case dtNormal:
      return Params[SlotMu];
    case dtUniform:
      return FStore((static_cast<long double>(Params[SlotA]) + Params[SlotB]) / 2.0L);
  }
  return 0.0;
}

double TProbDist::Variance() const {
  const long double p = Params[SlotP];
  switch (DistType) {
    case dtBernoulli:
      return FStore(p * (1.0L - p));
    case dtBinomial:
      return FStore(Params[SlotN] * p * (1.0L - p));
    case dtExponential: {
      const long double scale = FDiv(1.0L, Params[SlotLambda]);
      return FStore(scale * scale);
    }
    case dtGeometric:
      return p > 0 ? FStore(FDiv(1.0L - p, p * p)) : Infinite;
    case dtLognormal: {
      const long double sigmaSq = Params[SlotSigmaSq];
      return FStore(FExp(2.0L * Params[SlotMu] + sigmaSq) * (FExp(sigmaSq) - 1.0L));
    }
    case dtNormal:
      return Params[SlotSigmaSq];
    case dtUniform: {
      const long double width = static_cast<long double>(Params[SlotB]) - Params[SlotA];
      return FStore(width * width / 12.0L);
    }
  }
  return 0.0;
}

double TProbDist::LargestMagnitude() const {
  // ln U >= ln SmallestPositiveU for the kinds that take a logarithm of a draw;
  // they compute the bound as they compute that draw's value.
  const long double lnSmallestU = FLn(SmallestPositiveU);
  switch (DistType) {
    case dtBernoulli:
      return 1.0;
    case dtBinomial:
      return static_cast<double>(std::max<int64_t>(FRound(Params[SlotN]), 0));
    case dtExponential:
      // As ExponentialOf computes it, so that the smallest draw gives the bound.
      return FStore(std::fabs(-FDiv(1.0L, Params[SlotLambda]) * lnSmallestU));
    case dtGeometric:
      return FStore(std::fabs(FFloor(FDiv(lnSmallestU, FLn(1.0L - Params[SlotP])))));
    case dtLognormal:
      return FStore(FExp(Params[SlotMu] + LargestStdNormal * FSqrt(Params[SlotSigmaSq])));
    case dtNormal:
      return FStore(std::fabs(static_cast<long double>(Params[SlotMu])) +
                    LargestStdNormal * FSqrt(Params[SlotSigmaSq]));
    case dtUniform:
      return std::max(std::fabs(Params[SlotA]), std::fabs(Params[SlotB]));
  }
  return 0.0;
}
