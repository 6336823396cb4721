#include "picture/TRunPicture.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <limits>

#include "histogram/THistogramDef.h"
#include "picture/Palette.h"
#include "picture/RunCaption.h"
#include "picture/RunLegend.h"
#include "picture/TCanvas.h"
#include "picture/THistogramPainter.h"
#include "platform/TextConv.h"
#include "prob/TProbDistCdf.h"
#include "prob/TStatisticTheory.h"
#include "sim/TRun.h"
#include "sim/TStatistic.h"

namespace {

constexpr double CurveWidth = 2.0;    // pixels, before scaling
constexpr int StatsMargin = 3;        // pixels around the statistics text
constexpr int ColumnGap = 10;         // pixels between the statistics columns at the 100 % font
constexpr double MaxLineSpread = 1.35;  // line step at most this times the text height
constexpr int TickLength = 4;         // pixels below the axis; mu's tick is longer
constexpr int MuTickLength = 8;
constexpr double Unshown = 1e300;     // a moment this large stands for infinity
constexpr int SkewnessDecimals = 2;
constexpr int NumberDigits = 4;     // significant digits of a number shown without fixed decimals
constexpr int CellPixels = 4;         // columns per step of a smooth theory curve
// Dashes and gaps of an approximate curve, in line widths; round caps lengthen
// each dash by one width.
constexpr double DashLength = 4.0, DashGap = 4.0;
const char* const Dash = "\u2013";

// The text size at zoom `scale`: the 100 % size times the zoom, never less.
int ZoomedPixels(double scale) {
  return std::max(TCanvas::FontPixels, static_cast<int>(std::lround(TCanvas::FontPixels * scale)));
}

// value with `decimals` fixed decimals, or with 4 significant digits when
// decimals < 0 or the value is too large for fixed notation.
std::string Number(double value, int decimals) {
  if (!(std::fabs(value) < Unshown)) return Dash;
  if (decimals >= 0 && std::fabs(value) < 1e15) return FormatFixed(value, decimals);
  return FormatGeneral(value, NumberDigits);
}

// Between two numbers on one line: a semicolon where the decimal separator
// is a comma, so that "1,5; 0,2" reads as two numbers.
std::string PairSeparator() { return DecimalSeparator() == ',' ? "; " : ", "; }

std::string Percent(double share) {
  return std::isfinite(share) ? Number(100.0 * share, 1) + " %" : Dash;
}

// Decimals that show the standard error to three significant digits; the
// mean and the spread of the means are given to the same place, so that each
// pair can be compared digit by digit.
int DecimalsFor(double standardError) {
  if (!(standardError > 0.0 && standardError < Unshown)) return -1;
  return std::clamp(2 - static_cast<int>(std::floor(std::log10(standardError))), 0, 12);
}

// What theory says of a kind without a mean, or with an infinite sigma.
const char* const NoMeanText = "\u03bc: does not exist \u2014 the sample mean does not settle";
const char* const InfiniteSigmaText = "\u03c3: infinite";

// Where a line of the statistics goes: the head (iteration; seed as theory)
// spans the label and value columns, a Span line (label only) all of them.
enum class TLineKind { Head, Row, Span };

// One line of the statistics: label, the sample statistics' value, theory's value.
struct TStatLine {
  std::string Label, Observed, Theory;
  TLineKind Kind = TLineKind::Row;
};

// Decimals for values spread as `summary` says: theory's sd, else the observed one.
int DecimalsFor(const TStatisticSummary& summary) {
  return DecimalsFor(std::isfinite(summary.TheorySd) && summary.TheorySd > 0.0 ? summary.TheorySd : summary.Sd);
}

std::string TheoryValue(double value, int decimals) { return "theory " + Number(value, decimals); }

// The mean's lines as they have always been, and for a run away from the start
// shape the first Compare values' mean and SD and the skewness against
// gamma / sqrt(m) among them; the other statistics their mean, SD and skewness
// against theory's, then the first Compare values'. Last the values outside
// the ranges.
std::vector<TStatLine> StatLines(const TRunStats& s, const TStatisticsNotes& notes) {
  const std::string plural = StatisticPlurals[StatisticIndex(s.Statistic)];
  std::string outside =
      "Outside the range: " + IntToStr(s.ValuesOutside) + " values, " + IntToStr(s.MeansOutside) + " " + plural;
  if (s.Summary.NonFinite > 0) outside += " (" + IntToStr(s.Summary.NonFinite) + " not finite)";
  std::vector<TStatLine> lines = {{"Iteration " + IntToStr(s.Iteration) + " of " + IntToStr(s.Iterations), "",
                                   "Seed " + IntToStr(s.Seed), TLineKind::Head}};
  // The first Compare values' mean and SD; beside the mean's symbols theory's
  // column needs no word, and the shorter line keeps the table unwrapped.
  const auto addCompare = [&](bool saysTheory) {
    if (s.Compare <= 0) return;
    const TStatisticSummary& c = s.CompareSummary;
    const int decimals = DecimalsFor(c);
    const std::string pair = PairSeparator();
    std::string theory = Number(c.TheoryMean, decimals) + pair + Number(c.TheorySd, decimals);
    if (saysTheory) theory = "theory " + theory;
    lines.push_back({CompareTitle(s.Compare), Number(c.Mean, decimals) + pair + Number(c.Sd, decimals), theory});
  };
  if (StatisticRow(s.Statistic).AgainstStandardError) {
    const bool seKnown = s.StandardError < Unshown && std::isfinite(s.StandardError);
    const int decimals = DecimalsFor(s.StandardError);
    lines.push_back({"Mean of sample means", Number(s.MeanOfMeans, decimals),
                     s.HasMean ? "\u03bc = " + Number(s.Mu, decimals) : NoMeanText});
    lines.push_back({"SD of sample means", Number(s.SdOfMeans, decimals),
                     s.SigmaFinite ? "\u03c3/\u221am = " + Number(s.StandardError, decimals) : InfiniteSigmaText});
    // Away from the start shape the comparison and the skewness come before
    // the shares, so that a small band drops the shares first.
    if (notes.Skewness) {
      addCompare(false);
      lines.push_back({"Skewness", Number(s.Summary.Skewness, SkewnessDecimals),
                       "\u03b3/\u221am = " + Number(s.Summary.TheorySkewness, SkewnessDecimals)});
    }
    // Without a finite sigma there is no normal shape to compare shares with.
    if (s.SigmaFinite) {
      lines.push_back({"Within \u00b11 SE", seKnown ? Percent(s.Within1) : Dash, "normal " + Number(68.3, 1) + " %"});
      lines.push_back({"Within \u00b12 SE", seKnown ? Percent(s.Within2) : Dash, "normal " + Number(95.4, 1) + " %"});
    }
    lines.push_back({outside, "", "", TLineKind::Span});
    return lines;
  }
  const int decimals = DecimalsFor(s.Summary);
  lines.push_back({StatisticMeanLabels[StatisticIndex(s.Statistic)], Number(s.Summary.Mean, decimals),
                   TheoryValue(s.Summary.TheoryMean, decimals)});
  lines.push_back({"SD of sample " + plural, Number(s.Summary.Sd, decimals),
                   TheoryValue(s.Summary.TheorySd, decimals)});
  // An approximate law's own skewness (a normal's 0) is not the statistic's;
  // the sum's and z's, gamma / sqrt(m), are exact whatever the law.
  const bool skewKnown = notes.Exact || StatisticRow(s.Statistic).SkewnessKnown;
  lines.push_back({"Skewness", Number(s.Summary.Skewness, SkewnessDecimals),
                   TheoryValue(skewKnown ? s.Summary.TheorySkewness : std::numeric_limits<double>::quiet_NaN(), SkewnessDecimals)});
  addCompare(true);
  // Said once, not after every value, so that theory's column stays narrow.
  if (!notes.Exact || !notes.CompareExact) lines.push_back({ApproximateText, "", "", TLineKind::Span});
  lines.push_back({outside, "", "", TLineKind::Span});
  return lines;
}

// True unless theory's law of the statistic is only an approximation.
bool LawExact(const TStatisticTheory& theory) { return theory.Exact() || !theory.Known(); }

TStatisticsNotes NotesOf(const TRun& run) {
  TStatisticsNotes notes;
  notes.Skewness = !(run.Shape() == TRunShape{});
  notes.Exact = LawExact(run.Theory());
  if (const TStatisticTheory* compare = run.CompareTheory()) notes.CompareExact = LawExact(*compare);
  return notes;
}

// True when theory puts the statistic on separate values, so that its curve
// is a step per bin: the order statistics of a population of separate values,
// or a statistic that cannot vary.
bool SteppedTheory(const TRun& run) {
  const TStatistic s = run.Shape().Statistic;
  const bool order = StatisticRow(s).OrderStatistic();
  const TDistType kind = run.Dist().DistType;
  return (order && (IsDiscreteKind(kind) || kind == dtData)) || run.Theory().Sd() == 0.0;
}

// The forms of the statistics, from the widest to the narrowest.
enum class TStatsForm {
  Table,     // label, the means' value, theory's value side by side
  Wrapped,   // theory's value on a line of its own, under the means' value
  NoTheory,  // label and the means' value only
};

// One piece of text of the statistics: its line and its offset from the left.
struct TStatsPiece {
  int Line = 0;
  int X = 0;
  std::string Text;
};

struct TStatsLayout {
  TStatsForm Form = TStatsForm::Table;
  int Pixels = 0;      // font size
  int Width = 0;       // of the widest line
  int LineCount = 0;
  int LineHeight = 0;
  std::vector<TStatsPiece> Pieces;
};

// Lays `rows` out in `form` at a font of `pixels`, set on the canvas. In the
// narrower forms a line spanning the columns is broken to `bandWidth`.
TStatsLayout LayOutStatistics(TCanvas& canvas, const std::vector<TStatLine>& rows, TStatsForm form, int pixels,
                              int bandWidth) {
  canvas.Font.setPixelSize(pixels);
  const auto width = [&](const std::string& text) { return canvas.TextWidth(text); };
  // The gap grows with the font only: at the 100 % font the table is as at 100 %.
  const int gap = static_cast<int>(std::lround(double(ColumnGap) * pixels / TCanvas::FontPixels));
  int labelWidth = 0, observedWidth = 0, theoryWidth = 0;
  for (const TStatLine& row : rows) {
    if (row.Kind == TLineKind::Row) {
      labelWidth = std::max(labelWidth, width(row.Label));
      observedWidth = std::max(observedWidth, width(row.Observed));
    }
    if (row.Kind != TLineKind::Span) theoryWidth = std::max(theoryWidth, width(row.Theory));
  }

  TStatsLayout layout;
  layout.Form = form;
  layout.Pixels = pixels;
  layout.LineHeight = canvas.TextHeight();
  int line = 0;
  const auto put = [&](int x, const std::string& text) {
    if (text.empty()) return;
    layout.Pieces.push_back({line, x, text});
    layout.Width = std::max(layout.Width, x + width(text));
  };
  const auto span = [&](const std::string& text) {
    for (const std::string& part : form == TStatsForm::Table ? std::vector{text} : canvas.WrapText(text, bandWidth)) {
      put(0, part);
      ++line;
    }
  };
  // The right edge of the means' values; in the wrapped form theory's values
  // end there too, so that each pair reads digit under digit.
  int valuesRight = labelWidth + gap + observedWidth;
  if (form == TStatsForm::Table) {
    for (const TStatLine& row : rows)
      if (row.Kind == TLineKind::Head) valuesRight = std::max(valuesRight, width(row.Label));
    for (const TStatLine& row : rows) {
      if (row.Kind == TLineKind::Span) {
        span(row.Label);
        continue;
      }
      put(0, row.Label);
      put(valuesRight - width(row.Observed), row.Observed);
      put(valuesRight + gap, row.Theory);
      ++line;
    }
  } else {
    if (form == TStatsForm::Wrapped) valuesRight = std::max(valuesRight, theoryWidth);
    for (const TStatLine& row : rows) {
      if (row.Kind == TLineKind::Span) {
        span(row.Label);
        continue;
      }
      if (row.Kind == TLineKind::Head) {
        span(row.Label);
      } else {
        put(0, row.Label);
        put(valuesRight - width(row.Observed), row.Observed);
        ++line;
      }
      if (form == TStatsForm::Wrapped) {
        put(valuesRight - width(row.Theory), row.Theory);
        ++line;
      }
    }
  }
  layout.LineCount = line;
  return layout;
}

// The statistics' layout in `band` at zoom `scale`. How it works: the table
// is set at the zoomed font, or the largest that fits the band down to the
// 100 % font. With no table fitting at that size either, the rows wrap, then
// theory's column goes, before any text would get smaller than at 100 %.
// When no form fits whole, the first that fits the width is taken and the
// lines below the band are left out.
TStatsLayout ChooseStatsLayout(TCanvas& canvas, const std::vector<TStatLine>& rows, double scale, const TRect& band) {
  const int bandWidth = band.Right - band.Left - 2 * StatsMargin;
  const int bandHeight = band.Bottom - band.Top - 2 * StatsMargin;
  const auto fitsWidth = [&](const TStatsLayout& layout) { return layout.Width <= bandWidth; };
  const auto fits = [&](const TStatsLayout& layout) {
    return fitsWidth(layout) && layout.LineCount * layout.LineHeight <= bandHeight;
  };
  const int base = TCanvas::FontPixels;
  for (int pixels = ZoomedPixels(scale); pixels > base; --pixels) {
    TStatsLayout layout = LayOutStatistics(canvas, rows, TStatsForm::Table, pixels, bandWidth);
    if (fits(layout)) return layout;
  }
  std::vector<TStatsLayout> forms;
  for (TStatsForm form : {TStatsForm::Table, TStatsForm::Wrapped, TStatsForm::NoTheory}) {
    forms.push_back(LayOutStatistics(canvas, rows, form, base, bandWidth));
    if (fits(forms.back())) return forms.back();
  }
  for (const TStatsLayout& layout : forms)
    if (fitsWidth(layout)) return layout;
  return forms.back();
}

// Rows from one line of the statistics to the next: a little spread where the
// band has room.
int LineStep(const TStatsLayout& layout, const TRect& band) {
  const int bandHeight = band.Bottom - band.Top - 2 * StatsMargin;
  const int h = layout.LineHeight;
  return std::max(h, std::min(bandHeight / std::max(1, layout.LineCount), int(h * MaxLineSpread)));
}

// The lines whose text lies wholly in the band.
int ShownLines(const TStatsLayout& layout, const TRect& band) {
  int lines = 0;
  while (lines < layout.LineCount &&
         band.Top + StatsMargin + lines * LineStep(layout, band) + layout.LineHeight <= band.Bottom)
    ++lines;
  return lines;
}

// Whole device pixels wide, so that every stretch of a curve has one width.
QPen CurvePen(const TCanvas& canvas, double scale) {
  QPen pen(QColor(QRgb(0xFF000000u | ColorCrimson)));
  pen.setWidthF(canvas.DeviceWidth(CurveWidth * scale) / canvas.Ratio());
  return pen;
}

// A painter on the canvas's image that draws only inside hist's frame.
void ClipToFrame(QPainter& painter, const THistogram& hist) {
  painter.setClipRect(hist.FrameLeft, hist.FrameTop, hist.FrameRight + 1 - hist.FrameLeft,
                      hist.FrameBottom - hist.FrameTop);
}

int32_t FullestBin(const THistogram& hist) {
  int32_t most = 0;
  for (int i = 1; i <= hist.NumBins; ++i) most = std::max(most, hist.Bins[i].Count);
  return most;
}

int64_t Counted(const THistogram& hist) {
  int64_t total = 0;
  for (int i = 0; i <= hist.NumBins + 1; ++i) total += hist.Bins[i].Count;
  return total;
}

// The row a count would reach at the bars' scale, kept near the frame so that
// painter coordinates stay small.
double CountRow(const THistogram& hist, double count, int32_t fullest) {
  const int drawable = hist.PlotRect.Bottom - hist.PlotRect.Top - THistogramPainter::BarTopGap;
  const double height = std::min(count / fullest * drawable, double(hist.PlotRect.Bottom - hist.FrameTop + 10));
  return hist.PlotRect.Bottom - height;
}

// A step per bin at the row countOf(i) reaches at the bars' scale, from the
// axis and back to it, at whole rows so that it lies on the bars' top edges.
template <typename CountOf>
QPolygonF BinSteps(const THistogram& hist, int32_t fullest, CountOf countOf) {
  const int n = hist.NumBins;
  const double axis = hist.PlotRect.Bottom;
  QPolygonF steps;
  steps << QPointF(hist.Bins[1].X, axis);
  for (int i = 1; i <= n; ++i) {
    const double row = std::round(CountRow(hist, countOf(i), fullest));
    steps << QPointF(hist.Bins[i].X, row) << QPointF(hist.Bins[i + 1].X, row);
  }
  steps << QPointF(hist.Bins[n + 1].X, axis);
  return steps;
}

// Square corners for BinSteps.
void SetStepStyle(QPen& pen) {
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::SquareCap);
}

}  // namespace

