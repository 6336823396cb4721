#include "sim/TRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "platform/FloatMath.h"
#include "platform/FpuPrecision.h"
#include "platform/Random.h"
#include "platform/Threads.h"
#include "prob/StatisticSupport.h"
#include "prob/TKindRows.h"
#include "prob/TRowSum.h"
#include "prob/TStatisticTheory.h"
#include "prob/statistics/StatisticTable.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void TRun::Reset(const TProbDist& dist, int observations, int iterations, int bins, int meanBins, uint32_t seed,
                 const TRunShape& shape) {
  if (observations < 1 || observations > MaxObservations || iterations < 1)
    throw std::invalid_argument("The run's observations or iterations are out of range");
  if (bins < 1 || bins > MaxBins || meanBins < 1 || meanBins > MaxBins)
    throw std::invalid_argument("The run's bin counts are out of range");
  if (shape.Compare < 0 || (shape.Compare > 0 && shape.Compare >= observations))
    throw std::invalid_argument("The compared sample size is out of range");
  Clear();
  dist_ = dist;
  observations_ = observations;
  iterations_ = iterations;
  seed_ = seed;
  bins_ = bins;
  meanBins_ = meanBins;
  shape_ = shape;
  Lay(0);
  ready_ = true;
}

void TRun::Reshape(const TRunShape& shape) {
  if (!ready_) throw std::invalid_argument("No run to reshape");
  if (shape.Compare < 0 || (shape.Compare > 0 && shape.Compare >= observations_))
    throw std::invalid_argument("The compared sample size is out of range");
  if (CountsAlike(shape)) {
    shape_ = shape;
    return;
  }
  const TRunShape old = shape_;
  const int tallied = tallied_;
  shape_ = shape;
  try {
    Lay(tallied);
  } catch (...) {
    // The old shape tallied these rows before, so it does again.
    shape_ = old;
    Lay(tallied);
    throw;
  }
}

bool TRun::CountsAlike(const TRunShape& shape) const {
  if (shape.Statistic != shape_.Statistic || shape.Compare != shape_.Compare) return false;
  const TRunLayout now = Layout(dist_, observations_, bins_, meanBins_, shape_, *theory_, compareTheory_.get());
  const TRunLayout then = Layout(dist_, observations_, bins_, meanBins_, shape, *theory_, compareTheory_.get());
  const auto same = [](const TBinLayout& a, const TBinLayout& b) {
    return a.Lower == b.Lower && a.Upper == b.Upper && a.Bins == b.Bins;
  };
  return same(now.Values, then.Values) && same(now.Statistic, then.Statistic);
}

void TRun::BeginReshapeOf(const TRun& drawn, const TRunShape& shape) {
  if (!drawn.ready_) throw std::invalid_argument("No run to reshape");
  Reset(drawn.dist_, drawn.observations_, drawn.iterations_, drawn.bins_, drawn.meanBins_, drawn.seed_, shape);
  const int generated = drawn.generated_;
  std::copy_n(drawn.rowStart_.begin(), size_t(generated) + 1, rowStart_.begin());
  generated_ = generated;
}

int TRun::Workers() const {
  if (!HasThreads) return 1;
  const int wanted = threads_ > 0 ? threads_ : std::min(int(std::thread::hardware_concurrency()), StartStepThreads);
  return std::clamp(wanted, 1, MaxTallyThreads);
}

void TRun::TallyUpTo(int k) {
  if (k > generated_) throw std::invalid_argument("No rows drawn to tally");
  const int first = tallied_ + 1;
  if (k < first) return;
  // Without a set count one core is left to the window's thread.
  const int workers = !HasThreads ? 1
                      : threads_ > 0 ? Workers()
                                     : std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, MaxTallyThreads);
  if (workers == 1 || k - first + 1 < 4 * workers) {
    for (int row = first; row <= k; ++row) TallyRow(row);
    return;
  }
  // Rows are measured side by side, each from its own start state and into
  // its own entries; the running sums then take them in order, so the bits
  // are those of one row after another, and a failing row stops them there.
  std::vector<std::exception_ptr> errors(size_t(k - first) + 1);
  MeasureSideBySide(first, k, workers, errors, nullptr, nullptr);
  for (int row = first; row <= k; ++row) {
    if (const std::exception_ptr& error = errors[size_t(row - first)]) std::rethrow_exception(error);
    AccumulateRow(row);
  }
}

