#pragma once

#include <QImage>
#include <QWidget>

#include "platform/TCanvas.h"

// An image control: an off-screen bitmap (Format_RGB32) with a drawing surface
// over it, shown unscaled from the control's top-left corner. The bitmap may be
// larger or smaller than the control; what lies outside is not shown.
class TImage : public QWidget {
  Q_OBJECT

 public:
  // An empty (0 x 0) bitmap; refreshing the canvas repaints the control.
  explicit TImage(QWidget* parent = nullptr);

  // Gives the bitmap a new size; a changed size starts out white.
  void SetBitmapSize(int width, int height);

  // The bitmap and the surface that draws into it.
  QImage& Picture() { return picture_; }
  TCanvas& Canvas() { return canvas_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_{0, 0, QImage::Format_RGB32};
  TCanvas canvas_{&picture_};
};