TRunPicture::TRunPicture(const TRun& run, TCanvas& canvas) : run_(run), canvas_(canvas) {}

void TRunPicture::DrawAll(const TPictureOptions& options) const {
  THistogramPainter(run_.IndHist, canvas_, ColorYellow, options.Scale).Draw();
  THistogramPainter(run_.CumHist, canvas_, ColorGreen, options.Scale).Draw();
  THistogramPainter(run_.MeanHist, canvas_, ColorBlue, options.Scale).Draw();
  if (run_.Ready() && run_.CurrentIter() >= 1 && run_.Shape().Compare > 0) {
    DrawCompareOutline(options.Scale > 0.0 ? options.Scale : 1.0);
    canvas_.Refresh();
  }
  Draw(options);
}

void TRunPicture::Draw(const TPictureOptions& options) const {
  if (!run_.Ready() || run_.CurrentIter() < 1) return;
  if (!(options.Statistics || options.NormalCurve || options.PopulationCurve || options.Caption)) return;
  const double scale = options.Scale > 0.0 ? options.Scale : 1.0;
  if (options.PopulationCurve) {
    DrawPopulationCurve(run_.IndHist, scale);
    DrawPopulationCurve(run_.CumHist, scale);
  }
  if (options.NormalCurve) {
    if (StatisticRow(run_.Shape().Statistic).AgainstStandardError)
      DrawNormalCurve(scale);
    else
      DrawTheoryCurve(scale);
  }
  if (options.Statistics) DrawStatistics(scale, options.ShownWidth);
  if (options.Caption) DrawCaption(scale, options.ShownWidth);
  canvas_.Refresh();
}