void TRun::MeasureSideBySide(int first, int last, int workers, std::vector<std::exception_ptr>& errors,
                             std::vector<char>* drawFailed, const std::function<void(std::atomic<int>&)>& findStarts) {
  // Rows with their start states found: all of them, or as far as findStarts
  // has gone while the helpers measure the rows before.
  std::atomic<int> startsFound = findStarts ? first - 1 : last;
  std::atomic<int> next = first;
  // A few rows at a time, so that their sums run side by side.
  const auto measure = [&] {
    SetExtendedPrecision();
    const size_t m = static_cast<size_t>(observations_);
    std::vector<double> values(RowBatch * m);
    std::array<double, RowBatch> sums;
    std::array<bool, RowBatch> drawn;
    std::vector<double> sortScratch;
    for (int from = next.fetch_add(RowBatch); from <= last; from = next.fetch_add(RowBatch)) {
      const int count = std::min(RowBatch, last - from + 1);
      while (startsFound.load(std::memory_order_acquire) < from + count - 1) std::this_thread::yield();
      for (int b = 0; b < count; ++b) {
        const size_t i = size_t(from + b - first);
        drawn[b] = false;
        try {
          RowValues(from + b, &values[b * m]);
          drawn[b] = true;
        } catch (...) {
          errors[i] = std::current_exception();
          if (drawFailed) (*drawFailed)[i] = 1;
        }
      }
      ColumnSums(values.data(), count, observations_, sums.data());
      for (int b = 0; b < count; ++b) {
        if (!drawn[b]) continue;
        try {
          MeasureRow(from + b, &values[b * m], sums[b], sortScratch);
        } catch (...) {
          errors[size_t(from + b - first)] = std::current_exception();
        }
      }
    }
  };
  std::vector<std::thread> helpers;
  for (int worker = 1; worker < workers; ++worker) {
    try {
      helpers.emplace_back(measure);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones started and this one share the rows
    }
  }
  if (findStarts) findStarts(startsFound);
  measure();
  for (std::thread& helper : helpers) helper.join();
}

namespace {

// Writes the start states of `rows` rows of `m` values of `dist` from a stream
// and moves it past them, without drawing them, where each value's draws are
// counted beforehand or by a cheap test; empty where the rows must be drawn
// to know where the next one starts.
using TRowStarts = std::function<void(uint32_t& state, int rows, uint32_t* starts)>;
TRowStarts RowStarts(const TProbDist& dist, int m) {
  const auto jump = [](uint64_t draws) -> TRowStarts {
    const TRandJump leap = RandJump(draws);
    return [leap](uint32_t& state, int rows, uint32_t* starts) {
      for (int r = 0; r < rows; ++r) {
        starts[r] = state;
        state = leap.Apply(state);
      }
    };
  };
  const auto disc = [m](TDiscTries tries) -> TRowStarts {
    return [m, tries](uint32_t& state, int rows, uint32_t* starts) { DiscRowStarts(state, tries, m, rows, starts); };
  };
  const auto& q = dist.Params;
  switch (dist.DistType) {
    case dtUniform:
    case dtExponential:
    case dtGeometric:
    case dtPoisson:
    case dtDiscreteUniform:
    case dtBernoulli:
    case dtData:
      return jump(uint64_t(m));
    case dtBinomial: {
      // Trials of a value; none for n <= 0.
      const double n = std::nearbyint(q[SlotN]);
      if (!(n <= 1e9)) return {};
      return jump(uint64_t(m) * uint64_t(std::max(n, 0.0)));
    }
    case dtNormal:
    case dtLognormal:
      return disc({.PickDraw = true, .OffAxis = false});
    case dtCauchy:
      return disc({.PickDraw = false, .OffAxis = true});
    case dtBeta:
      if (q[SlotAlpha] == 0.5 && q[SlotBeta] == 0.5) return disc({});
      return {};
    case dtGamma:
    case dtStudentT:
    case dtNormalMixture:
      // Their normals come from the ziggurat, whose edge test needs the
      // exact exponential: drawn one row after another.
      return {};
  }
  return {};
}

}  // namespace

int TRun::StepPieceRows() const {
  if (Workers() == 1 || !RowStarts(dist_, observations_)) return RowBatch;
  return std::max(RowBatch, int(4 * SideBySideValues / observations_));
}

