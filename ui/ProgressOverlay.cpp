/*
 * Shows background work as a row of label, Cancel button and bar, and emits Poll from a repeating
 * timer so that the owner can answer with SetProgress. Start and Stop switch the row and the timer
 * together.
 */
#include "ui/ProgressOverlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int BarWidth = 160;
constexpr int Margin = 8;    // from the picture's edges
constexpr int Steps = 1000;  // of the bar
constexpr int PollMs = 50;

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
  timer_ = new QTimer(this);
  timer_->setInterval(PollMs);
  connect(timer_, &QTimer::timeout, this, &TProgressOverlay::Poll);
  // Hidden explicitly, so that showing the parent does not show the row too.
  hide();
}

void TProgressOverlay::Start(const QString& what) {
  Label->setText(what);
  Bar->setValue(0);
  show();
  raise();
  timer_->start();
}

// The fraction is dropped: a share of 0.2567 gives step 256 of 1000.
void TProgressOverlay::SetProgress(double share) { Bar->setValue(static_cast<int>(Steps * share)); }

void TProgressOverlay::Stop() {
  timer_->stop();
  hide();
}
