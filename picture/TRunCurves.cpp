#include "picture/TRunCurves.h"

#include <algorithm>
#include <cmath>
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

// The row a count would reach at the bars' scale, kept near the frame so that
// painter coordinates stay small.
double CountRow(const THistogramGeometry& at, double count, int32_t fullest) {
  const int drawable = at.Plot.Bottom - at.Plot.Top - THistogramPainter::BarTopGap;
  const double height = std::min(count / fullest * drawable, double(at.Plot.Bottom - at.FrameTop + 10));
  return at.Plot.Bottom - height;
}

// A step per bin at the row countOf(i) reaches at the bars' scale, from the
// axis and back to it, at whole rows so that it lies on the bars' top edges.
template <typename CountOf>
TPoints BinSteps(int n, const THistogramGeometry& at, int32_t fullest, CountOf countOf) {
  const double axis = at.Plot.Bottom;
  TPoints steps;
  steps.push_back({double(at.X(1)), axis});
  for (int i = 1; i <= n; ++i) {
    const double row = std::round(CountRow(at, countOf(i), fullest));
    steps.push_back({double(at.X(i)), row});
    steps.push_back({double(at.X(i + 1)), row});
  }
  steps.push_back({double(at.X(n + 1)), axis});
  return steps;
}

// A tick of `length` under the axis at column px (a pixel's middle).
void Tick(TCanvas& canvas, const THistogramGeometry& at, double px, double length, const TCurvePen& pen) {
  const double top = at.Plot.Bottom + 1;
  canvas.Stroke({px, top}, {px, top + length}, pen, Frame(at));
}

}  // namespace

TRunCurves::TRunCurves(const TRun& run, const TRunGeometry& geometry, TCanvas& canvas)
    : run_(run), geometry_(geometry), canvas_(canvas) {}

void TRunCurves::DrawCompareOutline(double scale) const {
  // The compared statistics share the bars' bins, places and scale.
  const THistogram& hist = run_.StatHist;
  const THistogram& compare = run_.CompareHist;
  const THistogramGeometry& at = geometry_.StatHist;
  const int32_t fullest = FullestBin(hist);
  if (compare.NumBins != hist.NumBins || fullest == 0) return;
  const TPoints outline =
      BinSteps(hist.NumBins, at, fullest, [&](int i) { return double(compare.Bins[i].Count); });
  TCurvePen pen = CurvePen(canvas_, scale);
  pen.Color = ColorOrange;
  SetStepStyle(pen);
  canvas_.Curve(outline, pen, Frame(at));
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

  TCurvePen pen = CurvePen(canvas_, scale);
  pen.Cap = TCurveCap::Flat;

  StandardErrorTicks(scale, pen);

  // The count a bin of this width would hold at each column: k * density * width.
  const int32_t fullest = FullestBin(hist);
  if (fullest == 0) return;
  const double perDensity = static_cast<double>(hist.Total()) * (hi - lo) / n;
  TPoints curve;
  for (int px = left; px <= right; ++px) {
    const double x = lo + (px - left) * (hi - lo) / (right - left);
    const double count = perDensity * TProbDistCdf::NormalDensity(x, mu, se);
    curve.push_back({double(px), CountRow(at, count, fullest)});
  }
  SetSmoothStyle(pen);
  if (TheoryCurveLaw(run_) == TCurveLaw::Approximate) pen.Dashes = {DashLength, DashGap};
  canvas_.Curve(curve, pen, Frame(at));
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
    Tick(canvas_, at, px, (j == 0 ? MuTickLength : TickLength) * scale, pen);
  }
}

void TRunCurves::DrawPopulationCurve(const THistogram& hist, const THistogramGeometry& at, double scale) const {
  const int32_t fullest = FullestBin(hist);
  if (fullest == 0) return;
  const TBinProbs probs = TProbDistCdf(run_.Dist()).BinProbabilities(hist.LowerEdges());
  const double total = static_cast<double>(hist.Total());
  const TPoints outline = BinSteps(hist.NumBins, at, fullest, [&](int i) { return probs[i] * total; });
  TCurvePen pen = CurvePen(canvas_, scale);
  SetStepStyle(pen);
  canvas_.Curve(outline, pen, Frame(at));
}

void TRunCurves::DrawTheoryCurve(double scale) const {
  const THistogram& hist = run_.StatHist;
  const THistogramGeometry& at = geometry_.StatHist;
  const TStatisticTheory& theory = run_.Theory();
  const double lo = hist.MinValue, hi = hist.MaxValue;
  const int n = hist.NumBins;
  const int left = at.X(1), right = at.X(n + 1);
  const int32_t fullest = FullestBin(hist);
  if (!theory.Known() || !(lo < hi) || right <= left || fullest == 0) return;
  const double shown = run_.CurrentIter();

  TCurvePen pen = CurvePen(canvas_, scale);
  pen.Cap = TCurveCap::Flat;
  // One tick under the axis at theory's mean; the mean's at mu +- 1 and 2
  // standard errors too, as over its bell.
  if (StatisticRow(run_.Shape().Statistic).AgainstStandardError)
    StandardErrorTicks(scale, pen);
  else if (const double mean = theory.Mean(); mean >= lo && mean <= hi)
    Tick(canvas_, at, std::round(left + (mean - lo) / (hi - lo) * (right - left)) + 0.5, MuTickLength * scale, pen);

  TPoints curve;
  if (SteppedTheory(run_)) {
    const TBinProbs probs = theory.BinProbabilities(hist.LowerEdges());
    curve = BinSteps(n, at, fullest, [&](int i) { return probs[i] * shown; });
    SetStepStyle(pen);
  } else {
    // The count a bin of this width would hold: theory's probability of each
    // few columns, per unit, times the bin width and the samples shown. Below
    // may take an integral per call, so one call per step, not per column.
    const double perDensity = shown * (hi - lo) / n;
    const auto valueAt = [&](int px) { return lo + (px - left) * (hi - lo) / (right - left); };
    double x0 = lo, below0 = theory.Below(lo);
    for (int px0 = left; px0 < right;) {
      const int px1 = std::min(px0 + CellPixels, right);
      const double x1 = px1 == right ? hi : valueAt(px1);
      const double below1 = theory.Below(x1);
      const double row = CountRow(at, perDensity * std::max(0.0, below1 - below0) / (x1 - x0), fullest);
      if (curve.empty()) curve.push_back({double(left), row});
      curve.push_back({(px0 + px1) / 2.0, row});
      if (px1 == right) curve.push_back({double(right), row});
      px0 = px1;
      x0 = x1;
      below0 = below1;
    }
    SetSmoothStyle(pen);
  }
  if (!theory.Exact()) pen.Dashes = {DashLength, DashGap};
  canvas_.Curve(curve, pen, Frame(at));
}
