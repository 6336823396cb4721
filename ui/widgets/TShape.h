#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle with a one-pixel black outline, covering the whole control.
class TShape : public QWidget {
  Q_OBJECT

 public:
  // A white rectangle.
  explicit TShape(QWidget* parent = nullptr);

  // Sets the fill colour.
  void SetBrushColor(const QColor& color);
  QColor BrushColor() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_{Qt::white};
};
