#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TProbDist;
class TProbDistCdf;
struct TParams;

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

// What a kind does, each with the distribution's current parameters.
struct TKindFunctions {
  // One value drawn from RandSeed; nullptr where it is a row of one value.
  double (*Sample)(const TProbDist&);
  // Fills row[0 .. m-1] (m >= 1) with m values drawn from `state`.
  void (*SampleRow)(const TProbDist&, uint32_t& state, double* row, int m);
  // The lower or upper end of the individual histograms' plotting range.
  double (*Bound)(const TProbDist&, bool lower);
  // The mean (NaN where it does not exist) and the variance (1e300 where infinite).
  double (*Mean)(const TProbDist&);
  double (*Variance)(const TProbDist&);
  // How many of the mean and the variance exist and are finite: 0, 1 or 2.
  int (*FiniteMoments)(const TProbDist&);
  // A bound on |x| for every value drawn; throws EArithError beyond the double range.
  double (*LargestMagnitude)(const TProbDist&);
  // The first parameter outside what the kind can sample, in check order.
  std::optional<TParamProblem> (*ParamProblem)(const TParams&);
  // Who is to blame for values or sums beyond the double range.
  TRangeCulprit (*RangeCulprit)(const TParams&);
  // How the mass is spread; never throws.
  TMass (*Mass)(const TProbDist&);
  // P(X < x) for a finite x where Mass is Discrete, Continuous or Data.
  double (*Cdf)(const TProbDist&, double x);
  // Where the values lie.
  TSupport (*Support)(const TProbDist&);
  // The skewness and the fourth central moment, given the mean and a
  // positive sd; left alone (NaN) where unknown.
  void (*HigherMoments)(const TProbDist&, double mu, double sigma, double& gamma, double& mu4);
  // The values a discrete kind's mass sits on; nullptr for a continuous kind.
  TAtoms (*Atoms)(const TProbDist&, const TProbDistCdf&);
  // The least x with P(X <= x) >= v, 0 < v < 1, vc = 1 - v exactly (for the
  // upper tail), for the kinds without atoms (or with too many).
  double (*Quantile)(const TProbDist&, const TProbDistCdf&, double v, double vc);
  // Moments of order below this exist; nullptr where all do.
  double (*TailIndex)(const TParams&);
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

  constexpr TParamSet ParamSet() const {
    TParamSet set = 0;
    for (const TKindParam& p : Params)
      if (p.Slot > 0) set |= TParamSet{1} << (p.Slot - 1);
    return set;
  }
};
