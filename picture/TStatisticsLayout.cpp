#include "picture/TStatisticsLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
  const auto width = [&](const std::string& text) { return text.empty() ? 0 : canvas.TextWidth(text); };
  // The gap grows with the font only: at the 100 % font the table is as at 100 %.
  const int gap = static_cast<int>(std::lround(double(ColumnGap) * pixels / TCanvas::FontPixels));
  struct TWidths {
    int Label, Observed, Theory;
  };
  std::vector<TWidths> widths;
  widths.reserve(rows.size());
  int labelWidth = 0, observedWidth = 0, theoryWidth = 0;
  for (const TStatLine& row : rows) {
    // A span line is wrapped, not measured whole, outside the table.
    const bool span = row.Kind == TLineKind::Span;
    widths.push_back({span && form != TForm::Table ? 0 : width(row.Label), span ? 0 : width(row.Observed),
                      span ? 0 : width(row.Theory)});
    if (row.Kind == TLineKind::Row) {
      labelWidth = std::max(labelWidth, widths.back().Label);
      observedWidth = std::max(observedWidth, widths.back().Observed);
    }
    if (!span) theoryWidth = std::max(theoryWidth, widths.back().Theory);
  }

  TStatisticsLayout layout;
  layout.Form = form;
  layout.Pixels = pixels;
  layout.LineHeight = canvas.TextHeight();
  int line = 0;
  const auto put = [&](int x, const std::string& text, int textWidth) {
    if (text.empty()) return;
    layout.Pieces.push_back({line, x, text});
    layout.Width = std::max(layout.Width, x + textWidth);
  };
  const auto span = [&](const std::string& text, int textWidth) {
    if (form == TForm::Table) {
      put(0, text, textWidth);
      ++line;
      return;
    }
    for (const std::string& part : canvas.WrapText(text, bandWidth)) {
      put(0, part, width(part));
      ++line;
    }
  };
  // The right edge of the means' values; in the wrapped form theory's values
  // end there too, so that each pair reads digit under digit.
  int valuesRight = labelWidth + gap + observedWidth;
  if (form == TForm::Table) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Kind == TLineKind::Head) valuesRight = std::max(valuesRight, widths[i].Label);
    for (size_t i = 0; i < rows.size(); ++i) {
      const TStatLine& row = rows[i];
      const TWidths& w = widths[i];
      if (row.Kind == TLineKind::Span) {
        span(row.Label, w.Label);
        continue;
      }
      put(0, row.Label, w.Label);
      put(valuesRight - w.Observed, row.Observed, w.Observed);
      put(valuesRight + gap, row.Theory, w.Theory);
      ++line;
    }
  } else {
    if (form == TForm::Wrapped) valuesRight = std::max(valuesRight, theoryWidth);
    for (size_t i = 0; i < rows.size(); ++i) {
      const TStatLine& row = rows[i];
      const TWidths& w = widths[i];
      if (row.Kind == TLineKind::Span) {
        span(row.Label, w.Label);
        continue;
      }
      if (row.Kind == TLineKind::Head) {
        span(row.Label, w.Label);
      } else {
        put(0, row.Label, w.Label);
        put(valuesRight - w.Observed, row.Observed, w.Observed);
        ++line;
      }
      if (form == TForm::Wrapped) {
        put(valuesRight - w.Theory, row.Theory, w.Theory);
        ++line;
      }
    }
  }
  layout.LineCount = line;
  return layout;
}

// The fewest lines `rows` take in `form`: wrapping a line that spans the
// columns only adds to them. Sizes whose line height leaves no room for
// these are passed over without measuring a text.
int FewestLines(const std::vector<TStatLine>& rows, TForm form) {
  if (form != TForm::Wrapped) return static_cast<int>(rows.size());
  int lines = 0;
  for (const TStatLine& row : rows) lines += row.Kind == TLineKind::Span ? 1 : 2;
  return lines;
}

// The line height of the canvas's font at `pixels`, which it leaves set.
int LineHeightAt(TCanvas& canvas, int pixels) {
  canvas.Font.setPixelSize(pixels);
  return canvas.TextHeight();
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
  const int tableLines = FewestLines(rows, TForm::Table);
  for (int pixels = ZoomedPixels(scale); pixels > base; --pixels) {
    if (tableLines * LineHeightAt(canvas, pixels) > bandHeight) continue;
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
  // The band above alone: at 100 % asked first, and last where nothing holds every line.
  std::optional<TStatisticsLayout> alone;
  if (zoomed == base) {
    alone = Choose(canvas, rows, scale, band);
    if (alone->ShownLines(band) == alone->LineCount && alone->Form == TForm::Table) return *alone;
  }
  // Both bands set one table, so the lines read on under the histogram
  // where they stopped above it.
  const int width = std::min(bandWidth, overflowWidth);
  for (TForm form : {TForm::Table, TForm::Wrapped, TForm::NoTheory}) {
    const int fewest = FewestLines(rows, form);
    for (int pixels = zoomed; pixels >= base; --pixels) {
      const int h = std::max(1, LineHeightAt(canvas, pixels));
      const int first = bandHeight / h;
      if (fewest > first + overflowHeight / h) continue;
      TStatisticsLayout layout = LayOutStatistics(canvas, rows, form, pixels, width);
      if (layout.Width > width || layout.LineCount > first + overflowHeight / h) continue;
      if (layout.LineCount > first) layout.SplitAt = first;
      return layout;
    }
  }
  // Nothing holds every line: of the forms at 100 % in both bands, and the
  // band above alone, the one that shows the most lines.
  TStatisticsLayout best = alone ? std::move(*alone) : Choose(canvas, rows, scale, band);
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
