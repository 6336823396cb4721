#include "ui/widgets/TComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {}

QRect TComboBox::TextRect() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QString TComboBox::ShownText() const {
  // The style draws the label one pixel in from either side of the field.
  return fontMetrics().elidedText(currentText(), Qt::ElideRight, TextRect().width() - 2);
}

void TComboBox::paintEvent(QPaintEvent*) {
  // As QComboBox paints itself, with the label's text elided.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (currentIndex() < 0 && !placeholderText().isEmpty()) {
    option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = placeholderText();
  } else {
    option.currentText = ShownText();
  }
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
