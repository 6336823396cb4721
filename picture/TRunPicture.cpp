/*
 * Paints a run's histograms and lays curves, statistics text and caption over them. DrawAll works
 * out the count scales once and hands them to the bars and to DrawOver, so that lines and bars
 * share one height per count; Draw repeats only the overlay and works the scales out again from
 * its options. The text first finds its place: PlaceStatistics weighs two pairs of bands, and
 * FitStatistics reports the same choice DrawStatistics draws. Code that measures or draws text
 * changes the shared canvas's font or brush, so it works under a TCanvasStateSaver.
 */
#include "picture/TRunPicture.h"

#include <QImage>

#include <algorithm>
#include <vector>

#include "histogram/THistogram.h"
#include "picture/Palette.h"
#include "picture/RunCaption.h"
#include "picture/RunLegend.h"
#include "picture/TCanvas.h"
#include "picture/THistogramPainter.h"
#include "picture/TRunCurves.h"
#include "picture/TRunDescription.h"
#include "picture/TStatisticsLayout.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

namespace {

constexpr int StatsMargin = TStatisticsLayout::Margin;
constexpr int ColumnGap = TStatisticsLayout::ColumnGap;

int ZoomedPixels(double scale) { return TStatisticsLayout::ZoomedPixels(scale); }

// The notes depend on the curves turned on, so measuring and drawing must be given the same
// options or they would lay out different lines.
std::vector<TStatLine> StatLines(const TRun& run, const TPictureOptions& options) {
  const TStatisticsNotes notes = TStatisticsText::NotesOf(run, options.TheoryCurve, options.PopulationCurve);
  return TStatisticsText(run.Stats(), notes).Lines();
}

}  // namespace

TRunPicture::TRunPicture(const TRun& run, TCanvas& canvas)
    : TRunPicture(run, canvas, TRunGeometry(run, canvas.Width(), canvas.Height())) {}

// The geometry is copied, so the picture keeps this layout even if the canvas changes size later.
TRunPicture::TRunPicture(const TRun& run, TCanvas& canvas, const TRunGeometry& geometry)
    : run_(run), canvas_(canvas), geometry_(geometry) {}

TCountScales TRunPicture::Scales(const TPictureOptions& options) const {
  if (!run_.Ready() || run_.CurrentIter() < 1) return {};
  return TRunCurves::Scales(run_, geometry_, options.TheoryCurve, options.PopulationCurve, options.CurveLater);
}

// Something can be pending only when the theory curve is on and its values were put off. Zero
// scales do here, since nothing is drawn: Pending is only asked what the curve needs.
std::optional<TCurveWork> TRunPicture::PendingCurve(const TPictureOptions& options) const {
  if (!options.TheoryCurve || !options.CurveLater || !run_.Ready() || run_.CurrentIter() < 1) return std::nullopt;
  return TRunCurves(run_, geometry_, canvas_, {}, true).Pending();
}

void TRunPicture::DrawAll(const TPictureOptions& options) const {
  const TCountScales scales = Scales(options);
  THistogramPainter(run_.IndHist, geometry_.IndHist, canvas_, ColorYellow, options.Scale, scales.Ind).Draw();
  THistogramPainter(run_.CumHist, geometry_.CumHist, canvas_, ColorGreen, options.Scale, scales.Cum).Draw();
  THistogramPainter(run_.StatHist, geometry_.StatHist, canvas_, ColorBlue, options.Scale, scales.Stat).Draw();
  // The outline belongs to the comparison, not to the options, so it is drawn even with every
  // option off. Coming before DrawOver, it lies under the curves.
  if (run_.Ready() && run_.CurrentIter() >= 1 && run_.Shape().Compare > 0) {
    TRunCurves(run_, geometry_, canvas_, scales).DrawCompareOutline(options.Scale > 0.0 ? options.Scale : 1.0);
    // DrawOver may return before its own refresh, which would leave the outline unshown.
    canvas_.Refresh();
  }
  DrawOver(options, scales);
}

void TRunPicture::Draw(const TPictureOptions& options) const { DrawOver(options, Scales(options)); }

