/*
 * Builds a row of label, Cancel button and bar that stays hidden until Start resets and shows it,
 * after which SetProgress moves the bar.
 */
#include "ui/ProgressOverlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int BarWidth = 160;
constexpr int Margin = 8;    // from the picture's edges
constexpr int Steps = 1000;  // of the bar

}  // namespace

TProgressOverlay::TProgressOverlay(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, Margin, Margin);
  Label = new QLabel(this);
  Label->setAutoFillBackground(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  Bar = new QProgressBar(this);
  Bar->setRange(0, Steps);
  Bar->setFixedWidth(BarWidth);
  Bar->setAccessibleName(QStringLiteral("Progress"));
  row->addWidget(Label);
  row->addWidget(CancelButton);
  row->addWidget(Bar);
  // An explicitly hidden child stays hidden when its parent is shown.
  hide();
}

void TProgressOverlay::Start(const QString& what) {
  Label->setText(what);
  Bar->setValue(0);
  show();
  raise();
}

// The cast drops the fraction: 0.2567 gives 256 of 1000 steps.
void TProgressOverlay::SetProgress(double share) { Bar->setValue(static_cast<int>(Steps * share)); }
