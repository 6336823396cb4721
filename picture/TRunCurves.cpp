#include "picture/TRunCurves.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "histogram/THistogram.h"
#include "picture/Palette.h"
#include "picture/RunLegend.h"
#include "picture/TCanvas.h"
#include "picture/THistogramPainter.h"
#include "picture/TStatisticsText.h"
#include "prob/TProbDistCdf.h"
#include "prob/TStatisticTheory.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

namespace {

constexpr double CurveWidth = 2.0;    // pixels, before scaling
constexpr int TickLength = 4;         // pixels below the axis; mu's tick is longer
constexpr int MuTickLength = 8;
constexpr double Unshown = TStatisticsText::Unshown;
constexpr int CellPixels = 4;         // columns per step of a smooth theory curve
// Dashes and gaps of an approximate curve, in line widths; round caps lengthen
// each dash by one width.
constexpr double DashLength = 4.0, DashGap = 4.0;

using TPoints = std::vector<TPointF>;

// True when theory puts the statistic on separate values, so that its curve
// is a step per bin: the order statistics of a population of separate values,
// or a statistic that cannot vary.
bool SteppedTheory(const TRun& run) {
  const TStatistic s = run.Shape().Statistic;
  const bool order = StatisticRow(s).OrderStatistic();
  const TDistType kind = run.Dist().DistType;
  return (order && KindRow(kind).Values != TKindValues::Real) || run.Theory().Sd() == 0.0 || run.Theory().OnLattice();
}

// Whole device pixels wide, so that every stretch of a curve has one width.
TCurvePen CurvePen(const TCanvas& canvas, double scale) {
  TCurvePen pen;
  pen.Color = ColorCrimson;
  pen.Width = canvas.DeviceWidth(CurveWidth * scale) / canvas.Ratio();
  return pen;
}

// Square corners for BinSteps.
void SetStepStyle(TCurvePen& pen) {
  pen.Join = TCurveJoin::Miter;
  pen.Cap = TCurveCap::Square;
}

// Smooth, for a curve through many columns.
void SetSmoothStyle(TCurvePen& pen) {
  pen.Antialiased = true;
  pen.Cap = TCurveCap::Round;
  pen.Join = TCurveJoin::Round;
}

// The frame of a histogram, FrameRight included.
TRect Frame(const THistogramGeometry& at) { return {at.FrameLeft, at.FrameTop, at.FrameRight + 1, at.FrameBottom}; }

int32_t FullestBin(const THistogram& hist) {
  int32_t most = 0;
  for (int i = 1; i <= hist.NumBins; ++i) most = std::max(most, hist.Bins[i].Count);
  return most;
}

// The row a count would reach at a scale of `countScale` values to the
// drawable height, kept near the frame so that painter coordinates stay small.
double CountRow(const THistogramGeometry& at, double count, double countScale) {
  const int drawable = at.Plot.Bottom - at.Plot.Top - THistogramPainter::BarTopGap;
  const double height = std::min(count / countScale * drawable, double(at.Plot.Bottom - at.FrameTop + 10));
  return at.Plot.Bottom - height;
}

// The scale a histogram's bars and curves take: its fullest bin, or `peak`
// where a curve rises higher.
double ScaleOf(const THistogram& hist, double peak) {
  const double fullest = FullestBin(hist);
  return peak > fullest ? peak : fullest;
}

// A tick of `length` under the axis at column px (a pixel's middle).
void Tick(TCanvas& canvas, const THistogramGeometry& at, double px, double length, const TCurvePen& pen) {
  const double top = at.Plot.Bottom + 1;
  canvas.Stroke({px, top}, {px, top + length}, pen, Frame(at));
}

}  // namespace

TRunCurves::TRunCurves(const TRun& run, const TRunGeometry& geometry, TCanvas& canvas, const TCountScales& scales,
                       bool later)
    : TRunCurves(run, geometry, later) {
  canvas_ = &canvas;
  if (scales.Ind > 0) scales_.Ind = scales.Ind;
  if (scales.Cum > 0) scales_.Cum = scales.Cum;
  if (scales.Stat > 0) scales_.Stat = scales.Stat;
}