// Curves come first and the text after them, because the text clears its bands to white before it
// is written.
void TRunPicture::DrawOver(const TPictureOptions& options, const TCountScales& scales) const {
  if (!run_.Ready() || run_.CurrentIter() < 1) return;
  if (!(options.Statistics || options.TheoryCurve || options.PopulationCurve || options.Caption)) return;
  const double scale = options.Scale > 0.0 ? options.Scale : 1.0;
  const TRunCurves curves(run_, geometry_, canvas_, scales, options.CurveLater);
  if (options.PopulationCurve) {
    curves.DrawPopulationCurve(run_.IndHist, geometry_.IndHist, scale);
    curves.DrawPopulationCurve(run_.CumHist, geometry_.CumHist, scale);
  }
  if (options.TheoryCurve) {
    if (TheoryCurveIsBell(run_))
      curves.DrawNormalCurve(scale);
    else
      curves.DrawTheoryCurve(scale);
  }
  if (options.Statistics) DrawStatistics(options, scale);
  if (options.Caption) DrawCaption(scale, options.ShownWidth);
  canvas_.Refresh();
}

TRect TRunPicture::StatisticsBand(int shownWidth) const {
  const THistogramGeometry& hist = geometry_.StatHist;
  const int width = canvas_.Width();
  return {hist.FrameLeft, 0, shownWidth > 0 ? std::min(width, shownWidth) : width, hist.FrameTop};
}

// The top depends on the height of the zoomed font, so the font is set before measuring and the
// saver puts the old one back. Both minimums are limits: the top stays within the canvas, and the
// left edge never starts right of the statistic's frame.
TRect TRunPicture::CaptionBand(double scale, int shownWidth) const {
  const TCanvasStateSaver saver(canvas_);
  // The range labels are at most the zoomed font's height (THistogramPainter).
  canvas_.Font.setPixelSize(ZoomedPixels(scale));
  const int top = std::min(geometry_.StatHist.FrameBottom + canvas_.TextHeight(), canvas_.Height());
  const int left = std::min(geometry_.CumHist.FrameRight + ColumnGap, geometry_.StatHist.FrameLeft);
  return {left, top, StatisticsBand(shownWidth).Right, canvas_.Height()};
}

std::string TRunPicture::StatisticsText() const {
  return TStatisticsText(run_.Stats(), TStatisticsText::NotesOf(run_)).Line();
}

std::string TRunPicture::Description() const { return TRunDescription(run_).Text(); }

std::string TRunPicture::StatisticsLine(const TRunStats& stats, const TStatisticsNotes& notes) {
  return TStatisticsText(stats, notes).Line();
}

TRect TRunPicture::OverflowBand(double scale, int shownWidth) const {
  const TRect below = CaptionBand(scale, shownWidth);
  return {StatisticsBand(shownWidth).Left, below.Top, below.Right, below.Bottom};
}

// Tries the bands over the histogram's width first and the wider ones only when zoomed text had to
// shrink. An empty Overflow rectangle keeps the statistics out of the caption's place. Choose
// works on the canvas itself, so callers hold a state saver around this call.
TRunPicture::TStatisticsPlace TRunPicture::PlaceStatistics(double scale, int shownWidth, bool caption,
                                                           const TPictureOptions& curves) const {
  const std::vector<TStatLine> lines = StatLines(run_, curves);
  TStatisticsPlace place;
  place.Band = StatisticsBand(shownWidth);
  // Under the histogram, where the caption does not take it, the lines the
  // band above cannot hold.
  place.Overflow = caption ? TRect{} : OverflowBand(scale, shownWidth);
  place.Layout = TStatisticsLayout::Choose(canvas_, lines, scale, place.Band, place.Overflow);
  // At 100 %, or when the text already has its full zoomed size, the wider bands are not tried.
  if (ZoomedPixels(scale) == TCanvas::FontPixels || place.Layout.Pixels == ZoomedPixels(scale)) return place;
  // Zoomed text that the bands over the histogram's width cannot hold at
  // its size may also take the empty corner right of the individual
  // histogram, and under the histogram the caption's width.
  TStatisticsPlace wide;
  wide.Band = place.Band;
  wide.Band.Left = std::min(place.Band.Left, geometry_.IndHist.FrameRight + ColumnGap);
  wide.Overflow = caption ? TRect{} : CaptionBand(scale, shownWidth);
  wide.Layout = TStatisticsLayout::Choose(canvas_, lines, scale, wide.Band, wide.Overflow);
  const auto shown = [](const TStatisticsPlace& p) { return p.Layout.ShownLines(p.Band, p.Overflow); };
  const bool larger = wide.Layout.Pixels > place.Layout.Pixels && wide.Layout.Form <= place.Layout.Form;
  // More lines shown beat a larger font: 6 lines at 14 pixels win over 4 at 20. With equal lines
  // the wide placing must have larger text without falling back to a later Form; otherwise the
  // narrow one stays, which keeps the text over its histogram.
  if (shown(wide) > shown(place) || (shown(wide) == shown(place) && larger)) return wide;
  return place;
}

