/*
 * Draws filled areas, outlines, lines and text into a QImage reached through a pointer, which must
 * be valid during each drawing call. Shapes end in FillPixels or SetPixel, which clip to the image
 * and write its rows directly as QRgb, so the image needs a 32-bit pixel format. Glyphs alone go
 * through QPainter. Pen, Brush and Font are read at the time of each call, and MoveTo and LineTo
 * share the pen position.
 */
#include "platform/TCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

QFont DefaultFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  // A size in pixels keeps text metrics independent of the screen's DPI.
  font.setPixelSize(11);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace

TCanvas::TCanvas(QImage* image) : Font(DefaultFont()), image_(image) {}

// Right and bottom are exclusive; an empty or fully clipped area draws nothing.
void TCanvas::FillPixels(int left, int top, int right, int bottom, TColor color) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image_->width());
  bottom = std::min(bottom, image_->height());
  if (left >= right || top >= bottom) return;
  // The top byte is forced to full alpha, so pixels are opaque.
  const QRgb rgb = 0xFF000000u | color;
  for (int y = top; y < bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_->scanLine(y));
    std::fill(line + left, line + right, rgb);
  }
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return;
  reinterpret_cast<QRgb*>(image_->scanLine(y))[x] = 0xFF000000u | color;
}

void TCanvas::FillRect(const TRect& rect) {
  if (Brush.Style != TBrushStyle::Solid) return;
  FillPixels(std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
             std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom), Brush.Color);
}

void TCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

// The end point is left undrawn but becomes the pen position, so joined segments don't paint it
// twice. From (0,0) to (3,1) this sets (0,0), (1,0) and (2,1).
void TCanvas::LineTo(int x, int y) {
  // Bresenham, so every pixel is decided here and not by a rasteriser.
  int cx = penX_, cy = penY_;
  const int dx = std::abs(x - cx), sx = cx < x ? 1 : -1;
  const int dy = -std::abs(y - cy), sy = cy < y ? 1 : -1;
  int err = dx + dy;
  while (cx != x || cy != y) {
    SetPixel(cx, cy, Pen.Color);
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; cx += sx; }
    if (e2 <= dx) { err += dx; cy += sy; }
  }
  MoveTo(x, y);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  FillPixels(x1, y1, x2, y1 + 1, Pen.Color);
  FillPixels(x1, y2 - 1, x2, y2, Pen.Color);
  FillPixels(x1, y1, x1 + 1, y2, Pen.Color);
  FillPixels(x2 - 1, y1, x2, y2, Pen.Color);
  // For corners (0,0) and (4,3) the interior is columns 1 to 2 of row 1; thinner shapes leave it
  // empty.
  if (Brush.Style == TBrushStyle::Solid) FillPixels(x1 + 1, y1 + 1, x2 - 1, y2 - 1, Brush.Color);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(Font);
  if (Brush.Style == TBrushStyle::Solid) {
    FillPixels(x, y, x + metrics.horizontalAdvance(s), y + metrics.height(), Brush.Color);
  }
  QPainter painter(image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(Font);
  painter.setPen(QColor(Qt::black));
  // drawText takes a baseline, so adding the ascent makes y the top of the text.
  painter.drawText(x, y + metrics.ascent(), s);
}

int TCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(Font).horizontalAdvance(QString::fromStdString(text));
}

int TCanvas::TextHeight(const std::string& text) const {
  (void)text;  // every line of one font has the same height
  return QFontMetrics(Font).height();
}

void TCanvas::Refresh() {
  if (OnRefresh) OnRefresh();
}