bool TRun::DrawSideBySide(int k, uint32_t& state) {
  const int first = generated_ + 1;
  const int workers = Workers();
  if (workers == 1 || int64_t(k - first + 1) * observations_ < SideBySideValues) return false;
  const TRowStarts starts = RowStarts(dist_, observations_);
  if (!starts) return false;
  // This thread finds the rows' starts, a few at a time, while the helpers
  // draw and measure the rows already found, then joins them.
  uint32_t end = state;
  const auto findStarts = [&](std::atomic<int>& found) {
    constexpr int Rows = 16;
    for (int row = first; row <= k; row += Rows) {
      const int count = std::min(Rows, k - row + 1);
      starts(end, count, &rowStart_[row]);
      found.store(row + count - 1, std::memory_order_release);
    }
  };
  const size_t rows = size_t(k - first) + 1;
  std::vector<std::exception_ptr> errors(rows);
  std::vector<char> drawFailed(rows, 0);
  MeasureSideBySide(first, k, workers, errors, &drawFailed, findStarts);
  // In order, as one row after another would: a row that cannot be drawn is
  // drawn again alone, which fails as it and leaves the stream where it
  // would; a statistic that fails leaves its row and the later ones untallied.
  for (int row = first; row <= k; ++row) {
    const size_t i = size_t(row - first);
    if (drawFailed[i]) {
      state = rowStart_[row];
      DrawRowsUpTo(row, state);
      std::rethrow_exception(errors[i]);
    }
    generated_ = row;
    if (!errors[i] && tallied_ == row - 1) AccumulateRow(row);
  }
  state = end;
  return true;
}

void TRun::Lay(int tallied) {
  const int m = observations_;
  const TStatistic statistic = shape_.Statistic;
  if (const std::string problem = StatisticProblem(statistic, dist_, m); !problem.empty())
    throw std::invalid_argument(problem);
  if (shape_.Compare > 0) {
    if (const std::string problem = StatisticProblem(statistic, dist_, shape_.Compare); !problem.empty())
      throw std::invalid_argument(problem);
  }
  auto theory = TStatisticTheory::Shared(dist_, statistic, m);
  std::shared_ptr<const TStatisticTheory> compareTheory;
  if (shape_.Compare > 0) compareTheory = TStatisticTheory::Shared(dist_, statistic, shape_.Compare);
  const TRunLayout layout = Layout(dist_, m, bins_, meanBins_, shape_, *theory, compareTheory.get());

  // The statistics compare with theory; a moment too large to hold leaves
  // them NaN rather than failing a run that can still be shown.
  double mu = NaN, standardError = NaN, sigma = NaN;
  try {
    mu = dist_.HasMean() ? dist_.Mean() : NaN;
    if (dist_.HasFiniteVariance()) {
      standardError = static_cast<double>(FSqrt(FDiv(dist_.Variance(), m)));
      sigma = static_cast<double>(FSqrt(dist_.Variance()));
    } else {
      standardError = sigma = std::numeric_limits<double>::infinity();
    }
  } catch (const EArithError&) {
    mu = standardError = sigma = NaN;
  }

  THistogram* const hists[] = {&IndHist, &CumHist, &StatHist, &CompareHist};
  for (int h = 0; h < 4; ++h) {
    THistogram& hist = *hists[h];
    const TBinLayout& bins = h < 2 ? layout.Values : layout.Statistic;
    hist = THistogram();
    hist.SetNumBins(bins.Bins);
    hist.SetMinValue(bins.Lower);
    hist.SetMaxValue(bins.Upper);
  }
  theory_ = std::move(theory);
  compareTheory_ = std::move(compareTheory);
  mu_ = mu;
  sigma_ = sigma;
  // The mean's shares within +- 1 and 2 standard errors.
  standardError_ = standardError;
  // Deviations are summed from theory's mean where it is known, so that large
  // means lose no precision; without it, from the middle of the range.
  const auto centreOf = [&](const TStatisticTheory& t) -> TExtended {
    if (StatisticRow(statistic).AveragesToMu() && std::isfinite(mu_)) return mu_;
    if (std::isfinite(t.Mean())) return t.Mean();
    return layout.Statistic.Lower / 2 + layout.Statistic.Upper / 2;
  };
  center_ = static_cast<double>(centreOf(*theory_));
  compareCenter_ = compareTheory_ ? centreOf(*compareTheory_) : 0.0L;
  tallyWidth_ = layout.Values.Bins + 2;

  const size_t rows = size_t(iterations_) + 1;
  rowStart_.resize(rows, 0);
  rowStatistic_.assign(rows, 0.0);
  rowCompare_.assign(shape_.Compare > 0 ? rows : 0, NaN);
  rowTally_.assign(rows * tallyWidth_, 0);
  moments_.assign(rows, TMoments{});
  compareMoments_.assign(shape_.Compare > 0 ? rows : 0, TMoments{});
  within1_.assign(rows, 0);
  within2_.assign(rows, 0);
  scratch_.resize(size_t(RowBatch) * m);
  rowScratch_.resize(m);

  // Rows drawn before keep their start states; they are tallied again as the
  // new shape counts them.
  tallied_ = 0;
  TallyUpTo(tallied);
  if (current_ > 0) {
    for (int k = 1; k <= current_; ++k) {
      CountRow(CumHist, k, +1);
      StatHist.AddValue(rowStatistic_[k]);
      if (shape_.Compare > 0) CompareHist.AddValue(rowCompare_[k]);
    }
    CountRow(IndHist, current_, +1);
  }
}