TRunCurves::TRunCurves(const TRun& run, const TRunGeometry& geometry, bool later)
    : run_(run),
      geometry_(geometry),
      scales_{ScaleOf(run.IndHist, 0.0), ScaleOf(run.CumHist, 0.0), ScaleOf(run.StatHist, 0.0)},
      later_(later) {}

TCountScales TRunCurves::Scales(const TRun& run, const TRunGeometry& geometry, bool theory, bool population,
                                bool later) {
  const TRunCurves curves(run, geometry, later);
  const auto peak = [](const TCounts& counts) {
    double most = 0.0;
    for (const double count : counts.Count) most = std::max(most, count);
    return most;
  };
  TCountScales scales;
  scales.Ind = ScaleOf(run.IndHist, population ? peak(curves.PopulationCounts(run.IndHist, geometry.IndHist)) : 0.0);
  scales.Cum = ScaleOf(run.CumHist, population ? peak(curves.PopulationCounts(run.CumHist, geometry.CumHist)) : 0.0);
  double statPeak = 0.0;
  if (theory)
    statPeak = peak(TheoryCurveIsBell(run) ? curves.NormalCounts() : curves.TheoryCounts());
  scales.Stat = ScaleOf(run.StatHist, statPeak);
  return scales;
}

void TRunCurves::DrawCompareOutline(double scale) const {
  // The compared statistics share the bars' bins, places and scale.
  const THistogram& hist = run_.StatHist;
  const THistogram& compare = run_.CompareHist;
  const int32_t fullest = FullestBin(hist);
  if (compare.NumBins != hist.NumBins || fullest == 0) return;
  std::vector<double> counts;
  for (int i = 1; i <= hist.NumBins; ++i) counts.push_back(compare.Bins[i].Count);
  Stroke(BinSteps(hist, geometry_.StatHist, counts), geometry_.StatHist, scales_.Stat, scale, false, ColorOrange);
}

void TRunCurves::DrawNormalCurve(double scale) const {
  const THistogram& hist = run_.StatHist;
  const THistogramGeometry& at = geometry_.StatHist;
  const TRunStats stats = run_.Stats();
  const double mu = stats.Mu, se = stats.StandardError;
  const double lo = hist.MinValue, hi = hist.MaxValue;
  if (!(se > 0.0 && se < Unshown && std::fabs(mu) < Unshown && lo < hi)) return;
  const int n = hist.NumBins;
  const int left = at.X(1), right = at.X(n + 1);
  if (right <= left) return;

  TCurvePen pen = CurvePen(*canvas_, scale);
  pen.Cap = TCurveCap::Flat;
  StandardErrorTicks(scale, pen);
  Stroke(NormalCounts(), at, scales_.Stat, scale, TheoryCurveLaw(run_) == TCurveLaw::Approximate);
}

void TRunCurves::StandardErrorTicks(double scale, const TCurvePen& pen) const {
  const THistogram& hist = run_.StatHist;
  const THistogramGeometry& at = geometry_.StatHist;
  const TRunStats stats = run_.Stats();
  const double mu = stats.Mu, se = stats.StandardError;
  const double lo = hist.MinValue, hi = hist.MaxValue;
  const int left = at.X(1), right = at.X(hist.NumBins + 1);
  if (!(se > 0.0 && se < Unshown && std::fabs(mu) < Unshown && lo < hi) || right <= left) return;
  for (int j = -2; j <= 2; ++j) {
    const double x = mu + j * se;
    if (!(x >= lo && x <= hi)) continue;
    const double px = std::round(left + (x - lo) / (hi - lo) * (right - left)) + 0.5;
    Tick(*canvas_, at, px, (j == 0 ? MuTickLength : TickLength) * scale, pen);
  }
}

