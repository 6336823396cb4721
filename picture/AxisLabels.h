#pragma once

#include <string>
#include <vector>

#include "picture/THistogramGeometry.h"

class TCanvas;

// A histogram's x-axis: the values Lower < Upper over the columns Left <
// Right, and the columns its labels may use, TextLeft .. TextRight - 1.
struct TAxisSpan {
  double Lower = 0.0;
  double Upper = 1.0;
  int Left = 0;
  int Right = 1;
  int TextLeft = 0;
  int TextRight = 1;
};

// One labelled tick under the axis: its value, its column, and its text
// with the column where it starts and its width; the centre's is bold.
struct TAxisLabel {
  double Value = 0.0;
  int Column = 0;
  int TextLeft = 0;
  int Width = 0;
  std::string Text;
  bool Bold = false;
};

// The column of value v on the span (the theory curves' ticks use the same).
int AxisColumn(const TAxisSpan& span, double v);

// The labelled ticks of the span in the canvas's font, ordered by column:
// first each end of axis's values inside the span, then axis's centre (in
// bold), then round values in steps of 1, 2 or 5 times a power of ten, the
// finest step whose labels leave four digits' room between them. No label
// comes nearer another than two digits' width; each lies within TextLeft ..
// TextRight - 1 (where it is narrower than that), centred on its tick or
// moved inward, a round value's by at most a quarter of its width (else it
// is left out). Round values carry the step's decimals, the ends and centre
// up to two more, so that they read within a twenty-fifth of a step; every
// text differs from the others. With fewer than two labels otherwise and
// endsWhenFew, the span's own ends are labelled too (left- and right-aligned
// on them), with the decimals that read them within a 250th of the span and
// tell them apart. Values of 10^9 or more, or all below 10^-5, are written
// with an exponent ("2.5e-300"). The user's decimal separator; no "-0". The
// canvas's font is left as it was.
std::vector<TAxisLabel> AxisLabels(TCanvas& canvas, const TAxisSpan& span, const THistogramAxis& axis,
                                   bool endsWhenFew = true);
