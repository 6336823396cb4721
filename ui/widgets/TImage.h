#pragma once

#include <QImage>
#include <QWidget>

#include "picture/TCanvas.h"

// An image control: an off-screen bitmap (Format_RGB32) with a drawing surface
// over it, shown unscaled from the control's top-left corner. The bitmap holds
// the control's device pixels (its screen's device pixel ratio), so the
// picture is as sharp as the screen allows. It may be larger or smaller than
// the control; what lies outside is not shown.
class TImage : public QWidget {
  Q_OBJECT

 public:
  // An empty (0 x 0) bitmap; refreshing the canvas repaints the control.
  explicit TImage(QWidget* parent = nullptr);

  // Gives the bitmap a size in logical pixels at the control's current device
  // pixel ratio; a changed size or ratio starts out white.
  void SetBitmapSize(int width, int height);

  // The bitmap (device pixels, with its device pixel ratio set) and the
  // surface that draws into it in logical pixels.
  QImage& Picture() { return picture_; }
  const QImage& Picture() const { return picture_; }
  TCanvas& Canvas() { return canvas_; }

  // The picture in the control's area, at device resolution.
  QImage ShownPicture() const;

 signals:
  // The control's device pixel ratio no longer matches the bitmap's (the
  // window moved to another screen or the screen's scale changed).
  void RatioChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void CheckRatio();

  QImage picture_{0, 0, QImage::Format_RGB32};
  TCanvas canvas_{&picture_};
  bool ratioChangePending_ = false;
};