TRunLayout TRun::Layout(const TProbDist& dist, int observations, int bins, int meanBins, const TRunShape& shape,
                        const TStatisticTheory& theory, const TStatisticTheory* compareTheory) {
  const TRunRanges ranges = Ranges(dist, observations);
  TRunLayout layout;
  layout.Values = {ranges.Lower, ranges.Upper, bins};
  const TStatistic s = shape.Statistic;
  // The mean's range is the run's own (MeanLower, MeanUpper), which theory
  // gives bit for bit.
  const TStatisticRange range = theory.PlotRange();
  layout.Statistic = {range.Lower, range.Upper, meanBins};
  // The smaller samples' statistic spreads further: the axis holds both.
  if (shape.Compare > 0 && compareTheory) {
    const TStatisticRange other = compareTheory->PlotRange();
    layout.Statistic.Lower = std::min(layout.Statistic.Lower, other.Lower);
    layout.Statistic.Upper = std::max(layout.Statistic.Upper, other.Upper);
  }
  if (shape.SameAxis && StatisticRow(s).OnValueAxis) layout.Statistic = {ranges.Lower, ranges.Upper, meanBins};

  if (!shape.WholeNumberBins || !IsDiscreteKind(dist.DistType)) return layout;
  // A discrete kind's values are the whole numbers from its lower bound up;
  // its plotting range ends just past the largest value it shows.
  const double least = std::ceil(ranges.Lower);
  const double most = std::ceil(ranges.Upper) - 1;
  try {
    if (std::fabs(least) <= MaxLatticeSteps && std::fabs(most) <= MaxLatticeSteps && least <= most)
      layout.Values = WholeNumberBins(static_cast<int64_t>(least), static_cast<int64_t>(most), bins);
    const TStatisticLattice lattice = StatisticRow(s).Lattice(observations, least);
    if (lattice.PerUnit > 0) {
      // The axis ends where the statistic's values end: no bars for values it
      // cannot take. With the first Compare values' statistic it holds both.
      TSupport support = StatisticSupport(dist, s, observations);
      if (shape.Compare > 0 && compareTheory) {
        const TSupport other = StatisticSupport(dist, s, shape.Compare);
        support = {std::min(support.Lower, other.Lower), std::max(support.Upper, other.Upper)};
      }
      const double lo = std::max({layout.Statistic.Lower, lattice.Least, support.Lower});
      const double hi = std::max(lo, std::min(layout.Statistic.Upper, support.Upper));
      const double centre = lattice.OnTheoryMean ? theory.Mean() : NaN;
      layout.Statistic = LatticeBins(lo, hi, lattice.PerUnit, centre, meanBins);
    }
  } catch (const std::invalid_argument&) {
    // Beyond the lattice's reach the regular bins stay.
  }
  return layout;
}

