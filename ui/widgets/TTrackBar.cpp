#include "ui/widgets/TTrackBar.h"

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  connect(this, &QAbstractSlider::actionTriggered, this, &TTrackBar::OnActionTriggered);
  connect(this, &QAbstractSlider::sliderReleased, this, &TTrackBar::Change);
}

void TTrackBar::OnActionTriggered() {
  // actionTriggered comes after sliderPosition() moved but before value()
  // follows it; commit the position first so the handler reads it.
  setValue(sliderPosition());
  emit Change();
}