TRect TRunPicture::StatisticsBand(int shownWidth) const {
  const THistogram& hist = run_.MeanHist;
  const int width = canvas_.Width();
  return {hist.FrameLeft, 0, shownWidth > 0 ? std::min(width, shownWidth) : width, hist.FrameTop};
}

TRect TRunPicture::CaptionBand(double scale, int shownWidth) const {
  const TCanvasStateSaver saver(canvas_);
  // The range labels are at most the zoomed font's height (THistogramPainter).
  canvas_.Font.setPixelSize(ZoomedPixels(scale));
  const int top = std::min(run_.MeanHist.FrameBottom + canvas_.TextHeight(), canvas_.Height());
  const int left = std::min(run_.CumHist.FrameRight + ColumnGap, run_.MeanHist.FrameLeft);
  return {left, top, StatisticsBand(shownWidth).Right, canvas_.Height()};
}

std::string TRunPicture::StatisticsText() const { return StatisticsLine(run_.Stats(), NotesOf(run_)); }

std::string TRunPicture::Description() const {
  const TRunStats stats = run_.Stats();
  std::string text = "Iteration " + IntToStr(stats.Iteration) + " of " + IntToStr(stats.Iterations) + ".";
  const std::string title = StatisticLegendTitles[StatisticIndex(stats.Statistic)];
  const std::string plural = StatisticPlurals[StatisticIndex(stats.Statistic)];
  struct TPart {
    std::string name;
    std::string things;
    const THistogram& hist;
  };
  std::vector<TPart> parts = {{"Individual histogram", "values", run_.IndHist},
                              {"Cumulative histogram", "values", run_.CumHist},
                              {title.substr(0, title.rfind(' ')) + " histogram", plural, run_.MeanHist}};
  if (stats.Compare > 0)
    parts.push_back(
        {"Histogram of the first " + IntToStr(stats.Compare) + " values' " + plural, plural, run_.CompareHist});
  for (const TPart& part : parts) {
    const THistogram& hist = part.hist;
    text += std::string(" ") + part.name + " from " + Number(hist.MinValue, -1) + " to " +
            Number(hist.MaxValue, -1) + ": ";
    int fullest = 0;
    int32_t most = 0;
    for (int i = 1; i <= hist.NumBins; ++i)
      if (hist.Bins[i].Count > most) {
        most = hist.Bins[i].Count;
        fullest = i;
      }
    if (fullest == 0) {
      text += std::string("no ") + part.things + " in range.";
      continue;
    }
    text += "fullest bin " + Number(hist.Bins[fullest].LowerEdge, -1) + " to " +
            Number(hist.Bins[fullest + 1].LowerEdge, -1) + " with " + IntToStr(hist.Bins[fullest].Count) + " of " +
            IntToStr(Counted(hist)) + " " + part.things + ".";
  }
  // The statistics line opens with the iteration, said already.
  const std::string statistics = StatisticsText();
  const size_t rest = statistics.find("; ");
  text += " Statistics: " + (rest == std::string::npos ? statistics : statistics.substr(rest + 2)) + ".";
  return text;
}