TRunRanges TRun::Ranges(const TProbDist& dist, int observations) {
  TRunRanges ranges;
  ranges.Lower = dist.GetBound(true);
  ranges.Upper = dist.GetBound(false);
  // The variance is asked before the mean, for either end of the range.
  const auto rangeEnd = [&](int sign) {
    const TExtended standardError = FSqrt(FDiv(dist.Variance(), observations));
    return FStore(dist.Mean() + sign * 3 * standardError);
  };
  // Without a finite sigma the means spread as the values do (or more).
  if (!dist.HasFiniteVariance()) {
    ranges.MeanLower = ranges.Lower;
    ranges.MeanUpper = ranges.Upper;
    return ranges;
  }
  ranges.MeanLower = rangeEnd(-1);
  ranges.MeanUpper = rangeEnd(+1);
  return ranges;
}

bool TRun::RowSumsFit(const TProbDist& dist, int observations) {
  // Every partial sum of m values within the bound stays within m times it,
  // give or take its m - 1 roundings of less than 2^-52 each (to 64 bits, then
  // to double); the room covers them with a margin.
  const TExtended roundingRoom = 1.0_ext + (observations - 1) * 0x1p-51_ext;
  const TExtended largestSum = static_cast<TExtended>(dist.LargestMagnitude()) * observations * roundingRoom;
  return largestSum <= std::numeric_limits<double>::max();
}

void TRun::Clear() {
  ready_ = false;
  current_ = generated_ = tallied_ = 0;
  observations_ = iterations_ = 0;
}

void TRun::DrawRowsUpTo(int k, uint32_t& state) {
  if (k > generated_ && DrawSideBySide(k, state)) return;
  while (generated_ < k) {
    const int first = generated_ + 1;
    const int count = std::min(RowBatch, k - generated_);
    int drawn = 0;
    try {
      for (; drawn < count; ++drawn) {
        rowStart_[first + drawn] = state;
        dist_.SampleRowFrom(state, &scratch_[size_t(drawn) * observations_], observations_);
        generated_ = first + drawn;
      }
    } catch (...) {
      TallyDrawnRows(first, drawn);
      throw;
    }
    TallyDrawnRows(first, drawn);
  }
}

void TRun::TallyDrawnRows(int first, int count) {
  std::array<double, RowBatch> sums;
  ColumnSums(scratch_.data(), count, observations_, sums.data());
  for (int b = 0; b < count; ++b) {
    const int row = first + b;
    // A mean that overflows is reported when the row is shown, and later rows
    // wait so that the tallies stay a prefix.
    if (tallied_ != row - 1) return;
    try {
      TallyRow(row, &scratch_[size_t(b) * observations_], sums[b]);
    } catch (const EArithError&) {
    }
  }
}

void TRun::TallyRow(int k, const double* values, double sum) {
  MeasureRow(k, values, sum, sortScratch_);
  AccumulateRow(k);
}

void TRun::MeasureRow(int k, const double* values, double sum, std::vector<double>& sortScratch) {
  const int m = observations_;
  const double statistic = ::RowStatistic(shape_.Statistic, values, m, sum, mu_, sigma_, sortScratch);
  double compared = NaN;
  if (shape_.Compare > 0) {
    const int m2 = shape_.Compare;
    compared = ::RowStatistic(shape_.Statistic, values, m2, ColumnSum(values, m2), mu_, sigma_, sortScratch);
  }
  TBinCounts counts{};
  CumHist.CountValues(values, m, counts);
  uint16_t* tally = &rowTally_[size_t(k) * tallyWidth_];
  for (int i = 0; i < tallyWidth_; ++i) tally[i] = static_cast<uint16_t>(counts[i]);
  rowStatistic_[k] = statistic;
  if (shape_.Compare > 0) rowCompare_[k] = compared;
}

void TRun::AccumulateRow(int k) {
  const double statistic = rowStatistic_[k];
  Accumulate(moments_[k], moments_[k - 1], statistic, center_);
  if (shape_.Compare > 0) Accumulate(compareMoments_[k], compareMoments_[k - 1], rowCompare_[k], compareCenter_);
  const TExtended fromMu = static_cast<TExtended>(statistic) - mu_;
  within1_[k] = within1_[k - 1] + (ExtAbs(fromMu) <= standardError_);
  within2_[k] = within2_[k - 1] + (ExtAbs(fromMu) <= 2.0_ext * standardError_);
  tallied_ = k;
}

void TRun::Accumulate(TMoments& to, const TMoments& from, double value, TExtended centre) {
  to = from;
  if (!std::isfinite(value)) return;
  const TExtended dev = static_cast<TExtended>(value) - centre;
  to.Dev += dev;
  to.DevSq += dev * dev;
  to.DevCube += dev * dev * dev;
  ++to.Finite;
}

