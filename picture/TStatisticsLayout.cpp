#include "picture/TStatisticsLayout.h"

#include <algorithm>
#include <cmath>

#include "picture/TCanvas.h"

namespace {

constexpr int ColumnGap = TStatisticsLayout::ColumnGap;
constexpr double MaxLineSpread = 1.35;  // line step at most this times the text height

using TForm = TStatisticsLayout::TForm;

// Lays `rows` out in `form` at a font of `pixels`, set on the canvas. In the
// narrower forms a line spanning the columns is broken to `bandWidth`.
TStatisticsLayout LayOutStatistics(TCanvas& canvas, const std::vector<TStatLine>& rows, TForm form, int pixels,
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

  TStatisticsLayout layout;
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
    for (const std::string& part : form == TForm::Table ? std::vector{text} : canvas.WrapText(text, bandWidth)) {
      put(0, part);
      ++line;
    }
  };
  // The right edge of the means' values; in the wrapped form theory's values
  // end there too, so that each pair reads digit under digit.
  int valuesRight = labelWidth + gap + observedWidth;
  if (form == TForm::Table) {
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
    if (form == TForm::Wrapped) valuesRight = std::max(valuesRight, theoryWidth);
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
      if (form == TForm::Wrapped) {
        put(valuesRight - width(row.Theory), row.Theory);
        ++line;
      }
    }
  }
  layout.LineCount = line;
  return layout;
}

}  // namespace

int TStatisticsLayout::ZoomedPixels(double scale) {
  return std::max(TCanvas::FontPixels, static_cast<int>(std::lround(TCanvas::FontPixels * scale)));
}

TStatisticsLayout TStatisticsLayout::Choose(TCanvas& canvas, const std::vector<TStatLine>& rows, double scale,
                                            const TRect& band) {
  const int bandWidth = band.Right - band.Left - 2 * Margin;
  const int bandHeight = band.Bottom - band.Top - 2 * Margin;
  const auto fitsWidth = [&](const TStatisticsLayout& layout) { return layout.Width <= bandWidth; };
  const auto fits = [&](const TStatisticsLayout& layout) {
    return fitsWidth(layout) && layout.LineCount * layout.LineHeight <= bandHeight;
  };
  const int base = TCanvas::FontPixels;
  for (int pixels = ZoomedPixels(scale); pixels > base; --pixels) {
    TStatisticsLayout layout = LayOutStatistics(canvas, rows, TForm::Table, pixels, bandWidth);
    if (fits(layout)) return layout;
  }
  std::vector<TStatisticsLayout> forms;
  for (TForm form : {TForm::Table, TForm::Wrapped, TForm::NoTheory}) {
    forms.push_back(LayOutStatistics(canvas, rows, form, base, bandWidth));
    if (fits(forms.back())) return forms.back();
  }
  for (const TStatisticsLayout& layout : forms)
    if (fitsWidth(layout)) return layout;
  return forms.back();
}

TStatisticsLayout TStatisticsLayout::Choose(TCanvas& canvas, const std::vector<TStatLine>& rows, double scale,
                                            const TRect& band, const TRect& overflow) {
  const int bandWidth = band.Right - band.Left - 2 * Margin;
  const int bandHeight = band.Bottom - band.Top - 2 * Margin;
  const int overflowWidth = overflow.Right - overflow.Left - 2 * Margin;
  const int overflowHeight = overflow.Bottom - overflow.Top - 2 * Margin;
  const int base = TCanvas::FontPixels;
  const int zoomed = ZoomedPixels(scale);
  TStatisticsLayout single = LayOutStatistics(canvas, rows, TForm::Table, zoomed, bandWidth);
  if (single.Width <= bandWidth && single.LineCount * single.LineHeight <= bandHeight) return single;
  if (overflowWidth <= 0 || overflowHeight <= 0) return Choose(canvas, rows, scale, band);
  if (zoomed == base) {
    single = Choose(canvas, rows, scale, band);
    if (single.ShownLines(band) == single.LineCount && single.Form == TForm::Table) return single;
  }
  // Both bands set one table, so the lines read on under the histogram
  // where they stopped above it.
  const int width = std::min(bandWidth, overflowWidth);
  for (TForm form : {TForm::Table, TForm::Wrapped, TForm::NoTheory}) {
    for (int pixels = zoomed; pixels >= base; --pixels) {
      TStatisticsLayout layout = LayOutStatistics(canvas, rows, form, pixels, width);
      const int h = std::max(1, layout.LineHeight);
      const int first = bandHeight / h;
      if (layout.Width > width || layout.LineCount > first + overflowHeight / h) continue;
      if (layout.LineCount > first) layout.SplitAt = first;
      return layout;
    }
  }
  // Nothing holds every line: of the forms at 100 % in both bands, and the
  // band above alone, the one that shows the most lines.
  TStatisticsLayout best = Choose(canvas, rows, scale, band);
  int bestShown = best.ShownLines(band);
  for (TForm form : {TForm::Table, TForm::Wrapped, TForm::NoTheory}) {
    TStatisticsLayout layout = LayOutStatistics(canvas, rows, form, base, width);
    if (layout.Width > width) continue;
    layout.SplitAt = std::min(layout.LineCount, bandHeight / std::max(1, layout.LineHeight));
    if (const int shown = layout.ShownLines(band, overflow); shown > bestShown) {
      best = std::move(layout);
      bestShown = shown;
    }
  }
  canvas.Font.setPixelSize(best.Pixels);
  return best;
}

int TStatisticsLayout::LineStep(const TRect& band) const {
  const int bandHeight = band.Bottom - band.Top - 2 * Margin;
  const int h = LineHeight;
  return std::max(h, std::min(bandHeight / std::max(1, LineCount), int(h * MaxLineSpread)));
}

int TStatisticsLayout::ShownLines(const TRect& band, const TRect& overflow) const {
  if (SplitAt < 0) return ShownLines(band);
  int lines = 0;
  while (lines < LineCount && LineTop(lines, band, overflow) + LineHeight <=
                                  (lines < SplitAt ? band.Bottom : overflow.Bottom))
    ++lines;
  return lines;
}

int TStatisticsLayout::LineTop(int line, const TRect& band, const TRect& overflow) const {
  if (SplitAt < 0) return band.Top + Margin + line * LineStep(band);
  if (line < SplitAt) return band.Top + Margin + line * LineHeight;
  return overflow.Top + Margin + (line - SplitAt) * LineHeight;
}

int TStatisticsLayout::ShownLines(const TRect& band) const {
  int lines = 0;
  while (lines < LineCount && band.Top + Margin + lines * LineStep(band) + LineHeight <= band.Bottom) ++lines;
  return lines;
}