std::string TRunPicture::StatisticsLine(const TRunStats& stats, const TStatisticsNotes& notes) {
  const std::vector<TStatLine> lines = StatLines(stats, notes);
  // Labels continue the sentence; abbreviations such as "SD" stay as they are.
  const auto lowered = [](std::string text) {
    if (text.size() > 1 && !std::isupper(static_cast<unsigned char>(text[1])))
      text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
  };
  std::string text = lines[0].Label;
  for (size_t i = 1; i < lines.size(); ++i) {
    text += "; " + lowered(lines[i].Label);
    if (lines[i].Kind == TLineKind::Row) text += " " + lines[i].Observed + " (" + lines[i].Theory + ")";
  }
  return text + "; " + lowered(lines[0].Theory);
}

TStatisticsFit TRunPicture::FitStatistics(double scale, int shownWidth) const {
  const TRect band = StatisticsBand(shownWidth);
  const TCanvasStateSaver saver(canvas_);
  const TStatsLayout layout = ChooseStatsLayout(canvas_, StatLines(run_.Stats(), NotesOf(run_)), scale, band);
  return {layout.Pixels, layout.Form == TStatsForm::Wrapped, layout.Form != TStatsForm::NoTheory,
          ShownLines(layout, band)};
}

void TRunPicture::DrawStatistics(double scale, int shownWidth) const {
  TCanvas& canvas = canvas_;
  const TRect band = StatisticsBand(shownWidth);
  const TCanvasStateSaver saver(canvas);
  canvas.Brush = TBrush{ColorWhite, TBrushStyle::Solid};
  canvas.FillRect(band);
  const TStatsLayout layout = ChooseStatsLayout(canvas, StatLines(run_.Stats(), NotesOf(run_)), scale, band);
  const int step = LineStep(layout, band);
  const int shown = ShownLines(layout, band);
  const int left = band.Left + StatsMargin, top = band.Top + StatsMargin;
  for (const TStatsPiece& piece : layout.Pieces)
    if (piece.Line < shown) canvas.TextOut(left + piece.X, top + piece.Line * step, piece.Text);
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
  for (int pixels = ZoomedPixels(scale); pixels >= TCanvas::FontPixels; --pixels) {
    canvas.Font.setPixelSize(pixels);
    lines = canvas.WrapText(caption, width);
    if (static_cast<int>(lines.size()) * canvas.TextHeight() <= height) break;
  }
  // Close to the image's bottom, or from the band's top when it is too low.
  const int h = canvas.TextHeight();
  const int top = std::max(band.Top + StatsMargin, band.Bottom - StatsMargin - static_cast<int>(lines.size()) * h);
  for (size_t i = 0; i < lines.size() && top + int(i + 1) * h <= band.Bottom; ++i)
    canvas.TextOut(band.Left + StatsMargin, top + static_cast<int>(i) * h, lines[i]);
}

