#pragma once

#include <QColor>
#include <QWidget>

// A container with a one-pixel raised bevel and a solid background; children
// are placed by the owner (absolute geometry).
class TPanel : public QWidget {
  Q_OBJECT

 public:
  // A panel in the palette's button colour.
  explicit TPanel(QWidget* parent = nullptr);

  // Sets the background colour inside the bevel.
  void SetColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};
