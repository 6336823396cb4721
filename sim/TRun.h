#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <vector>

#include <memory>

#include "histogram/THistogram.h"
#include "platform/Extended.h"
#include "histogram/WholeNumberBins.h"
#include "prob/TProbDistDef.h"
#include "prob/statistics/TStatistic.h"
#include "sim/TRunLimits.h"

class TStatisticTheory;

// How a run shows its samples. The start values show the sample mean over
// mu +- 3 standard errors in regular bins.
struct TRunShape {
  // The statistic of each sample the third histogram counts.
  TStatistic Statistic = TStatistic::Mean;
  // M2 in 1 .. observations - 1: the statistic of each sample's first M2
  // values too, counted over the same bins; 0 for none.
  int Compare = 0;
  // The mean, median, minimum and maximum over the individual histogram's
  // range, so that a larger sample shows a narrower histogram.
  bool SameAxis = false;
  // For the discrete kinds: bins whose edges lie half-way between whole
  // numbers, or between the values the statistic can take (WholeNumberBins.h).
  bool WholeNumberBins = false;

  bool operator==(const TRunShape&) const = default;
};

// Where a run's bins lie: the individual and cumulative histograms', and the
// statistic's (which the compared statistic shares).
struct TRunLayout {
  TBinLayout Values;
  TBinLayout Statistic;
};

// The mean, standard deviation (n - 1) and skewness of a run's statistic over
// the samples shown, and what theory says of them (NaN where nothing is known).
struct TStatisticSummary {
  double Mean = 0.0;
  double Sd = 0.0;        // NaN below 2 finite values
  double Skewness = 0.0;  // NaN below 3 finite values or without spread
  int64_t NonFinite = 0;  // values left out: infinite or NaN (t of a sample without spread)
  double TheoryMean = 0.0;
  double TheorySd = 0.0;
  double TheorySkewness = 0.0;
};

// What the class sees of a run at the iteration shown: the sample means so far
// against what theory says they should do.
struct TRunStats {
  int Iteration = 0;           // the iteration shown, 1 .. Iterations
  int Iterations = 0;          // samples in the run
  double Mu = 0.0;             // the distribution's mean; NaN when it has none
  double StandardError = 0.0;  // sigma / sqrt(observations); infinite when sigma is
  bool HasMean = true;         // false: the sample means do not settle
  bool SigmaFinite = true;     // false: no normal shape, no shares within +- SE
  double Within1 = 0.0;        // share of the sample means within mu +- 1 standard error (the mean only)
  double Within2 = 0.0;        // ... and within +- 2 standard errors
  int64_t ValuesOutside = 0;   // observations 1 .. Iteration outside the plotted range
  int64_t MeansOutside = 0;    // sample statistics outside the statistic's range
  uint32_t Seed = 0;           // the random state the run started from
  TStatistic Statistic = TStatistic::Mean;
  int Observations = 0;
  TStatisticSummary Summary;  // the statistic: its mean, SD and skewness against theory
  int Compare = 0;            // M2, 0 without a comparison
  TStatisticSummary CompareSummary;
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
// and the iteration they show. Rows are drawn once, in order, from the random
// stream its owner passes (a session's); a row keeps only its start state, its
// statistic and its bin tallies, and its values are drawn again from that
// state when needed, so memory does not grow with the observations.
// Every failure is an exception; the histograms then still show the iteration
// they showed before.
class TRun {
 public:
  TRun() = default;

  // Starts a new run of `iterations` samples of `observations` values from a
  // copy of `dist`, with `bins` regular bins for the individual and cumulative
  // histograms over dist's bounds and `meanBins` for the x-mean histogram over
  // mu +- 3 standard errors, shown as `shape` says (Layout: with whole-number
  // bins there may be fewer bins than asked for). `seed` is the state the
  // first row is drawn from (Seed()); no value is drawn yet and no iteration
  // is shown (CurrentIter() == 0).
  // Requires 1 <= observations <= MaxObservations, iterations >= 1, bin
  // counts in 1 .. MaxBins and shape's statistic possible (StatisticProblem)
  // for observations and for its Compare (std::invalid_argument otherwise).
  // Throws EArithError when a range cannot be computed; the run is then not Ready().
  void Reset(const TProbDist& dist, int observations, int iterations, int bins, int meanBins, uint32_t seed,
             const TRunShape& shape = {});

  // Shows the run as `shape` says: new bins and every drawn row's statistic,
  // its values drawn again from its start state; the random stream, the rows
  // and the iteration shown stay. Throws as Reset; the run is then unchanged.
  // Requires Ready() and not a DrawRowsUpTo running.
  void Reshape(const TRunShape& shape);
  const TRunShape& Shape() const { return shape_; }
  // True when `shape` counts every row into the same bins as Shape() does:
  // the same statistic and comparison over the same bins (whole-number bins
  // for a continuous kind; the same axis for a statistic not on the values'
  // axis). Reshape then only takes the shape. Requires Ready().
  bool CountsAlike(const TRunShape& shape) const;

