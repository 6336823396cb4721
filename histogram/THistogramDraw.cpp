#include "histogram/THistogramDef.h"

#include <algorithm>
#include <cmath>

#include "platform/FloatMath.h"
#include "platform/TCanvas.h"
#include "platform/TextConv.h"

// The drawing half of THistogram: built only with Qt, where TCanvas exists.

namespace {

constexpr int BarTopGap = 5;  // pixels between the fullest bar and the plot's top

constexpr int DefaultFontPixels = 11;  // when the canvas font has no pixel size

// Sets the largest font size from `scaled` down to `base` at which fits()
// holds; `base` itself is taken whether it fits or not.
template <typename Fits>
void FitFont(TCanvas& canvas, int base, int scaled, Fits fits) {
  for (int pixels = scaled; pixels > base; --pixels) {
    canvas.Font.setPixelSize(pixels);
    if (fits()) return;
  }
  canvas.Font.setPixelSize(base);
}

}  // namespace

void THistogram::Draw() {
  TCanvas& canvas = *Canvas;
  const TCanvasStateSaver saver(canvas);
  const int n = NumBins;
  const double scale = Scale > 0.0 ? Scale : 1.0;

  // One line width for the axes and every bar; narrow bars keep their colour.
  const int binWidth = canvas.Device(Bins[2].X) - canvas.Device(Bins[1].X);
  canvas.Pen.Width = std::clamp(canvas.DeviceWidth(scale), 1, std::max(1, binWidth / 4));
  // Wide lines on the frame's right edge reach past it; clear them too.
  const int beyond = static_cast<int>((canvas.Pen.Width - 1) / canvas.Ratio() + 0.999);
  canvas.FillRect({FrameLeft, FrameTop, FrameRight + 1 + beyond, FrameBottom});
  canvas.MoveTo(FrameLeft, PlotRect.Bottom);
  canvas.LineTo(PlotRect.Right, PlotRect.Bottom);
  canvas.MoveTo(PlotRect.Left, PlotRect.Top);
  canvas.LineTo(PlotRect.Left, FrameBottom);

  int64_t total = 0;
  int32_t maxCount = 0;
  for (int i = 1; i <= n; ++i) {
    total += Bins[i].Count;
    maxCount = std::max(maxCount, Bins[i].Count);
  }

  canvas.Brush.Color = Color;
  const int drawable = PlotRect.Bottom - PlotRect.Top - BarTopGap;
  for (int i = 1; i <= n; ++i) {
    // An empty histogram has no fullest bin: every bar stays on the axis.
    const int64_t h = maxCount == 0
                          ? 0
                          : FRound(static_cast<long double>(Bins[i].Count) / maxCount * drawable);
    canvas.Rectangle(Bins[i].X, PlotRect.Bottom + 1, Bins[i + 1].X + 1,
                     PlotRect.Bottom - static_cast<int>(h));
  }

  canvas.Brush.Color = ColorWhite;
  const int base = canvas.Font.pixelSize() > 0 ? canvas.Font.pixelSize() : DefaultFontPixels;
  const int scaled = std::max(base, static_cast<int>(std::lround(base * scale)));

  // The range below the bars: both ends side by side, inside the image.
  const std::string lower = FormatFloat2(Bins[1].LowerEdge);
  const std::string upper = FormatFloat2(Bins[n + 1].LowerEdge);
  FitFont(canvas, base, scaled, [&] {
    return canvas.TextWidth(lower) + canvas.TextWidth(" ") + canvas.TextWidth(upper) <= Bins[n + 1].X - Bins[1].X &&
           FrameBottom + canvas.TextHeight() <= canvas.Height();
  });
  canvas.TextOut(Bins[1].X, FrameBottom, lower);
  canvas.TextOut(Bins[n + 1].X - canvas.TextWidth(upper), FrameBottom, upper);

  // The fullest bin's share at the top and 0.00 at the axis, left of the
  // frame; a large label may use the frame's margin, never the image's edge
  // or the axis.
  const std::string share =
      total == 0 ? FormatFloat2(0.0) : FormatFloat2(static_cast<double>(FDiv(maxCount, total)));
  FitFont(canvas, base, scaled, [&] {
    const int width = std::max(canvas.TextWidth(share), canvas.TextWidth("0.00"));
    return width + 2 <= PlotRect.Left - 2 && 3 * canvas.TextHeight() <= 2 * (PlotRect.Bottom - FrameTop);
  });
  const int shareWidth = canvas.TextWidth(share);
  int labelLeft = FrameLeft - shareWidth - 2;
  if (labelLeft < 0 && canvas.Font.pixelSize() > base) labelLeft = 0;
  canvas.TextOut(labelLeft, FrameTop, share);
  canvas.TextOut(labelLeft, PlotRect.Bottom - canvas.TextHeight() / 2, "0.00");

  canvas.Refresh();
}
