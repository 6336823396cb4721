#include "ui/widgets/TImage.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

TImage::TImage(QWidget* parent) : QWidget(parent) {
  // Every pixel comes from the bitmap, so Qt need not clear behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_.OnRefresh = [this] { update(); };
}

void TImage::SetBitmapSize(int width, int height) {
  const double ratio = devicePixelRatioF();
  const int deviceWidth = static_cast<int>(std::lround(width * ratio));
  const int deviceHeight = static_cast<int>(std::lround(height * ratio));
  if (picture_.width() == deviceWidth && picture_.height() == deviceHeight && picture_.devicePixelRatio() == ratio)
    return;
  picture_ = QImage(deviceWidth, deviceHeight, QImage::Format_RGB32);
  picture_.setDevicePixelRatio(ratio);
  picture_.fill(Qt::white);
  update();
}

QImage TImage::ShownPicture() const {
  const double ratio = picture_.devicePixelRatio();
  return picture_.copy(0, 0, static_cast<int>(std::lround(width() * ratio)),
                       static_cast<int>(std::lround(height() * ratio)));
}

void TImage::CheckRatio() {
  if (ratioChangePending_ || picture_.isNull() || picture_.devicePixelRatio() == devicePixelRatioF()) return;
  // Reported after the event that noticed it, so the owner never redraws
  // from inside a paint event.
  ratioChangePending_ = true;
  QTimer::singleShot(0, this, [this] {
    ratioChangePending_ = false;
    if (picture_.devicePixelRatio() != devicePixelRatioF()) emit RatioChanged();
  });
}

bool TImage::event(QEvent* event) {
  if (event->type() == QEvent::ScreenChangeInternal) CheckRatio();
  return QWidget::event(event);
}

void TImage::paintEvent(QPaintEvent*) {
  CheckRatio();
  QPainter painter(this);
  // Parts of the control the bitmap does not cover stay white.
  painter.fillRect(rect(), Qt::white);
  painter.drawImage(0, 0, picture_);
}
