#include "picture/THistogramPainter.h"

#include <algorithm>
#include <cmath>

#include "histogram/THistogram.h"
#include "picture/Palette.h"
#include "picture/TCanvas.h"
#include "platform/FloatMath.h"
#include "platform/TextConv.h"

namespace {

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

THistogramPainter::THistogramPainter(const THistogram& hist, const THistogramGeometry& layout, TCanvas& canvas,
                                     TColor bars, double scale, double countScale)
    : hist_(hist), layout_(layout), canvas_(canvas), bars_(bars), scale_(scale), countScale_(countScale) {}

void THistogramPainter::Draw() const {
  TCanvas& canvas = canvas_;
  const TCanvasStateSaver saver(canvas);
  const int n = hist_.NumBins;
  const auto& bins = hist_.Bins;
  const THistogramGeometry& at = layout_;
  const TRect& plot = at.Plot;
  const double scale = scale_ > 0.0 ? scale_ : 1.0;

  // One line width for the axes and every bar; narrow bars keep their colour.
  const int binWidth = canvas.Device(at.X(2)) - canvas.Device(at.X(1));
  canvas.Pen.Width = std::clamp(canvas.DeviceWidth(scale), 1, std::max(1, binWidth / 4));
  // Wide lines on the frame's right edge reach past it; clear them too.
  const int beyond = static_cast<int>((canvas.Pen.Width - 1) / canvas.Ratio() + 0.999);
  canvas.FillRect({at.FrameLeft, at.FrameTop, at.FrameRight + 1 + beyond, at.FrameBottom});
  canvas.MoveTo(at.FrameLeft, plot.Bottom);
  canvas.LineTo(plot.Right, plot.Bottom);
  canvas.MoveTo(plot.Left, plot.Top);
  canvas.LineTo(plot.Left, at.FrameBottom);

  int64_t total = 0;
  int32_t maxCount = 0;
  for (int i = 1; i <= n; ++i) {
    total += bins[i].Count;
    maxCount = std::max(maxCount, bins[i].Count);
  }

  canvas.Brush.Color = bars_;
  const int drawable = plot.Bottom - plot.Top - BarTopGap;
  // A curve above the fullest bar lowers every bar to leave it room.
  const bool curveAbove = maxCount > 0 && countScale_ > maxCount;
  const auto barHeight = [&](int32_t count) {
    if (curveAbove) return FRound(static_cast<TExtended>(count) / static_cast<TExtended>(countScale_) * drawable);
    return FRound(static_cast<TExtended>(count) / maxCount * drawable);
  };
  for (int i = 1; i <= n; ++i) {
    // An empty histogram has no fullest bin: every bar stays on the axis.
    const int64_t height = maxCount == 0 ? 0 : barHeight(bins[i].Count);
    canvas.Rectangle(at.X(i), plot.Bottom + 1, at.X(i + 1) + 1,
                     plot.Bottom - static_cast<int>(height));
  }

  canvas.Brush.Color = ColorWhite;
  const int base = canvas.Font.pixelSize() > 0 ? canvas.Font.pixelSize() : DefaultFontPixels;
  const int scaled = std::max(base, static_cast<int>(std::lround(base * scale)));

  // The range below the bars: both ends side by side, inside the image.
  const std::string lower = FormatFloat2(bins[1].LowerEdge);
  const std::string upper = FormatFloat2(bins[n + 1].LowerEdge);
  FitFont(canvas, base, scaled, [&] {
    return canvas.TextWidth(lower) + canvas.TextWidth(" ") + canvas.TextWidth(upper) <= at.X(n + 1) - at.X(1) &&
           at.FrameBottom + canvas.TextHeight() <= canvas.Height();
  });
  canvas.TextOut(at.X(1), at.FrameBottom, lower);
  canvas.TextOut(at.X(n + 1) - canvas.TextWidth(upper), at.FrameBottom, upper);

  // The fullest bin's share at the top and zero at the axis, left of the
  // frame; a large label may use the frame's margin, never the image's edge
  // or the axis.
  const std::string zero = FormatFloat2(0.0);
  const std::string share = total == 0 ? zero : FormatFloat2(static_cast<double>(FDiv(maxCount, total)));
  FitFont(canvas, base, scaled, [&] {
    const int width = std::max(canvas.TextWidth(share), canvas.TextWidth(zero));
    return width + 2 <= plot.Left - 2 && 3 * canvas.TextHeight() <= 2 * (plot.Bottom - at.FrameTop);
  });
  const int shareWidth = canvas.TextWidth(share);
  int labelLeft = at.FrameLeft - shareWidth - 2;
  if (labelLeft < 0 && canvas.Font.pixelSize() > base) labelLeft = 0;
  // Beside the fullest bar's top where a curve rises above it.
  int shareTop = at.FrameTop;
  if (curveAbove) {
    const int barTop = plot.Bottom - static_cast<int>(barHeight(maxCount)) - canvas.TextHeight() / 2;
    shareTop = std::max(at.FrameTop, std::min(barTop, plot.Bottom - canvas.TextHeight() * 3 / 2));
  }
  canvas.TextOut(labelLeft, shareTop, share);
  canvas.TextOut(labelLeft, plot.Bottom - canvas.TextHeight() / 2, zero);

  canvas.Refresh();
}