void TRunPicture::DrawCompareOutline(double scale) const {
  // The compared statistics share the bars' bins, places and scale.
  const THistogram& hist = run_.MeanHist;
  const THistogram& compare = run_.CompareHist;
  const int32_t fullest = FullestBin(hist);
  if (compare.NumBins != hist.NumBins || fullest == 0) return;
  const QPolygonF outline = BinSteps(hist, fullest, [&](int i) { return double(compare.Bins[i].Count); });

  QPainter painter(canvas_.Image());
  ClipToFrame(painter, hist);
  QPen pen = CurvePen(canvas_, scale);
  pen.setColor(QColor(QRgb(0xFF000000u | ColorOrange)));
  SetStepStyle(pen);
  painter.setPen(pen);
  painter.drawPolyline(outline);
}

void TRunPicture::DrawNormalCurve(double scale) const {
  const THistogram& hist = run_.MeanHist;
  const TRunStats stats = run_.Stats();
  const double mu = stats.Mu, se = stats.StandardError;
  const double lo = hist.MinValue, hi = hist.MaxValue;
  if (!(se > 0.0 && se < Unshown && std::fabs(mu) < Unshown && lo < hi)) return;
  const int n = hist.NumBins;
  const int left = hist.Bins[1].X, right = hist.Bins[n + 1].X;
  if (right <= left) return;
  const auto column = [&](double x) { return left + (x - lo) / (hi - lo) * (right - left); };

  QPainter painter(canvas_.Image());
  ClipToFrame(painter, hist);
  QPen pen = CurvePen(canvas_, scale);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);

  // Ticks under the axis at mu, mu +- 1 and mu +- 2 standard errors.
  for (int j = -2; j <= 2; ++j) {
    const double x = mu + j * se;
    if (!(x >= lo && x <= hi)) continue;
    const double px = std::round(column(x)) + 0.5;
    const double length = (j == 0 ? MuTickLength : TickLength) * scale;
    const double top = hist.PlotRect.Bottom + 1;
    painter.drawLine(QPointF(px, top), QPointF(px, top + length));
  }

  // The count a bin of this width would hold at each column: k * density * width.
  const int32_t fullest = FullestBin(hist);
  if (fullest == 0) return;
  const double perDensity = static_cast<double>(Counted(hist)) * (hi - lo) / n;
  QPolygonF curve;
  for (int px = left; px <= right; ++px) {
    const double x = lo + (px - left) * (hi - lo) / (right - left);
    const double count = perDensity * TProbDistCdf::NormalDensity(x, mu, se);
    curve << QPointF(px, CountRow(hist, count, fullest));
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  painter.drawPolyline(curve);
}

