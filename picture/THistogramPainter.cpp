#include "picture/THistogramPainter.h"

#include <algorithm>
#include <cmath>

#include "histogram/THistogram.h"
#include "picture/AxisLabels.h"
#include "picture/Palette.h"
#include "picture/TCanvas.h"
#include "platform/FloatMath.h"
#include "platform/TextConv.h"

namespace {

constexpr int DefaultFontPixels = 11;  // when the canvas font has no pixel size
constexpr int TickLength = 3;          // pixels below the axis at 100 %, within the frame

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
  ShadeOutside();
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
  const int zeroTop = plot.Bottom - canvas.TextHeight() / 2;
  canvas.TextOut(labelLeft, shareTop, share);
  canvas.TextOut(labelLeft, zeroTop, zero);

  // The value labels keep clear of the zero where their rows meet.
  const int zeroEnd = zeroTop + canvas.TextHeight() > at.FrameBottom ? labelLeft + canvas.TextWidth(zero) : 0;
  DrawValueLabels(base, scaled, zeroEnd);

  canvas.Refresh();
}

TAxisSpan THistogramPainter::Span() const {
  const THistogramGeometry& at = layout_;
  const int n = hist_.NumBins;
  // Labels start at the frame's left edge; on the right nothing lies beside
  // a histogram's labels but the image's edge.
  return {hist_.Bins[1].LowerEdge, hist_.Bins[n + 1].LowerEdge, at.X(1), at.X(n + 1), std::max(0, at.FrameLeft),
          canvas_.Width()};
}

void THistogramPainter::ShadeOutside() const {
  const TAxisSpan span = Span();
  const THistogramAxis& axis = layout_.Axis;
  if (!(span.Lower < span.Upper) || span.Right <= span.Left) return;
  const TRect& plot = layout_.Plot;
  const TBrush brush = canvas_.Brush;
  canvas_.Brush.Color = ColorOutside;
  const double lower = axis.Lower - axis.Slack, upper = axis.Upper + axis.Slack;
  if (lower > span.Lower)
    canvas_.FillRect(
        {span.Left, plot.Top, std::min(AxisColumn(span, std::min(lower, span.Upper)), span.Right), plot.Bottom});
  if (upper < span.Upper)
    canvas_.FillRect({std::max(AxisColumn(span, std::max(upper, span.Lower)) + 1, span.Left), plot.Top,
                      span.Right + 1, plot.Bottom});
  canvas_.Brush = brush;
}

void THistogramPainter::DrawValueLabels(int base, int scaled, int clearOf) const {
  TCanvas& canvas = canvas_;
  const THistogramGeometry& at = layout_;
  TAxisSpan span = Span();
  if (!(span.Lower < span.Upper) || span.Right <= span.Left) {
    // A range without width: its one value at the bars' left end.
    canvas.Font.setPixelSize(base);
    canvas.TextOut(at.X(1), at.FrameBottom, FormatFloat2(span.Lower));
    return;
  }
  // The largest font that keeps the row inside the image and two labels on
  // it, found by halving (larger fonts hold fewer labels); the range's own
  // ends only where the smallest holds fewer.
  const auto layOut = [&](int pixels) {
    canvas.Font.setPixelSize(pixels);
    if (clearOf > 0) span.TextLeft = std::max(Span().TextLeft, clearOf + canvas.TextWidth("0"));
    return AxisLabels(canvas, span, at.Axis, pixels == base);
  };
  const auto fits = [&](int pixels) {
    canvas.Font.setPixelSize(pixels);
    return at.FrameBottom + canvas.TextHeight() <= canvas.Height() && layOut(pixels).size() >= 2;
  };
  int pixels = base;
  for (int low = base + 1, high = scaled; low <= high;) {
    const int middle = low + (high - low + 1) / 2;
    if (fits(middle)) {
      pixels = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  const std::vector<TAxisLabel> labels = layOut(pixels);
  const double scale = scaled / static_cast<double>(base);
  const int tickBottom =
      std::min(at.Plot.Bottom + 1 + static_cast<int>(std::lround(TickLength * scale)), at.FrameBottom);
  const QFont font = canvas.Font;
  for (const TAxisLabel& label : labels) {
    // The centre's tick runs through the margin under the bars.
    canvas.MoveTo(label.Column, at.Plot.Bottom + 1);
    canvas.LineTo(label.Column, label.Bold ? at.FrameBottom : tickBottom);
    canvas.Font.setBold(label.Bold);
    canvas.TextOut(label.TextLeft, at.FrameBottom, label.Text);
    canvas.Font = font;
  }
}