void TRunCurves::DrawPopulationCurve(const THistogram& hist, const THistogramGeometry& at, double scale) const {
  const double countScale = &hist == &run_.IndHist   ? scales_.Ind
                            : &hist == &run_.CumHist ? scales_.Cum
                                                     : ScaleOf(hist, 0.0);
  Stroke(PopulationCounts(hist, at), at, countScale, scale, false);
}

void TRunCurves::DrawTheoryCurve(double scale) const {
  const THistogram& hist = run_.StatHist;
  const THistogramGeometry& at = geometry_.StatHist;
  const TStatisticTheory& theory = run_.Theory();
  const double lo = hist.MinValue, hi = hist.MaxValue;
  const int n = hist.NumBins;
  const int left = at.X(1), right = at.X(n + 1);
  if (!theory.Known() || !(lo < hi) || right <= left || FullestBin(hist) == 0) return;

  TCurvePen pen = CurvePen(*canvas_, scale);
  pen.Cap = TCurveCap::Flat;
  // One tick under the axis at theory's mean; the mean's at mu +- 1 and 2
  // standard errors too, as over its bell.
  if (StatisticRow(run_.Shape().Statistic).AgainstStandardError)
    StandardErrorTicks(scale, pen);
  else if (const double mean = theory.Mean(); mean >= lo && mean <= hi)
    Tick(*canvas_, at, std::round(left + (mean - lo) / (hi - lo) * (right - left)) + 0.5, MuTickLength * scale, pen);
  Stroke(TheoryCounts(), at, scales_.Stat, scale, TheoryLaw(theory) == TCurveLaw::Approximate);
}

std::optional<TCurveWork> TRunCurves::Pending() const {
  if (!later_ || TheoryCurveIsBell(run_)) return std::nullopt;
  std::vector<double> edges = TheoryEdges();
  const TStatisticTheory& theory = run_.Theory();
  if (edges.empty() || theory.Remembers(edges)) return std::nullopt;
  std::shared_ptr<const TStatisticTheory> shared = theory.shared_from_this();
  return TCurveWork{std::move(shared), std::move(edges)};
}

TRunCurves::TCounts TRunCurves::NormalCounts() const {
  const THistogram& hist = run_.StatHist;
  const THistogramGeometry& at = geometry_.StatHist;
  const TRunStats stats = run_.Stats();
  const double mu = stats.Mu, se = stats.StandardError;
  const double lo = hist.MinValue, hi = hist.MaxValue;
  const int n = hist.NumBins;
  const int left = at.X(1), right = at.X(n + 1);
  if (!(se > 0.0 && se < Unshown && std::fabs(mu) < Unshown && lo < hi) || right <= left || FullestBin(hist) == 0)
    return {};
  // The count a bin of this width would hold at each column: k * density * width.
  const double perDensity = static_cast<double>(hist.Total()) * (hi - lo) / n;
  TCounts counts;
  for (int px = left; px <= right; ++px) {
    const double x = lo + (px - left) * (hi - lo) / (right - left);
    counts.X.push_back(px);
    counts.Count.push_back(perDensity * TProbDistCdf::NormalDensity(x, mu, se));
  }
  return counts;
}

std::vector<double> TRunCurves::TheoryEdges() const {
  const THistogram& hist = run_.StatHist;
  const THistogramGeometry& at = geometry_.StatHist;
  const TStatisticTheory& theory = run_.Theory();
  const double lo = hist.MinValue, hi = hist.MaxValue;
  const int n = hist.NumBins;
  const int left = at.X(1), right = at.X(n + 1);
  if (!theory.Known() || !(lo < hi) || right <= left || FullestBin(hist) == 0) return {};
  if (SteppedTheory(run_)) {
    const std::span<const double> bins = hist.LowerEdges();
    return {bins.begin(), bins.end()};
  }
  // The edges of cells a few columns wide: Below may take an integral per
  // call, so one call per cell, not per column.
  std::vector<double> edges{lo};
  for (int px = left + CellPixels; px < right; px += CellPixels)
    edges.push_back(lo + (px - left) * (hi - lo) / (right - left));
  edges.push_back(hi);
  return edges;
}