void TRunPicture::DrawPopulationCurve(const THistogram& hist, double scale) const {
  const int32_t fullest = FullestBin(hist);
  if (fullest == 0) return;
  const TBinProbs probs = TProbDistCdf(run_.Dist()).BinProbabilities(hist.LowerEdges());
  const double total = static_cast<double>(Counted(hist));
  const QPolygonF outline = BinSteps(hist, fullest, [&](int i) { return probs[i] * total; });

  QPainter painter(canvas_.Image());
  ClipToFrame(painter, hist);
  QPen pen = CurvePen(canvas_, scale);
  SetStepStyle(pen);
  painter.setPen(pen);
  painter.drawPolyline(outline);
}

void TRunPicture::DrawTheoryCurve(double scale) const {
  const THistogram& hist = run_.MeanHist;
  const TStatisticTheory& theory = run_.Theory();
  const double lo = hist.MinValue, hi = hist.MaxValue;
  const int n = hist.NumBins;
  const int left = hist.Bins[1].X, right = hist.Bins[n + 1].X;
  const int32_t fullest = FullestBin(hist);
  if (!theory.Known() || !(lo < hi) || right <= left || fullest == 0) return;
  const double shown = run_.CurrentIter();

  QPainter painter(canvas_.Image());
  ClipToFrame(painter, hist);
  QPen pen = CurvePen(canvas_, scale);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  // One tick under the axis at theory's mean.
  if (const double mean = theory.Mean(); mean >= lo && mean <= hi) {
    const double px = std::round(left + (mean - lo) / (hi - lo) * (right - left)) + 0.5;
    const double top = hist.PlotRect.Bottom + 1;
    painter.drawLine(QPointF(px, top), QPointF(px, top + MuTickLength * scale));
  }

  QPolygonF curve;
  if (SteppedTheory(run_)) {
    const TBinProbs probs = theory.BinProbabilities(hist.LowerEdges());
    curve = BinSteps(hist, fullest, [&](int i) { return probs[i] * shown; });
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
      const double row = CountRow(hist, perDensity * std::max(0.0, below1 - below0) / (x1 - x0), fullest);
      if (curve.isEmpty()) curve << QPointF(left, row);
      curve << QPointF((px0 + px1) / 2.0, row);
      if (px1 == right) curve << QPointF(right, row);
      px0 = px1;
      x0 = x1;
      below0 = below1;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  if (!theory.Exact()) pen.setDashPattern({DashLength, DashGap});
  painter.setPen(pen);
  painter.drawPolyline(curve);
}
