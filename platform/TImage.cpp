#include "platform/TImage.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
  // Every pixel comes from the bitmap, so Qt need not clear behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_.OnRefresh = [this] { update(); };
}

void TImage::SetBitmapSize(int width, int height) {
  if (picture_.width() == width && picture_.height() == height) return;
  picture_ = QImage(width, height, QImage::Format_RGB32);
  picture_.fill(Qt::white);
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Parts of the control the bitmap does not cover stay white.
  painter.fillRect(rect(), Qt::white);
  painter.drawImage(0, 0, picture_);
}
