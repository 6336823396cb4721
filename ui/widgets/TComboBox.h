#pragma once

#include <QComboBox>

// A drop-down list whose closed box ends an entry too long for it with "…"
// instead of cutting it off mid-word; the open list shows every entry whole.
class TComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TComboBox(QWidget* parent = nullptr);

  // The text the closed box shows for the current entry: whole when it fits,
  // else its start and "…".
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The closed box's text field.
  QRect TextRect() const;
};