void TRun::TallyRow(int k) {
  if (k <= tallied_) return;
  RowValues(k, rowScratch_.data());
  TallyRow(k, rowScratch_.data(), ColumnSum(rowScratch_.data(), observations_));
}

void TRun::RowValues(int k, double* out) const {
  uint32_t state = rowStart_[k];
  dist_.SampleRowFrom(state, out, observations_);
}

void TRun::CountRow(THistogram& hist, int k, int sign) const {
  const uint16_t* tally = Tally(k);
  for (int i = 0; i < tallyWidth_; ++i) hist.Bins[i].Count += sign * tally[i];
}

void TRun::StepTo(int k, uint32_t& state) {
  if (!ready_ || k < 1 || k > iterations_) throw std::invalid_argument("No iteration to show");
  if (k == current_) return;
  if (k > current_) {
    DrawRowsUpTo(k, state);
    // Tally first: a failing mean then leaves every count untouched.
    for (int it = current_ + 1; it <= k; ++it) TallyRow(it);
    for (int it = current_ + 1; it <= k; ++it) {
      CountRow(CumHist, it, +1);
      StatHist.AddValue(rowStatistic_[it]);
      if (shape_.Compare > 0) CompareHist.AddValue(rowCompare_[it]);
    }
  } else {
    for (int it = k + 1; it <= current_; ++it) {
      CountRow(CumHist, it, -1);
      StatHist.RemoveValue(rowStatistic_[it]);
      if (shape_.Compare > 0) CompareHist.RemoveValue(rowCompare_[it]);
    }
  }
  IndHist.ClearCounts();
  CountRow(IndHist, k, +1);
  current_ = k;
}

TRunStats TRun::Stats() const {
  const int k = current_;
  TRunStats s;
  s.Iteration = k;
  s.Iterations = iterations_;
  s.Mu = mu_;
  s.StandardError = standardError_;
  s.HasMean = dist_.HasMean();
  s.SigmaFinite = dist_.HasFiniteVariance();
  s.Seed = seed_;
  s.Statistic = shape_.Statistic;
  s.Observations = observations_;
  s.Summary = Summarize(moments_[k], center_, theory_.get());
  s.Within1 = static_cast<double>(within1_[k]) / k;
  s.Within2 = static_cast<double>(within2_[k]) / k;
  s.ValuesOutside = int64_t{CumHist.Bins[0].Count} + CumHist.Bins[CumHist.NumBins + 1].Count;
  s.MeansOutside = int64_t{StatHist.Bins[0].Count} + StatHist.Bins[StatHist.NumBins + 1].Count;
  s.Summary.NonFinite = k - moments_[k].Finite;
  if (shape_.Compare > 0) {
    s.Compare = shape_.Compare;
    s.CompareSummary = Summarize(compareMoments_[k], compareCenter_, compareTheory_.get());
    s.CompareSummary.NonFinite = k - compareMoments_[k].Finite;
  }
  return s;
}

TStatisticSummary TRun::Summarize(const TMoments& moments, TExtended centre, const TStatisticTheory* theory) {
  TStatisticSummary s;
  const int n = moments.Finite;
  const TExtended sum = moments.Dev;
  s.Mean = n < 1 ? NaN : static_cast<double>(centre + sum / n);
  s.Sd = n < 2 ? NaN : static_cast<double>(ExtSqrt(std::max(TExtended(0), (moments.DevSq - sum * sum / n) / (n - 1))));
  // The sample skewness m3 / m2^1.5 from the central moments about the mean.
  if (n >= 3) {
    const TExtended mean = sum / n;
    const TExtended m2 = moments.DevSq / n - mean * mean;
    const TExtended m3 = moments.DevCube / n - 3 * mean * moments.DevSq / n + 2 * mean * mean * mean;
    s.Skewness = m2 > 0 ? static_cast<double>(m3 / (m2 * ExtSqrt(m2))) : NaN;
  } else {
    s.Skewness = NaN;
  }
  s.TheoryMean = theory ? theory->Mean() : NaN;
  s.TheorySd = theory ? theory->Sd() : NaN;
  s.TheorySkewness = theory ? theory->Skewness() : NaN;
  return s;
}