  // Reshape in pieces, for an owner that counts again in the background while
  // `drawn` stays shown: starts this run as `drawn` reshaped, with its
  // distribution, settings and drawn rows (their start states) but no row
  // tallied and no iteration shown. TallyUpTo(drawn.Tallied()) and then
  // StepTo(drawn.CurrentIter(), ...) count them again, drawing nothing from
  // the stream. Reads `drawn` only. Throws as Reset. Requires drawn.Ready().
  void BeginReshapeOf(const TRun& drawn, const TRunShape& shape);
  // Tallies rows Tallied()+1 .. k, their values drawn again from their start
  // states, on up to MaxTallyThreads threads where the build has threads.
  // Throws EArithError when a row's statistic overflows; the rows before it
  // stay tallied. Requires k <= Generated().
  void TallyUpTo(int k);
  static constexpr int MaxTallyThreads = 8;
  // Threads a long step draws on unless SetThreads says otherwise: past four,
  // starting each piece's threads cost more than they gave (100,000 x 1000
  // normal: 1.17 s on one, 0.67 s on four, 0.80 s on eight).
  static constexpr int StartStepThreads = 4;
  // Draws and tallies on at most `threads` threads from now on; 0, the start,
  // for as many as the processor has, up to StartStepThreads. Only the time
  // changes: every row, tally and state is that of one thread.
  void SetThreads(int threads) { threads_ = threads; }
  // Rows 1 .. Tallied() have their statistic and bin tallies.
  int Tallied() const { return tallied_; }

  // What theory says of the statistic of `Observations()` values, and of
  // `Shape().Compare` values (null without a comparison). Requires Ready().
  const TStatisticTheory& Theory() const { return *theory_; }
  const TStatisticTheory* CompareTheory() const { return compareTheory_.get(); }

  // Where Reset lays the bins of a run of `observations` values per sample
  // from `dist` with at most `bins` and `meanBins` bins, `theory` being that
  // of shape's statistic and `compareTheory` that of its first shape.Compare
  // values (required when comparing): the statistic's range then holds both.
  // Throws EArithError when a range cannot be computed.
  static TRunLayout Layout(const TProbDist& dist, int observations, int bins, int meanBins, const TRunShape& shape,
                           const TStatisticTheory& theory, const TStatisticTheory* compareTheory = nullptr);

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

  // Shows iteration k (1 .. Iterations()): draws the rows up to k not drawn yet
  // from `state` (as DrawRowsUpTo), counts rows into or out of the cumulative
  // and x-mean histograms and fills the individual histogram with row k.
  // Throws EArithError when a row cannot be drawn or its mean overflows; rows
  // drawn before the failure are kept and the histograms and CurrentIter() are
  // unchanged. Requires Ready().
  void StepTo(int k, uint32_t& state);

  // Draws rows Generated()+1 .. k from `state` (advancing it) without showing
  // them: what StepTo(k, state) would draw first. Throws as StepTo;
  // rows drawn before a failure are kept. May run on another thread while
  // the owner's thread neither steps nor resets the run; RowValues and the
  // rows up to CurrentIter() stay readable meanwhile.
  // Requires Ready(), k <= Iterations() and, before the first row, `state`
  // at Seed(): the stream the run was reset to.
  void DrawRowsUpTo(int k, uint32_t& state);
  // DrawRowsUpTo draws up to this many rows before it tallies them together
  // (their sums run side by side): callers that go a few rows at a time go
  // fastest in steps of it.
  static constexpr int RowBatch = 4;
  // How many rows a caller that draws a long step in pieces best draws at a
  // time: where the rows' start states can be found without drawing them,
  // pieces of about SideBySideValues values drawn on several threads,
  // otherwise RowBatch. Requires Ready().
  int StepPieceRows() const;
  // DrawRowsUpTo draws rows side by side when at least this many values are due.
  static constexpr int64_t SideBySideValues = int64_t{1} << 18;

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
  // start state; no stream moves. Thread-safe for drawn rows.
  // Requires 1 <= k <= Generated().
  void RowValues(int k, double* out) const;

  // Row k's statistic (::RowStatistic of StatisticTable.h), for the mean the values summed in
  // order, each partial sum rounded to double, divided by the count; and the
  // statistic of its first Shape().Compare values (NaN without a comparison).
  // Requires 1 <= k <= CurrentIter().
  double RowStatistic(int k) const { return rowStatistic_[k]; }
  double RowCompare(int k) const { return shape_.Compare > 0 ? rowCompare_[k] : std::numeric_limits<double>::quiet_NaN(); }

  // The statistics of iterations 1 .. CurrentIter(). Requires CurrentIter() >= 1.
  TRunStats Stats() const;

  THistogram IndHist;   // the observations of the iteration shown
  THistogram CumHist;   // all observations of iterations 1 .. CurrentIter()
  THistogram StatHist;  // the sample statistics of iterations 1 .. CurrentIter()
  THistogram CompareHist;  // the statistics of their first Compare values; StatHist's bins

