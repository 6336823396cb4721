#pragma once

#include "picture/TRunGeometry.h"

class TCanvas;
struct TCurvePen;
class THistogram;
class TRun;

// The lines drawn over a run's bars, through the canvas: ColorCrimson (the compared outline orange), 2 px
// wide times the zoom (whole device pixels), clipped to their histogram's
// frame. Steps lie on the bars' top edges, at the bars' scale (the fullest
// regular bin); nothing is drawn over a histogram whose regular bins are all
// empty. The run, its geometry and the canvas must outlive the curves.
class TRunCurves {
 public:
  TRunCurves(const TRun& run, const TRunGeometry& geometry, TCanvas& canvas);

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

 private:
  // The mean's ticks under the axis at mu (longer), mu +- 1 and 2 standard errors.
  void StandardErrorTicks(double scale, const TCurvePen& pen) const;

  const TRun& run_;
  const TRunGeometry& geometry_;
  TCanvas& canvas_;
};
