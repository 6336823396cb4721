#pragma once

#include "picture/AxisLabels.h"
#include "picture/TColor.h"
#include "picture/THistogramGeometry.h"

class TCanvas;
class THistogram;

// Paints one histogram onto a canvas where its layout places it: the frame
// cleared, the plot shaded grey beyond the values its axis's quantity can
// take (layout.Axis), the axes, the bars scaled to the fullest regular bin,
// labelled ticks below the bars (AxisLabels: the values' ends, the centre,
// round values) and, left of the frame, the fullest bin's share of the
// regular bins' values and zero at the axis, all with the user's decimal
// separator. The histogram and the canvas must outlive the painter.
class THistogramPainter {
 public:
  // Pixels the fullest bar leaves free below the top of the plot rectangle.
  static constexpr int BarTopGap = 5;

  // Bars are filled with `bars` and lie where `layout` says. `scale` zooms line widths and labels (the
  // frame and bars keep their places); anything not above 0 counts as 1.
  // `countScale`, where above the fullest bin, is the count the top of the
  // bars' height stands for (a curve drawn over them reaching higher); the
  // fullest bin's share then stands at its own bar's top.
  THistogramPainter(const THistogram& hist, const THistogramGeometry& layout, TCanvas& canvas, TColor bars,
                    double scale = 1.0, double countScale = 0.0);

  // Paints the histogram, then refreshes the canvas; the canvas's brush,
  // pen, font and font colour are left as they were. With all regular bins
  // empty every bar is a line on the axis and the share reads 0.00. Lines
  // are scale device pixels wide per logical pixel (at most a quarter of a
  // bar), labels scale times the canvas font, made smaller where they would
  // run off the image or into the bars or each other (never below the
  // canvas font).
  void Draw() const;

 private:
  // The value axis under the bars, its labels from the frame's left edge.
  TAxisSpan Span() const;
  // Fills the plot's columns beyond the values the axis's quantity can take.
  void ShadeOutside() const;
  // The labelled ticks under the bars (AxisLabels), in the largest font from
  // `scaled` down to `base` pixels that keeps them inside the image, two at
  // least, and a digit right of column clearOf (where a label ends; 0: none).
  void DrawValueLabels(int base, int scaled, int clearOf) const;

  const THistogram& hist_;
  THistogramGeometry layout_;
  TCanvas& canvas_;
  TColor bars_;
  double scale_;
  double countScale_;
};
