/*
 * Paces playback with a single-shot timer whose timeout is passed on as Tick, so playback goes on
 * only while the receiver answers with Next.
 */
#include "ui/Player.h"

#include <QAbstractButton>
#include <QAction>
#include <QTimer>

#include "lesson/TLesson.h"

TPlayer::TPlayer(QAbstractButton* button, QAction* entry, QList<QAction*> speeds, QObject* parent)
    : QObject(parent), button_(button), entry_(entry), speeds_(std::move(speeds)), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &TPlayer::Tick);
}

bool TPlayer::Playing() const { return timer_->isActive(); }

void TPlayer::Next() {
  // Armed before ShowState, which picks its text from whether the timer is active.
  timer_->start(Interval());
  ShowState();
}

void TPlayer::Stop() {
  timer_->stop();
  ShowState();
}

int TPlayer::Interval() const {
  int perSecond = LessonStartSpeed;
  for (const QAction* speed : speeds_)
    if (speed->isChecked()) perSecond = speed->data().toInt();
  // 20 samples per second give 1000 / 20 = 50 ms; 0 must be caught before the division.
  return perSecond == 0 ? 0 : 1000 / perSecond;
}

void TPlayer::ShowState() {
  const QString text = Playing() ? QStringLiteral("&Pause") : QStringLiteral("&Play");
  button_->setText(text);
  entry_->setText(text);
}