TRunCurves::TCounts TRunCurves::TheoryCounts() const {
  const std::vector<double> edges = TheoryEdges();
  const TStatisticTheory& theory = run_.Theory();
  if (edges.empty() || (later_ && !theory.Remembers(edges))) return {};
  const TBinProbs probs = theory.BinProbabilities(edges);
  const THistogram& hist = run_.StatHist;
  const THistogramGeometry& at = geometry_.StatHist;
  const double shown = run_.CurrentIter();
  if (SteppedTheory(run_)) {
    std::vector<double> perBin;
    for (int i = 1; i <= hist.NumBins; ++i) perBin.push_back(probs[i] * shown);
    return BinSteps(hist, at, perBin);
  }
  // The count a bin of this width would hold: theory's probability of each
  // cell, per unit, times the bin width and the samples shown, at the
  // cell's middle and reaching to both ends.
  const double lo = hist.MinValue, hi = hist.MaxValue;
  const int n = hist.NumBins;
  const int left = at.X(1), right = at.X(n + 1);
  const double perDensity = shown * (hi - lo) / n;
  TCounts counts;
  int px0 = left;
  for (size_t cell = 1; cell < edges.size(); ++cell) {
    const int px1 = std::min(px0 + CellPixels, right);
    const double count = perDensity * probs[cell] / (edges[cell] - edges[cell - 1]);
    if (cell == 1) {
      counts.X.push_back(left);
      counts.Count.push_back(count);
    }
    counts.X.push_back((px0 + px1) / 2.0);
    counts.Count.push_back(count);
    if (px1 == right) {
      counts.X.push_back(right);
      counts.Count.push_back(count);
    }
    px0 = px1;
  }
  return counts;
}

TRunCurves::TCounts TRunCurves::PopulationCounts(const THistogram& hist, const THistogramGeometry& at) const {
  if (FullestBin(hist) == 0) return {};
  const TBinProbs probs = run_.Theory().PopulationBinProbabilities(hist.LowerEdges());
  const double total = static_cast<double>(hist.Total());
  std::vector<double> perBin;
  for (int i = 1; i <= hist.NumBins; ++i) perBin.push_back(probs[i] * total);
  return BinSteps(hist, at, perBin);
}

TRunCurves::TCounts TRunCurves::BinSteps(const THistogram& hist, const THistogramGeometry& at,
                                         const std::vector<double>& perBin) {
  // From the axis and back to it, the axis being a count of 0.
  const int n = hist.NumBins;
  TCounts steps;
  steps.Stepped = true;
  const auto add = [&](int x, double count) {
    steps.X.push_back(x);
    steps.Count.push_back(count);
  };
  add(at.X(1), 0.0);
  for (int i = 1; i <= n; ++i) {
    add(at.X(i), perBin[i - 1]);
    add(at.X(i + 1), perBin[i - 1]);
  }
  add(at.X(n + 1), 0.0);
  return steps;
}

void TRunCurves::Stroke(const TCounts& counts, const THistogramGeometry& at, double countScale, double scale,
                        bool dashed, TColor color) const {
  if (counts.X.empty() || !(countScale > 0)) return;
  // Steps at whole rows, so that they lie on the bars' top edges.
  TPoints points;
  for (size_t i = 0; i < counts.X.size(); ++i) {
    const double row = CountRow(at, counts.Count[i], countScale);
    points.push_back({counts.X[i], counts.Stepped ? std::round(row) : row});
  }
  TCurvePen pen = CurvePen(*canvas_, scale);
  pen.Color = color;
  if (counts.Stepped)
    SetStepStyle(pen);
  else
    SetSmoothStyle(pen);
  if (dashed) pen.Dashes = {DashLength, DashGap};
  canvas_->Curve(points, pen, Frame(at));
}