// Wrapped text still holds theory's values, so Theory is false for the NoTheory form alone. Under
// is filled in even when no line continues there; Overflow tells whether it is used.
TStatisticsFit TRunPicture::FitStatistics(double scale, int shownWidth, bool caption,
                                          const TPictureOptions& curves) const {
  const TCanvasStateSaver saver(canvas_);
  const TStatisticsPlace place = PlaceStatistics(scale, shownWidth, caption, curves);
  const TStatisticsLayout& layout = place.Layout;
  return {layout.Pixels, layout.Form == TStatisticsLayout::TForm::Wrapped,
          layout.Form != TStatisticsLayout::TForm::NoTheory, layout.ShownLines(place.Band, place.Overflow),
          layout.SplitAt >= 0, place.Band, place.Overflow};
}

void TRunPicture::DrawStatistics(const TPictureOptions& options, double scale) const {
  TCanvas& canvas = canvas_;
  const int shownWidth = options.ShownWidth;
  const TCanvasStateSaver saver(canvas);
  const TStatisticsPlace place = PlaceStatistics(scale, shownWidth, options.Caption, options);
  const TStatisticsLayout& layout = place.Layout;
  const TRect& band = place.Band;
  canvas.Brush = TBrush{ColorWhite, TBrushStyle::Solid};
  // The usual band is cleared as well as the chosen one, which may reach further left. The
  // overflow band is cleared only when lines continue in it, as it may otherwise be an empty
  // rectangle.
  canvas.FillRect(StatisticsBand(shownWidth));
  canvas.FillRect(band);
  if (layout.SplitAt >= 0) canvas.FillRect(place.Overflow);
  const int shown = layout.ShownLines(band, place.Overflow);
  const int left = band.Left + StatsMargin;
  // The overflow band's own left edge: the same as the band's, or the
  // caption's in the wide placing.
  const int overflowLeft = place.Overflow.Left + StatsMargin;
  // Pieces are placed by their line: those from SplitAt on start at the overflow band's left edge,
  // the earlier ones at the upper band's. Lines from `shown` on are left out whole.
  for (const TStatisticsLayout::TPiece& piece : layout.Pieces)
    if (piece.Line < shown)
      canvas.TextOut((layout.SplitAt >= 0 && piece.Line >= layout.SplitAt ? overflowLeft : left) + piece.X,
                     layout.LineTop(piece.Line, band, place.Overflow), piece.Text);
}

void TRunPicture::DrawCaption(double scale, int shownWidth) const {
  // The largest font from the zoomed one down to 100 % that holds the whole
  // caption; at 100 % the lines that do not fit are left out at the bottom.
  TCanvas& canvas = canvas_;
  const TRect band = CaptionBand(scale, shownWidth);
  const TCanvasStateSaver saver(canvas);
  canvas.Brush = TBrush{ColorWhite, TBrushStyle::Solid};
  canvas.FillRect(band);
  const std::string caption = RunCaption(run_);
  const int width = band.Right - band.Left - 2 * StatsMargin;
  const int height = band.Bottom - band.Top - 2 * StatsMargin;
  std::vector<std::string> lines;
  // The wrapping changes with the font, so the lines are made anew at each size. When no size
  // fits, the loop ends with the font and lines of the 100 % size, which the code below goes on to
  // use.
  for (int pixels = ZoomedPixels(scale); pixels >= TCanvas::FontPixels; --pixels) {
    canvas.Font.setPixelSize(pixels);
    lines = canvas.WrapText(caption, width);
    if (static_cast<int>(lines.size()) * canvas.TextHeight() <= height) break;
  }
  // Close to the image's bottom, or from the band's top when it is too low.
  const int h = canvas.TextHeight();
  // With a band from 500 to 600, a margin of 4 and a line height of 12, five lines start at
  // max(504, 536) = 536. Ten lines would start at 476, so they start at 504 instead, and the loop
  // stops after the eighth, which ends exactly at 600.
  const int top = std::max(band.Top + StatsMargin, band.Bottom - StatsMargin - static_cast<int>(lines.size()) * h);
  for (size_t i = 0; i < lines.size() && top + int(i + 1) * h <= band.Bottom; ++i)
    canvas.TextOut(band.Left + StatsMargin, top + static_cast<int>(i) * h, lines[i]);
}
