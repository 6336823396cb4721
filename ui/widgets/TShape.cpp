/*
 * Paints a filled, outlined rectangle and repaints when its colour changes.
 */
#include "ui/widgets/TShape.h"

#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColor(const QColor& color) {
  color_ = color;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
  painter.setPen(Qt::black);
  // A one-pixel outline covers one pixel more than the given size: width 10 needs 9.
  painter.drawRect(0, 0, width() - 1, height() - 1);
}
