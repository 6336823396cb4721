#include "histogram/THistogramDef.h"

#include <algorithm>

#include "platform/FloatMath.h"
#include "platform/TCanvas.h"
#include "platform/TextConv.h"

// The drawing half of THistogram: built only with Qt, where TCanvas exists.

namespace {

constexpr int BarTopGap = 5;  // pixels between the fullest bar and the plot's top

// Puts the canvas's brush back however the drawing ends.
class TBrushKeeper {
 public:
  explicit TBrushKeeper(TCanvas& canvas) : canvas_(canvas), saved_(canvas.Brush) {}
  ~TBrushKeeper() { canvas_.Brush = saved_; }
  TBrushKeeper(const TBrushKeeper&) = delete;
  TBrushKeeper& operator=(const TBrushKeeper&) = delete;

 private:
  TCanvas& canvas_;
  TBrush saved_;
};

}  // namespace

void THistogram::Draw() {
  if (AppClosing) return;
  TCanvas& canvas = *Canvas;
  TBrushKeeper brushKeeper(canvas);
  const int n = NumBins;

  canvas.FillRect({FrameLeft, FrameTop, FrameRight + 1, FrameBottom});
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
  const std::string lower = FormatFloat2(Bins[1].LowerEdge);
  canvas.TextOut(Bins[1].X, FrameBottom, lower);
  const std::string upper = FormatFloat2(Bins[n + 1].LowerEdge);
  canvas.TextOut(Bins[n + 1].X - canvas.TextWidth(upper), FrameBottom, upper);
  const std::string share =
      total == 0 ? FormatFloat2(0.0) : FormatFloat2(static_cast<double>(FDiv(maxCount, total)));
  const int labelLeft = FrameLeft - canvas.TextWidth(share) - 2;
  canvas.TextOut(labelLeft, FrameTop, share);
  canvas.TextOut(labelLeft, PlotRect.Bottom - canvas.TextHeight("0") / 2, "0.00");

  canvas.Refresh();
}
