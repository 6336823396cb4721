#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <vector>

#include "histogram/THistogramDef.h"
#include "prob/TProbDistDef.h"
#include "sim/TRunLimits.h"

// What the class sees of a run at the iteration shown: the sample means so far
// against what theory says they should do.
struct TRunStats {
  int Iteration = 0;           // the iteration shown, 1 .. Iterations
  int Iterations = 0;          // samples in the run
  double Mu = 0.0;             // the distribution's mean; NaN when it has none
  double StandardError = 0.0;  // sigma / sqrt(observations); infinite when sigma is
  bool HasMean = true;         // false: the sample means do not settle
  bool SigmaFinite = true;     // false: no normal shape, no shares within +- SE
  double MeanOfMeans = 0.0;    // mean of the sample means 1 .. Iteration
  double SdOfMeans = 0.0;      // their standard deviation (n - 1); NaN below 2 means
  double Within1 = 0.0;        // share of those means within mu +- 1 standard error
  double Within2 = 0.0;        // ... and within +- 2 standard errors
  int64_t ValuesOutside = 0;   // observations 1 .. Iteration outside the plotted range
  int64_t MeansOutside = 0;    // sample means outside the x-mean range
  uint32_t Seed = 0;           // the random state the run started from
};

// The value ranges a run plots over: [Lower, Upper) of the individual and
// cumulative histograms, [MeanLower, MeanUpper) of the x-mean histogram.
struct TRunRanges {
  double Lower = 0.0;
  double Upper = 0.0;
  double MeanLower = 0.0;
  double MeanUpper = 0.0;
};

// One run of the demonstration, without any window: the distribution and
// settings it was reset with, which rows have been drawn, the three histograms
// and the iteration they show. Rows are drawn once, in order, from the one
// random stream; a row keeps only its start state, its mean and its bin
// tallies, and its values are drawn again from that state when needed, so
// memory does not grow with the observations.
// Every failure is an exception; the histograms then still show the iteration
// they showed before.
class TRun {
 public:
  TRun() = default;

  // Starts a new run of `iterations` samples of `observations` values from a
  // copy of `dist`, with `bins` regular bins for the individual and cumulative
  // histograms over dist's bounds and `meanBins` for the x-mean histogram over
  // mu +- 3 standard errors. The stream continues from RandSeed; no value is
  // drawn yet and no iteration is shown (CurrentIter() == 0).
  // Requires 1 <= observations <= MaxObservations, iterations >= 1 and bin
  // counts in 1 .. MaxBins (std::invalid_argument otherwise). Throws
  // EArithError when a range cannot be computed; the run is then not Ready().
  void Reset(const TProbDist& dist, int observations, int iterations, int bins, int meanBins);
  // As above, with the stream at `seed` instead of RandSeed: the first row is
  // drawn from it.
  void Reset(const TProbDist& dist, int observations, int iterations, int bins, int meanBins, uint32_t seed);

  // The ranges Reset gives a run of `observations` values per sample from
  // `dist`: its bounds, and mu +- 3 standard errors (the bounds again where
  // sigma is not finite). Throws EArithError when
  // one cannot be computed. Requires observations >= 1.
  static TRunRanges Ranges(const TProbDist& dist, int observations);

  // True when no row of `observations` values drawn from `dist` can overflow
  // its sum, so every row's mean can be shown. Throws EArithError when the
  // values themselves are beyond bounds (TProbDist::LargestMagnitude).
  // Requires 1 <= observations <= MaxObservations.
  static bool RowSumsFit(const TProbDist& dist, int observations);

  // Forgets the run: not Ready() until the next successful Reset.
  void Clear();

  // Shows iteration k (1 .. Iterations()): draws the rows up to k not drawn yet,
  // counts rows into or out of the cumulative and x-mean histograms and fills
  // the individual histogram with row k. Throws EArithError when a row cannot
  // be drawn or its mean overflows; rows drawn before the failure are kept and
  // the histograms and CurrentIter() are unchanged. Requires Ready().
  void StepTo(int k);

  // Draws rows Generated()+1 .. k from `state` (advancing it) without showing
  // them: what StepTo(k) would draw first from RandSeed. Throws as StepTo;
  // rows drawn before a failure are kept. May run on another thread while
  // the owner's thread neither steps nor resets the run; RowValues and the
  // rows up to CurrentIter() stay readable meanwhile.
  // Requires Ready() and k <= Iterations().
  void DrawRowsUpTo(int k, uint32_t& state);
  // DrawRowsUpTo draws up to this many rows before it tallies them together
  // (their sums run side by side): callers that go a few rows at a time go
  // fastest in steps of it.
  static constexpr int RowBatch = 4;

  bool Ready() const { return ready_; }
  int CurrentIter() const { return current_; }
  int Observations() const { return observations_; }
  int Iterations() const { return iterations_; }
  // Rows 1 .. Generated() have been drawn.
  int Generated() const { return generated_; }
  // The random state at Reset.
  uint32_t Seed() const { return seed_; }
  // The distribution the run was reset with.
  const TProbDist& Dist() const { return dist_; }

  // Writes row k's Observations() values to out, drawn again from the row's
  // start state; RandSeed is left unchanged. Thread-safe for drawn rows.
  // Requires 1 <= k <= Generated().
  void RowValues(int k, double* out) const;

  // Row k's mean: the values summed in order, each partial sum rounded to
  // double, divided by the count. Requires 1 <= k <= CurrentIter().
  double RowMean(int k) const { return rowMean_[k]; }

  // The statistics of iterations 1 .. CurrentIter(). Requires CurrentIter() >= 1.
  TRunStats Stats() const;

  THistogram IndHist;   // the observations of the iteration shown
  THistogram CumHist;   // all observations of iterations 1 .. CurrentIter()
  THistogram MeanHist;  // the sample means of iterations 1 .. CurrentIter()

 private:
  // Tallies rows first .. first+count-1, drawn into scratch_ one after another.
  void TallyDrawnRows(int first, int count);
  // Tallies row k from its values and their ColumnSum.
  void TallyRow(int k, const double* values, double sum);
  // Tallies row k, drawn again, unless it is tallied already.
  void TallyRow(int k);
  void CountRow(THistogram& hist, int k, int sign) const;
  const uint16_t* Tally(int k) const { return &rowTally_[size_t(k) * tallyWidth_]; }

  TProbDist dist_;
  int observations_ = 0;
  int iterations_ = 0;
  int current_ = 0;
  // Written by whichever thread draws; read by the owner's.
  std::atomic<int> generated_ = 0;
  std::atomic<int> tallied_ = 0;  // rows 1 .. tallied_ have their mean and bin tallies
  uint32_t seed_ = 0;
  bool ready_ = false;
  double mu_ = 0.0;             // NaN when the kind has no mean
  double standardError_ = 0.0;  // infinite when sigma is
  double center_ = 0.0;         // what the running sums measure deviations from
  int tallyWidth_ = 0;  // bins + 2: the underflow, regular and overflow bins

  // Per row, index 1 .. iterations_ (0 unused): the state before its first
  // draw, its mean, its count per bin of IndHist/CumHist (which share bins and
  // range; at most MaxObservations, so 16 bits suffice), and running sums over
  // rows 1 .. k for the statistics (deviations from center_).
  std::vector<uint32_t> rowStart_;
  std::vector<double> rowMean_;
  std::vector<uint16_t> rowTally_;
  std::vector<long double> sumDev_;
  std::vector<long double> sumDevSq_;
  std::vector<int32_t> within1_;
  std::vector<int32_t> within2_;
  std::vector<double> scratch_;  // rows being drawn, before they are tallied
};
