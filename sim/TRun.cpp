#include "sim/TRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/FloatMath.h"
#include "platform/Random.h"
#include "prob/TRowSum.h"

namespace {

// The mean of m values from their ColumnSum. Once a sum overflows it stays
// infinite (or NaN), so checking the end suffices.
double MeanOf(double sum, int m) {
  if (!std::isfinite(sum)) throw EArithError(EArithError::TKind::Overflow);
  return static_cast<double>(FDiv(sum, m));
}

}  // namespace

void TRun::Reset(const TProbDist& dist, int observations, int iterations, int bins, int meanBins) {
  Reset(dist, observations, iterations, bins, meanBins, RandSeed);
}

void TRun::Reset(const TProbDist& dist, int observations, int iterations, int bins, int meanBins, uint32_t seed) {
  if (observations < 1 || observations > MaxObservations || iterations < 1)
    throw std::invalid_argument("The run's observations or iterations are out of range");
  Clear();
  dist_ = dist;
  IndHist = THistogram();
  CumHist = THistogram();
  MeanHist = THistogram();
  const TRunRanges ranges = Ranges(dist_, observations);
  for (THistogram* hist : {&IndHist, &CumHist}) {
    hist->SetNumBins(bins);
    hist->SetMinValue(ranges.Lower);
    hist->SetMaxValue(ranges.Upper);
  }
  MeanHist.SetNumBins(meanBins);
  MeanHist.SetMinValue(ranges.MeanLower);
  MeanHist.SetMaxValue(ranges.MeanUpper);

  observations_ = observations;
  iterations_ = iterations;
  seed_ = seed;
  tallyWidth_ = bins + 2;
  // The statistics compare with theory; a moment too large to hold leaves
  // them NaN rather than failing a run that can still be shown.
  try {
    mu_ = dist_.HasMean() ? dist_.Mean() : std::numeric_limits<double>::quiet_NaN();
    standardError_ = dist_.HasFiniteVariance()
                         ? static_cast<double>(FSqrt(FDiv(dist_.Variance(), observations)))
                         : std::numeric_limits<double>::infinity();
  } catch (const EArithError&) {
    mu_ = standardError_ = std::numeric_limits<double>::quiet_NaN();
  }
  // Deviations are summed from mu where it is known, so that large means lose
  // no precision; without it, from the middle of the x-mean range.
  center_ = std::isfinite(mu_) ? mu_ : ranges.MeanLower / 2 + ranges.MeanUpper / 2;
  const size_t rows = size_t(iterations) + 1;
  rowStart_.assign(rows, 0);
  rowMean_.assign(rows, 0.0);
  rowTally_.assign(rows * tallyWidth_, 0);
  sumDev_.assign(rows, 0.0L);
  sumDevSq_.assign(rows, 0.0L);
  within1_.assign(rows, 0);
  within2_.assign(rows, 0);
  scratch_.assign(size_t(RowBatch) * observations, 0.0);
  ready_ = true;
}

TRunRanges TRun::Ranges(const TProbDist& dist, int observations) {
  TRunRanges ranges;
  ranges.Lower = dist.GetBound(true);
  ranges.Upper = dist.GetBound(false);
  // The variance is asked before the mean, for either end of the range.
  const auto rangeEnd = [&](int sign) {
    const long double standardError = FSqrt(FDiv(dist.Variance(), observations));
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
  const long double roundingRoom = 1.0L + (observations - 1) * 0x1p-51L;
  const long double largestSum = static_cast<long double>(dist.LargestMagnitude()) * observations * roundingRoom;
  return largestSum <= std::numeric_limits<double>::max();
}

void TRun::Clear() {
  ready_ = false;
  current_ = generated_ = tallied_ = 0;
  observations_ = iterations_ = 0;
}

void TRun::DrawRowsUpTo(int k, uint32_t& state) {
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
  const double mean = MeanOf(sum, observations_);
  TBinCounts counts{};
  CumHist.CountValues(values, observations_, counts);
  uint16_t* tally = &rowTally_[size_t(k) * tallyWidth_];
  for (int i = 0; i < tallyWidth_; ++i) tally[i] = static_cast<uint16_t>(counts[i]);
  rowMean_[k] = mean;
  const long double dev = static_cast<long double>(mean) - center_;
  sumDev_[k] = sumDev_[k - 1] + dev;
  sumDevSq_[k] = sumDevSq_[k - 1] + dev * dev;
  const long double fromMu = static_cast<long double>(mean) - mu_;
  within1_[k] = within1_[k - 1] + (std::fabs(fromMu) <= standardError_);
  within2_[k] = within2_[k - 1] + (std::fabs(fromMu) <= 2.0L * standardError_);
  tallied_ = k;
}

void TRun::TallyRow(int k) {
  if (k <= tallied_) return;
  std::vector<double> values(observations_);
  RowValues(k, values.data());
  TallyRow(k, values.data(), ColumnSum(values.data(), observations_));
}

void TRun::RowValues(int k, double* out) const {
  uint32_t state = rowStart_[k];
  dist_.SampleRowFrom(state, out, observations_);
}

void TRun::CountRow(THistogram& hist, int k, int sign) const {
  const uint16_t* tally = Tally(k);
  for (int i = 0; i < tallyWidth_; ++i) hist.Bins[i].Count += sign * tally[i];
}

void TRun::StepTo(int k) {
  if (!ready_ || k < 1 || k > iterations_) throw std::invalid_argument("No iteration to show");
  if (k == current_) return;
  if (k > current_) {
    DrawRowsUpTo(k, RandSeed);
    // Tally first: a failing mean then leaves every count untouched.
    for (int it = current_ + 1; it <= k; ++it) TallyRow(it);
    for (int it = current_ + 1; it <= k; ++it) {
      CountRow(CumHist, it, +1);
      MeanHist.AddValue(rowMean_[it]);
    }
  } else {
    for (int it = k + 1; it <= current_; ++it) {
      CountRow(CumHist, it, -1);
      MeanHist.RemoveValue(rowMean_[it]);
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
  const long double sum = sumDev_[k];
  s.MeanOfMeans = static_cast<double>(center_ + sum / k);
  s.SdOfMeans = k < 2 ? std::numeric_limits<double>::quiet_NaN()
                      : static_cast<double>(std::sqrt(std::max(0.0L, (sumDevSq_[k] - sum * sum / k) / (k - 1))));
  s.Within1 = static_cast<double>(within1_[k]) / k;
  s.Within2 = static_cast<double>(within2_[k]) / k;
  s.ValuesOutside = int64_t{CumHist.Bins[0].Count} + CumHist.Bins[CumHist.NumBins + 1].Count;
  s.MeansOutside = int64_t{MeanHist.Bins[0].Count} + MeanHist.Bins[MeanHist.NumBins + 1].Count;
  return s;
}
