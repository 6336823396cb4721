#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

// The seven kinds of distribution; the ordinal is the index of the kind's
// entry in the main window's distribution list.
enum TDistType : uint8_t {
  dtBernoulli,
  dtBinomial,
  dtExponential,
  dtGeometric,
  dtLognormal,
  dtNormal,
  dtUniform,
};

// The distribution list's entry of each kind, by ordinal; also the kind's name
// in the data text.
inline constexpr const char* DistListTexts[] = {"Bernoulli (p)",           "Binomial (n, p)",
                                                "Exponential (lambda)",    "Geometric (p)",
                                                "Lognormal (mu, sigma^2)", "Normal (mu, sigma^2)",
                                                "Uniform (a,b)"};
inline constexpr int DistKindCount = static_cast<int>(std::size(DistListTexts));

// Each kind's name on the command line and in lesson files, by ordinal.
inline constexpr const char* DistNames[] = {"bernoulli", "binomial", "exponential", "geometric",
                                            "lognormal", "normal",   "uniform"};
static_assert(std::size(DistNames) == std::size(DistListTexts));

// The kind whose DistNames entry is `name` in any letter case, or nothing.
std::optional<TDistType> DistKindNamed(std::string_view name);

// Bit k-1 is set when parameter slot k belongs to the current kind.
using TParamSet = uint16_t;

// Parameter slots numbered 1 to 9: 1 a, 2 b, 5 mu, 6 sigma^2, 7 n, 8 p, 9 lambda
// (3 and 4 belong to no kind).
inline constexpr int SlotA = 1, SlotB = 2, SlotMu = 5, SlotSigmaSq = 6, SlotN = 7, SlotP = 8, SlotLambda = 9;
// The slots of every kind in the order the settings show them, top to bottom.
inline constexpr int ParamSlots[] = {SlotA, SlotB, SlotMu, SlotSigmaSq, SlotN, SlotP, SlotLambda};
// The most trials a binomial may have.
inline constexpr int MaxTrials = 1000;

// The symbol of parameter slot k (1 .. 9) as the settings show it (UTF-8):
// a, b, μ, σ², n, p, λ; empty for the unused slots 3 and 4.
inline constexpr const char* ParamSymbols[] = {"a", "b", "", "", "\u03bc", "\u03c3\u00b2", "n", "p", "\u03bb"};
constexpr const char* ParamSymbol(int slot) { return slot >= 1 && slot <= 9 ? ParamSymbols[slot - 1] : ""; }

// True when slot k (1 .. 9) belongs to a kind with parameter set `set`.
constexpr bool UsesSlot(TParamSet set, int k) { return (set >> (k - 1)) & 1u; }

struct TParams {
  double Slot[9] = {};

  // Slot k, 1 <= k <= 9.
  double& operator[](int k) { return Slot[k - 1]; }
  double operator[](int k) const { return Slot[k - 1]; }
};

// Every slot's value at the program's start, as the window's fields first show
// it: a 0, b 1, mu 0, sigma^2 1, n 10, p 0.5, lambda 1 (slots 3 and 4 unused).
inline constexpr TParams StartParams{{0, 1, 0, 0, 0, 1, 10, 0.5, 1}};

// The distribution the user has chosen: draws observations from the one random
// stream (platform/Random.h) and reports plotting bounds and moments.
// Arithmetic failures (ln 0, division by zero, overflow, ...) throw EArithError;
// the fields are then unchanged and only the random stream has advanced.
class TProbDist {
 public:
  // The uniform distribution on [0, 1): a = 0, b = 1, every other slot 0.
  TProbDist();

  // Sets DistType and ParamSet; Params are left as they are.
  void SetDistType(TDistType kind);

  // One observation of the current kind with the current Params.
  double Sample();

  // Fills row[0 .. m-1] with exactly the values m calls of Sample would give,
  // leaving RandSeed where they would. On failure row is partly written.
  // Requires m >= 0.
  void SampleRow(double* row, int m);

  // As SampleRow, drawing from `state` instead of RandSeed (which is left
  // alone), so a row can be drawn off the stream or on another thread.
  void SampleRowFrom(uint32_t& state, double* row, int m) const;

  // The lower (lower = true) or upper end of the plotting range of the
  // individual and cumulative histograms.
  double GetBound(bool lower) const;

  // The distribution's mean and variance (1e300 stands in for infinity).
  double Mean() const;
  double Variance() const;

  // A bound on |x| for every value Sample or a row can give with the current
  // Params (not always the least one). Throws EArithError when the bound is
  // beyond the double range or the kind cannot sample these Params.
  double LargestMagnitude() const;

  TDistType DistType = dtUniform;
  TParamSet ParamSet = 0;
  TParams Params;

 private:
  double SampleBernoulli(double p);
  double SampleBinomial(int64_t n, double p);
  double SampleExponential(double lambda);
  double SampleGeometric(double p);
  double SampleLognormal(double mu, double sigmaSq);
  double SampleNormal(double mu, double sigmaSq);
  double SampleUniform(double a, double b);
};
