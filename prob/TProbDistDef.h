#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TPopulation;

// The kinds of distribution; the ordinal is the index of the kind's entry in
// the main window's distribution list.
enum TDistType : uint8_t {
  dtBernoulli,
  dtBinomial,
  dtExponential,
  dtGeometric,
  dtLognormal,
  dtNormal,
  dtUniform,
  dtPoisson,
  dtDiscreteUniform,
  dtGamma,
  dtBeta,
  dtStudentT,
  dtCauchy,
  dtNormalMixture,
  dtData,
};

// The distribution list's entry of each kind, by ordinal; also the kind's name
// in the data text.
inline constexpr const char* DistListTexts[] = {"Bernoulli (p)",
                                                "Binomial (n, p)",
                                                "Exponential (lambda)",
                                                "Geometric (p)",
                                                "Lognormal (mu, sigma^2)",
                                                "Normal (mu, sigma^2)",
                                                "Uniform (a,b)",
                                                "Poisson (lambda)",
                                                "Discrete Uniform (a,b)",
                                                "Gamma (k, theta)",
                                                "Beta (alpha, beta)",
                                                "Student t (nu)",
                                                "Cauchy (x0, gamma)",
                                                "Normal Mixture (w, mu1, sigma1^2, mu2, sigma2^2)",
                                                "From Data"};
inline constexpr int DistKindCount = static_cast<int>(std::size(DistListTexts));

// Each kind's name on the command line and in lesson files, by ordinal.
inline constexpr const char* DistNames[] = {
    "bernoulli", "binomial", "exponential", "geometric", "lognormal",      "normal", "uniform", "poisson",
    "discrete-uniform", "gamma", "beta",    "student-t", "cauchy",         "normal-mixture", "data"};
static_assert(std::size(DistNames) == std::size(DistListTexts));

// The kind whose DistNames entry is `name` in any letter case, or nothing.
std::optional<TDistType> DistKindNamed(std::string_view name);

// True for the kinds whose values are whole numbers.
constexpr bool IsDiscreteKind(TDistType kind) {
  return kind == dtBernoulli || kind == dtBinomial || kind == dtGeometric || kind == dtPoisson ||
         kind == dtDiscreteUniform;
}

// Bit k-1 is set when parameter slot k belongs to the current kind.
using TParamSet = uint32_t;

// Parameter slots numbered 1 to ParamSlotCount. The first seven kinds use
// 1 a, 2 b, 5 mu, 6 sigma^2, 7 n, 8 p, 9 lambda (3 and 4 belong to no kind);
// every later kind has slots of its own, so its fields keep their values when
// the user looks at another kind.
inline constexpr int SlotA = 1, SlotB = 2, SlotMu = 5, SlotSigmaSq = 6, SlotN = 7, SlotP = 8, SlotLambda = 9;
inline constexpr int SlotPoissonLambda = 10, SlotDieA = 11, SlotDieB = 12, SlotGammaK = 13, SlotGammaTheta = 14,
                     SlotAlpha = 15, SlotBeta = 16, SlotNu = 17, SlotX0 = 18, SlotCauchyGamma = 19,
                     SlotMixW = 20, SlotMu1 = 21, SlotSigma1Sq = 22, SlotMu2 = 23, SlotSigma2Sq = 24;
inline constexpr int ParamSlotCount = 24;
// The slots of every kind in the order the settings show them, top to bottom.
inline constexpr int ParamSlots[] = {SlotA,          SlotB,       SlotMu,          SlotSigmaSq, SlotN,
                                     SlotP,          SlotLambda,  SlotPoissonLambda, SlotDieA,  SlotDieB,
                                     SlotGammaK,     SlotGammaTheta, SlotAlpha,    SlotBeta,    SlotNu,
                                     SlotX0,         SlotCauchyGamma, SlotMixW,    SlotMu1,     SlotSigma1Sq,
                                     SlotMu2,        SlotSigma2Sq};
// The first slot of the kinds after the seven: the fields from here on show
// only while their kind is chosen.
inline constexpr int FirstLaterSlot = SlotPoissonLambda;
// The most trials a binomial may have.
inline constexpr int MaxTrials = 1000;
// The largest Poisson mean: its probabilities are summed one whole number at a time.
inline constexpr double MaxPoissonLambda = 10000;
// The largest magnitude of a discrete uniform's ends.
inline constexpr double MaxDieEnd = 1e9;