 private:
  // The threads TallyUpTo and DrawRowsUpTo may use: 1 where the build has none.
  int Workers() const;
  // Measures rows first .. last from their start states on `workers` threads,
  // each row into its own entries. A row that fails keeps its error, and
  // `drawFailed` (when given) says whether the drawing or the statistic failed.
  // `findStarts`, where given, runs on this thread first and fills the rows'
  // start states in order, saying how far it has come; the helpers wait for it.
  void MeasureSideBySide(int first, int last, int workers, std::vector<std::exception_ptr>& errors,
                         std::vector<char>* drawFailed, const std::function<void(std::atomic<int>&)>& findStarts);
  // DrawRowsUpTo(k, state) for many rows of a kind whose row starts can be
  // found without drawing: the starts first, then the rows side by side, the
  // same bits as one after another. False, with nothing done, where it cannot.
  bool DrawSideBySide(int k, uint32_t& state);
  // Tallies rows first .. first+count-1, drawn into scratch_ one after another.
  void TallyDrawnRows(int first, int count);
  // Tallies row k from its values and their ColumnSum.
  void TallyRow(int k, const double* values, double sum);
  // Row k's statistics and bin tallies from its values into its own entries,
  // with `sortScratch` for the order statistics: rows may be measured side by
  // side. Throws as ::RowStatistic, writing nothing.
  void MeasureRow(int k, const double* values, double sum, std::vector<double>& sortScratch);
  // Adds measured row k to the running sums over rows 1 .. k - 1.
  void AccumulateRow(int k);
  // Tallies row k, drawn again, unless it is tallied already.
  void TallyRow(int k);
  void CountRow(THistogram& hist, int k, int sign) const;
  // Sets the theory, bins and per-row tables for shape_ and tallies rows
  // 1 .. tallied again; the iteration shown is then counted afresh.
  void Lay(int tallied);
  // The running moments of one statistic's values over rows 1 .. k.
  struct TMoments {
    TExtended Dev = 0.0L;  // sums of deviations from the centre, their squares and cubes
    TExtended DevSq = 0.0L;
    TExtended DevCube = 0.0L;
    int32_t Finite = 0;  // rows whose value is finite
  };
  static void Accumulate(TMoments& to, const TMoments& from, double value, TExtended centre);
  static TStatisticSummary Summarize(const TMoments& moments, TExtended centre, const TStatisticTheory* theory);
  const uint16_t* Tally(int k) const { return &rowTally_[size_t(k) * tallyWidth_]; }

  // A row count one thread writes while another reads; copied as its value,
  // so that a run reshaped in the background can take the place of the one shown.
  class TSharedCount {
   public:
    TSharedCount(int n = 0) : n_(n) {}
    TSharedCount(const TSharedCount& other) : n_(other.n_.load()) {}
    TSharedCount& operator=(const TSharedCount& other) {
      n_.store(other.n_.load());
      return *this;
    }
    TSharedCount& operator=(int n) {
      n_.store(n);
      return *this;
    }
    operator int() const { return n_.load(); }

   private:
    std::atomic<int> n_;
  };

  TProbDist dist_;
  int observations_ = 0;
  int iterations_ = 0;
  int current_ = 0;
  // Written by whichever thread draws; read by the owner's.
  TSharedCount generated_ = 0;
  TSharedCount tallied_ = 0;  // rows 1 .. tallied_ have their mean and bin tallies
  uint32_t seed_ = 0;
  bool ready_ = false;
  double mu_ = 0.0;             // NaN when the kind has no mean
  double standardError_ = 0.0;  // infinite when sigma is
  double center_ = 0.0;         // what the running sums measure deviations from
  int tallyWidth_ = 0;  // bins + 2: the underflow, regular and overflow bins
  int bins_ = 0;        // the bins asked for; whole-number bins may use fewer
  int meanBins_ = 0;
  int threads_ = 0;  // SetThreads
  TRunShape shape_;
  double sigma_ = 0.0;          // the population's sd, for z and t
  TExtended compareCenter_ = 0.0L;
  std::shared_ptr<const TStatisticTheory> theory_;
  std::shared_ptr<const TStatisticTheory> compareTheory_;

  // Per row, index 1 .. iterations_ (0 unused): the state before its first
  // draw, its statistic, its count per bin of IndHist/CumHist (which share bins and
  // range; at most MaxObservations, so 16 bits suffice), and running sums over
  // rows 1 .. k for the statistics (deviations from center_).
  std::vector<uint32_t> rowStart_;
  std::vector<double> rowStatistic_;
  std::vector<uint16_t> rowTally_;
  std::vector<double> rowCompare_;
  std::vector<TMoments> moments_;
  std::vector<TMoments> compareMoments_;
  std::vector<int32_t> within1_;
  std::vector<int32_t> within2_;
  std::vector<double> scratch_;  // rows being drawn, before they are tallied
  std::vector<double> rowScratch_;  // a row drawn again
  std::vector<double> sortScratch_;  // for the order statistics
};
