#include "picture/TCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

QFont DefaultFont() {
  // No style strategy or hinting of its own: antialiased and hinted as the
  // system sets it for the widgets. Unantialiased glyphs are fully hinted but
  // placed at unhinted advances, so letters ran together ("SD") or apart.
  QFont font;
  // "Sans Serif" is the system's choice on Linux; Windows has Arial. The last
  // is for wine without Windows fonts, where Qt could fall back on any font.
  font.setFamilies({QStringLiteral("Sans Serif"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(TCanvas::FontPixels);
  return font;
}

// Fonts measured are kept as long as a few zooms' sizes need them, texts as
// long as several repaints' numbers; past either bound all are measured afresh.
constexpr size_t MaxMeasuredFonts = 64;
constexpr size_t MaxMeasuredTexts = 4096;

}  // namespace

TCanvas::TCanvas(QImage* image) : Font(DefaultFont()), image_(image) {}

void TCanvas::StartCurve(QPainter& painter, const TCurvePen& pen, const TRect& clip) const {
  painter.setClipRect(QRect(clip.Left, clip.Top, clip.Right - clip.Left, clip.Bottom - clip.Top));
  painter.setRenderHint(QPainter::Antialiasing, pen.Antialiased);
  QPen stroke(QColor(QRgb(0xFF000000u | pen.Color)));
  stroke.setWidthF(pen.Width);
  constexpr Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
  constexpr Qt::PenJoinStyle joins[] = {Qt::BevelJoin, Qt::MiterJoin, Qt::RoundJoin};
  stroke.setCapStyle(caps[static_cast<int>(pen.Cap)]);
  stroke.setJoinStyle(joins[static_cast<int>(pen.Join)]);
  if (!pen.Dashes.empty()) stroke.setDashPattern(QList<qreal>(pen.Dashes.begin(), pen.Dashes.end()));
  painter.setPen(stroke);
}

void TCanvas::Curve(const std::vector<TPointF>& points, const TCurvePen& pen, const TRect& clip) {
  if (points.size() < 2) return;
  QPainter painter(image_);
  StartCurve(painter, pen, clip);
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPointF& p : points) polygon << QPointF(p.X, p.Y);
  painter.drawPolyline(polygon);
}

void TCanvas::Stroke(TPointF from, TPointF to, const TCurvePen& pen, const TRect& clip) {
  QPainter painter(image_);
  StartCurve(painter, pen, clip);
  painter.drawLine(QPointF(from.X, from.Y), QPointF(to.X, to.Y));
}

double TCanvas::Ratio() const {
  const double ratio = image_->devicePixelRatio();
  return ratio > 0.0 ? ratio : 1.0;
}

int TCanvas::Width() const { return static_cast<int>(std::lround(image_->width() / Ratio())); }

int TCanvas::Height() const { return static_cast<int>(std::lround(image_->height() / Ratio())); }

int TCanvas::Device(double v) const { return static_cast<int>(std::floor(v * Ratio() + 0.5)); }

int TCanvas::DeviceWidth(double logical) const {
  return std::max(1, static_cast<int>(std::lround(logical * Ratio())));
}

void TCanvas::FillPixels(int left, int top, int right, int bottom, TColor color) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image_->width());
  bottom = std::min(bottom, image_->height());
  if (left >= right || top >= bottom) return;
  const QRgb rgb = 0xFF000000u | color;
  for (int y = top; y < bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_->scanLine(y));
    std::fill(line + left, line + right, rgb);
  }
}

void TCanvas::LinePixel(int x, int y, TColor color) {
  // A square wide enough to leave no gap to the next logical pixel.
  const int size = std::max(Pen.Width, static_cast<int>(std::ceil(Ratio())));
  FillPixels(Device(x), Device(y), Device(x) + size, Device(y) + size, color);
}

void TCanvas::FillRect(const TRect& rect) {
  if (Brush.Style != TBrushStyle::Solid) return;
  FillPixels(Device(std::min(rect.Left, rect.Right)), Device(std::min(rect.Top, rect.Bottom)),
             Device(std::max(rect.Left, rect.Right)), Device(std::max(rect.Top, rect.Bottom)), Brush.Color);
}

void TCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
  const int w = std::max(1, Pen.Width);
  // The pixels from the pen position up to, not including, the end point.
  const auto span = [](int from, int to) { return from < to ? std::pair{from, to} : std::pair{to + 1, from + 1}; };
  if (y == penY_ && x != penX_) {
    // Straight lines are spans: Pen.Width across, no gaps along.
    const auto [a, b] = span(penX_, x);
    FillPixels(Device(a), Device(y), Device(b), Device(y) + w, Pen.Color);
  } else if (x == penX_ && y != penY_) {
    const auto [a, b] = span(penY_, y);
    FillPixels(Device(x), Device(a), Device(x) + w, Device(b), Pen.Color);
  } else {
    // Bresenham, so every pixel is decided here and not by a rasteriser.
    int cx = penX_, cy = penY_;
    const int dx = std::abs(x - cx), sx = cx < x ? 1 : -1;
    const int dy = -std::abs(y - cy), sy = cy < y ? 1 : -1;
    int err = dx + dy;
    while (cx != x || cy != y) {
      LinePixel(cx, cy, Pen.Color);
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; cx += sx; }
      if (e2 <= dx) { err += dx; cy += sy; }
    }
  }
  MoveTo(x, y);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  // Each edge is a line over its logical pixel, Pen.Width device pixels wide.
  const int w = std::max(1, Pen.Width);
  const int left = Device(x1), right = Device(x2 - 1), top = Device(y1), bottom = Device(y2 - 1);
  FillPixels(left, top, right + w, top + w, Pen.Color);
  FillPixels(left, bottom, right + w, bottom + w, Pen.Color);
  FillPixels(left, top, left + w, bottom + w, Pen.Color);
  FillPixels(right, top, right + w, bottom + w, Pen.Color);
  if (Brush.Style == TBrushStyle::Solid) FillPixels(left + w, top + w, right, bottom, Brush.Color);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (Brush.Style == TBrushStyle::Solid) {
    FillPixels(Device(x), Device(y), Device(x + TextWidth(text)), Device(y + TextHeight()), Brush.Color);
  }
  // As a widget draws on its backing store: laid out in logical pixels,
  // glyphs rendered at the image's ratio, from a whole device pixel.
  QPainter painter(image_);
  painter.setFont(Font);
  painter.setPen(QColor(QRgb(0xFF000000u | FontColor)));
  const double ratio = Ratio();
  painter.drawText(QPointF(Device(x) / ratio, Device(y) / ratio + Measures().Ascent),
                   QString::fromStdString(text));
}

TCanvas::TFontMeasures& TCanvas::Measures() const {
  if (lastMeasures_ < measures_.size() && measures_[lastMeasures_].Font == Font) return measures_[lastMeasures_];
  const int pixels = Font.pixelSize();
  for (size_t i = 0; i < measures_.size(); ++i)
    if (measures_[i].Font.pixelSize() == pixels && measures_[i].Font == Font) {
      lastMeasures_ = i;
      return measures_[i];
    }
  if (measures_.size() >= MaxMeasuredFonts) measures_.clear();
  measures_.push_back({Font, QFontMetrics(Font).height(), QFontMetricsF(Font).ascent(), {}});
  measures_.back().Widths.reserve(64);
  lastMeasures_ = measures_.size() - 1;
  return measures_.back();
}

int TCanvas::TextWidth(const std::string& text) const {
  TFontMeasures& measures = Measures();
  if (const auto known = measures.Widths.find(text); known != measures.Widths.end()) return known->second;
  if (measures.Widths.size() >= MaxMeasuredTexts) measures.Widths.clear();
  const int width = QFontMetrics(measures.Font).horizontalAdvance(QString::fromStdString(text));
  measures.Widths.emplace(text, width);
  return width;
}

int TCanvas::TextHeight() const { return Measures().Height; }

std::vector<std::string> TCanvas::WrapText(const std::string& text, int width) const {
  std::vector<std::string> lines;
  std::string line;
  // Puts `piece` on the line after a space if it fits there, else on a new line.
  const auto add = [&](const std::string& piece) {
    std::string joined = line.empty() ? piece : line + ' ' + piece;
    if (!line.empty() && TextWidth(joined) > width) {
      lines.push_back(line);
      joined = piece;
    }
    line = std::move(joined);
  };
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find("; ", start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    // A clause keeps its semicolon; one too wide for a line goes word by word.
    const std::string clause = text.substr(start, end - start) + (last ? "" : ";");
    start = end + 2;
    if (clause.empty()) continue;
    if (TextWidth(clause) <= width) {
      add(clause);
      continue;
    }
    for (size_t from = 0; from <= clause.size();) {
      size_t space = clause.find(' ', from);
      if (space == std::string::npos) space = clause.size();
      if (space > from) add(clause.substr(from, space - from));
      from = space + 1;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

void TCanvas::Refresh() {
  if (OnRefresh) OnRefresh();
}
