#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TPopulation;

// Parameter slots are numbered 1 to ParamSlotCount (the last slot a kind
// uses; prob/TProbDistDef.h checks it against the table).
inline constexpr int ParamSlotCount = 24;

// The value of every parameter slot.
struct TParams {
  double Slot[ParamSlotCount] = {};

  // Slot k, 1 <= k <= ParamSlotCount.
  constexpr double& operator[](int k) { return Slot[k - 1]; }
  constexpr double operator[](int k) const { return Slot[k - 1]; }
};

// What a kind's functions read of the distribution: its parameters and, for
// From Data, its population (TProbDist is one).
struct TDistParams {
  TParams Params;
  // The values the From Data kind samples from; other kinds ignore it. A
  // From Data distribution without one cannot sample (EArithError).
  std::shared_ptr<const TPopulation> Population;
};

// P(X < x) of one observation (TProbDistCdf is one), for the kinds that find
// their atoms and quantiles by asking it.
class TCdf {
 public:
  // P(X < x), in [0, 1]; x may be -inf or +inf.
  virtual double Below(double x) const = 0;

 protected:
  ~TCdf() = default;
};

// Bit k-1 is set when parameter slot k belongs to the current kind.
using TParamSet = uint32_t;

// The most parameters one kind has.
inline constexpr int MaxKindParams = 5;

// One parameter of a kind: its slot (1 .. ParamSlotCount; slots 3 and 4
// belong to no kind), its symbol as the settings show it (UTF-8), its key in
// ASCII (Copy Data, lesson files, the command line and the settings'
// messages), the value its field shows at the program's start, and what its
// field says to a screen reader: its name in words and a line of help. Kinds
// that share a slot share one TKindParam.
struct TKindParam {
  int Slot = 0;
  const char* Symbol = "";
  const char* Key = "";
  double Start = 0.0;
  const char* Words = "";
  const char* Help = "";
  bool AltLetter = false;  // the symbol is the field's Alt letter (where the letter is free)
};

// Why a kind's parameters cannot be sampled, in the user's words, laid on a slot.
struct TParamProblem {
  int Slot = 0;
  std::string Message;
};

// The parameter to blame when the values or their sums would leave the
// double range, and the words that say so ("n is too large"); slot 0 when the
// fields' own limits already rule that out.
struct TRangeCulprit {
  int Slot = 0;
  std::string Subject;
};

// How a kind's parameters spread the mass: nowhere (parameters it cannot
// sample), on one point, on whole numbers, over an interval, or on a
// population's values.
enum class TMassShape : uint8_t { None, Point, Discrete, Continuous, Data };
struct TMass {
  TMassShape Shape = TMassShape::None;
  double Point = 0.0;  // where a point mass sits
};

// No value lies below Lower or above Upper.
struct TSupport {
  double Lower;
  double Upper;
};

// A discrete population lists the values its mass sits on when there are at
// most this many.
inline constexpr size_t MaxListedAtoms = 65536;

// A discrete population's values, ascending, and Cum[i] = P(X <= Atom[i]),
// the last 1; empty when there are too many.
struct TAtoms {
  std::vector<double> Atom, Cum;
};

// A kind of location and scale: its values are Location + Scale Z with Z of
// the same kind at the parameters Standard.
struct TLocationScale {
  double Location;
  double Scale;
  TParams Standard;
};

// What a kind does, each with the distribution's current parameters.
struct TKindFunctions {
  // One value drawn from `state`; nullptr where it is a row of one value.
  double (*Sample)(const TDistParams&, uint32_t& state);
  // Fills row[0 .. m-1] (m >= 1) with m values drawn from `state`.
  void (*SampleRow)(const TDistParams&, uint32_t& state, double* row, int m);
  // The lower or upper end of the individual histograms' plotting range.
  double (*Bound)(const TDistParams&, bool lower);
  // The mean (NaN where it does not exist) and the variance (1e300 where infinite).
  double (*Mean)(const TDistParams&);
  double (*Variance)(const TDistParams&);
  // How many of the mean and the variance exist and are finite: 0, 1 or 2.
  int (*FiniteMoments)(const TDistParams&);
  // A bound on |x| for every value drawn; throws EArithError beyond the double range.
  double (*LargestMagnitude)(const TDistParams&);
  // The first parameter outside what the kind can sample, in check order.
  std::optional<TParamProblem> (*ParamProblem)(const TParams&);
  // Who is to blame for values or sums beyond the double range.
  TRangeCulprit (*RangeCulprit)(const TParams&);
  // How the mass is spread; never throws.
  TMass (*Mass)(const TDistParams&);
  // P(X < x) for a finite x where Mass is Discrete, Continuous or Data.
  double (*Cdf)(const TDistParams&, double x);
  // Where the values lie.
  TSupport (*Support)(const TDistParams&);
  // The skewness and the fourth central moment, given the mean and a
  // positive sd; left alone (NaN) where unknown.
  void (*HigherMoments)(const TDistParams&, double mu, double sigma, double& gamma, double& mu4);
  // The values a discrete kind's mass sits on; nullptr for a continuous kind.
  TAtoms (*Atoms)(const TDistParams&, const TCdf&);
  // The least x with P(X <= x) >= v, 0 < v < 1, vc = 1 - v exactly (for the
  // upper tail), for the kinds without atoms (or with too many).
  double (*Quantile)(const TDistParams&, const TCdf&, double v, double vc);
  // Moments of order below this exist; nullptr where all do.
  double (*TailIndex)(const TParams&);
  // The kind's location and scale and its standard member; nullptr where it
  // has none.
  TLocationScale (*LocationScale)(const TParams&);
};

// What the values of a kind are.
enum class TKindValues : uint8_t { Real, Whole, Population };

// Everything the program knows of one kind.
struct TKindRow {
  // Its entry in the distribution list, also its name in the data text.
  const char* ListText;
  // Its name on the command line and in lesson files.
  const char* Name;
  // The article the messages put before its name: "the Cauchy", "this Gamma".
  const char* Article;
  TKindValues Values;
  // Its parameters in the order the settings show them, top to bottom.
  TKindParam Params[MaxKindParams];
  const TKindFunctions* Does;
  // Its name within a sentence, as the guide writes it: "discrete uniform",
  // "Student t"; a proper name keeps its capital.
  const char* Words = "";
  // How the guide's list of kinds introduces it where that says more than
  // Words: "discrete uniform (a die)"; nullptr: Words.
  const char* Introduction = nullptr;
  // The help its entry in the distribution list gives, where the kind counts
  // in a way the name does not say; nullptr: none.
  const char* ListHelp = nullptr;
  // The parameter that counts the trials summed into each value (the
  // binomial's n), each a draw of the random stream; 0 where a value is one.
  int TrialsSlot = 0;

  constexpr TParamSet ParamSet() const {
    TParamSet set = 0;
    for (const TKindParam& p : Params)
      if (p.Slot > 0) set |= TParamSet{1} << (p.Slot - 1);
    return set;
  }
};

// The parameter of `kind` in `slot`, or an empty one.
constexpr TKindParam ParamIn(const TKindRow& kind, int slot) {
  for (const TKindParam& p : kind.Params)
    if (slot > 0 && p.Slot == slot) return p;
  return TKindParam{};
}