// The symbol of parameter slot k (1 .. ParamSlotCount) as the settings show
// it (UTF-8): a, b, μ, σ², n, p, λ, ...; empty for the unused slots 3 and 4.
inline constexpr const char* ParamSymbols[] = {
    "a",      "b",      "",       "",       "\u03bc", "\u03c3\u00b2", "n",      "p",
    "\u03bb", "\u03bb", "a",      "b",      "k",      "\u03b8",       "\u03b1", "\u03b2",
    "\u03bd", "x\u2080", "\u03b3", "w", "\u03bc\u2081", "\u03c3\u2081\u00b2", "\u03bc\u2082", "\u03c3\u2082\u00b2"};
static_assert(std::size(ParamSymbols) == ParamSlotCount);
constexpr const char* ParamSymbol(int slot) { return slot >= 1 && slot <= ParamSlotCount ? ParamSymbols[slot - 1] : ""; }

// The name of slot k in ASCII: its key in Copy Data, lesson files and on the
// command line, and the name the settings' messages use ("lambda must be ...").
inline constexpr const char* ParamKeys[] = {"a",     "b",     "",      "",     "mu",   "sigma^2",  "n",   "p",
                                            "lambda", "lambda", "a",    "b",    "k",    "theta",    "alpha", "beta",
                                            "nu",    "x0",    "gamma", "w",    "mu1",  "sigma1^2", "mu2", "sigma2^2"};
static_assert(std::size(ParamKeys) == ParamSlotCount);
inline std::string ParamKey(int slot) { return slot >= 1 && slot <= ParamSlotCount ? ParamKeys[slot - 1] : ""; }

// True when slot k (1 .. ParamSlotCount) belongs to a kind with parameter set `set`.
constexpr bool UsesSlot(TParamSet set, int k) { return (set >> (k - 1)) & 1u; }

struct TParams {
  double Slot[ParamSlotCount] = {};

  // Slot k, 1 <= k <= ParamSlotCount.
  double& operator[](int k) { return Slot[k - 1]; }
  double operator[](int k) const { return Slot[k - 1]; }
};

// Every slot's value at the program's start, as the window's fields first show
// it: a 0, b 1, mu 0, sigma^2 1, n 10, p 0.5, lambda 1 (slots 3 and 4 unused);
// then values that show each later kind's lesson: a Poisson of mean 2, a die,
// a skewed gamma, a U-shaped beta, a t with heavy tails, the standard Cauchy
// and two humps.
inline constexpr TParams StartParams{{0, 1, 0, 0, 0, 1, 10, 0.5, 1, 2, 1, 6, 2, 2, 0.5, 0.5, 3, 0, 1, 0.5, -2, 1, 2, 1}};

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

  // The distribution's mean, NaN where it does not exist (HasMean), and its
  // variance, 1e300 standing in for an infinite or undefined one.
  double Mean() const;
  double Variance() const;

  // False for the kinds with no mean: a sample's mean then never settles.
  bool HasMean() const;
  // True when the variance is finite (and so the mean exists).
  bool HasFiniteVariance() const;

  // A bound on |x| for every value Sample or a row can give with the current
  // Params (not always the least one). Throws EArithError when the bound is
  // beyond the double range or the kind cannot sample these Params.
  double LargestMagnitude() const;

  TDistType DistType = dtUniform;
  TParamSet ParamSet = 0;
  TParams Params;
  // The values the From Data kind samples from; other kinds ignore it. A
  // From Data distribution without one cannot sample (EArithError).
  std::shared_ptr<const TPopulation> Population;

 private:
  // How many of the mean and the variance exist and are finite: 0, 1 or 2.
  int FiniteMoments() const;

  double SampleBernoulli(double p);
  double SampleBinomial(int64_t n, double p);
  double SampleExponential(double lambda);
  double SampleGeometric(double p);
  double SampleLognormal(double mu, double sigmaSq);
  double SampleNormal(double mu, double sigmaSq);
  double SampleUniform(double a, double b);
};
