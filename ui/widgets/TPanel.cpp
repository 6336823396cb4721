/*
 * Paints a solid background and then a bevel over its outermost pixels, taking the edge colours
 * from the palette at each paint.
 */
#include "ui/widgets/TPanel.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent) : QWidget(parent), color_(palette().color(QPalette::Button)) {}

void TPanel::SetColor(const QColor& color) {
  color_ = color;
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width(), h = height();
  painter.fillRect(rect(), color_);
  // Raised: light edge top and left, shadow bottom and right.
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(0, 0, w - 1, 0);
  painter.drawLine(0, 0, 0, h - 1);
  painter.setPen(palette().color(QPalette::Dark));
  // Drawn after the light edges, so the shared top-right and bottom-left corner pixels end up
  // dark.
  painter.drawLine(0, h - 1, w - 1, h - 1);
  painter.drawLine(w - 1, 0, w - 1, h - 1);
}
