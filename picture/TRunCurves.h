#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "picture/Palette.h"
#include "picture/TRunGeometry.h"

class TCanvas;
struct TCurvePen;
class THistogram;
class TRun;
class TStatisticTheory;

// The counts each histogram's bars are scaled to: the top of its drawable
// height stands for this many values (its fullest regular bin, or a curve's
// highest point where that is higher). 0 leaves a histogram at its fullest bin.
struct TCountScales {
  double Ind = 0.0;
  double Cum = 0.0;
  double Stat = 0.0;
};

// Theory's values a curve needs that were not worked out while drawing: the
// probabilities of the bins these edges bound (TStatisticTheory::BinProbabilities).
struct TCurveWork {
  std::shared_ptr<const TStatisticTheory> Theory;
  std::vector<double> Edges;
};

// The lines drawn over a run's bars, through the canvas: ColorCrimson (the
// compared outline orange), 2 px wide times the zoom (whole device pixels),
// clipped to their histogram's frame. Curves lie at their histogram's count
// scale (TCountScales), as its bars do: steps on
// the bars' top edges; nothing is drawn over a histogram whose regular bins
// are all empty; zero scales are the fullest bins'. With `later` set, theory's values that no earlier drawing
// worked out are not computed: that curve is left out (its mean's tick
// stays) and Pending says what it needs. The run, its geometry and the
// canvas must outlive the curves.
class TRunCurves {
 public:
  TRunCurves(const TRun& run, const TRunGeometry& geometry, TCanvas& canvas, const TCountScales& scales = {},
             bool later = false);

  // The scales that hold the fullest bars and the highest point of each
  // curve shown: the mean's normal curve or theory's (`theory`), the
  // population's (`population`). Works out theory's values unless `later`.
  static TCountScales Scales(const TRun& run, const TRunGeometry& geometry, bool theory, bool population, bool later);

  // The first Compare values' statistic as an orange step per bin over the
  // statistic's bars, when it has their bins.
  void DrawCompareOutline(double scale) const;

  // Over the mean's bars the count N(mu, sigma^2/m) gives a bin at each
  // column, smooth, with ticks under the axis at mu (longer), mu +- 1 and
  // mu +- 2 standard errors; dashed where the picture marks it as an
  // approximation (TheoryCurveLaw).
  void DrawNormalCurve(double scale) const;

  // Theory's expected counts of the statistic, with a tick at its mean (for
  // the mean those of DrawNormalCurve): a step per bin where theory puts it
  // on separate values, else smooth; dashed where theory's law is an
  // approximation.
  void DrawTheoryCurve(double scale) const;

  // The population's expected count in each bin of `hist`, laid out at `at`.
  void DrawPopulationCurve(const THistogram& hist, const THistogramGeometry& at, double scale) const;

  // What theory's curve needs that is not worked out yet (nothing when it is
  // shown, or cannot be).
  std::optional<TCurveWork> Pending() const;

 private:
  // The mean's ticks under the axis at mu (longer), mu +- 1 and 2 standard errors.
  void StandardErrorTicks(double scale, const TCurvePen& pen) const;

  // A curve in counts: x in pixels, y in expected values, before the scale.
  struct TCounts {
    std::vector<double> X, Count;
    bool Stepped = false;
  };
  TCounts NormalCounts() const;
  // Empty when theory knows nothing here or its values are left for later.
  TCounts TheoryCounts() const;
  TCounts PopulationCounts(const THistogram& hist, const THistogramGeometry& at) const;
  // The edges theory's curve takes its values at.
  std::vector<double> TheoryEdges() const;
  // A step per bin from the axis and back to it, perBin[i - 1] the count of bin i.
  static TCounts BinSteps(const THistogram& hist, const THistogramGeometry& at, const std::vector<double>& perBin);
  // The curve at `countScale` values to the drawable height (none below 0).
  void Stroke(const TCounts& counts, const THistogramGeometry& at, double countScale, double scale, bool dashed,
              TColor color = ColorCrimson) const;

  // Counts only, for Scales: nothing may be drawn.
  TRunCurves(const TRun& run, const TRunGeometry& geometry, bool later);

  const TRun& run_;
  const TRunGeometry& geometry_;
  TCanvas* canvas_ = nullptr;
  TCountScales scales_;
  bool later_;
};
