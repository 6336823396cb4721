/*
 * Paces playing with a timer whose deadlines are counted from one fixed start, so that lateness in
 * one tick does not add to the next. Next arms the timer for the first sample not yet counted; Due
 * works out how many samples time has brought and emits Tick. A new start or a changed interval
 * resets start and count together.
 */
#include "ui/Player.h"

#include <QAbstractButton>
#include <QAction>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "lesson/TLesson.h"

TPlayer::TPlayer(QAbstractButton* button, QAction* entry, QList<QAction*> speeds, QObject* parent)
    : QObject(parent), button_(button), entry_(entry), speeds_(std::move(speeds)), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, &TPlayer::Due);
  clock_ = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

void TPlayer::Next() {
  const int interval = Interval();
  const int64_t now = clock_();
  // A new speed counts from now, as does a new start.
  if (!playing_ || interval != interval_) {
    playing_ = true;
    start_ = now;
    interval_ = interval;
    counted_ = 0;
  }
  const int64_t due = start_ + (counted_ + 1) * interval_;
  timer_->start(static_cast<int>(std::clamp<int64_t>(due - now, 0, interval_)));
  ShowState();
}

void TPlayer::Due() {
  if (!playing_) return;
  int64_t samples = 1;
  if (interval_ > 0) {
    // At 50 ms with 3 samples counted, 310 ms after the start gives 6 elapsed: 3 are asked for,
    // and the next is due at 350 ms.
    const int64_t elapsed = (clock_() - start_) / interval_;
    samples = std::max<int64_t>(1, elapsed - counted_);
    // 5 samples at 50 ms; at least 1 when the interval is longer than MaxCatchUpMs.
    const int64_t most = std::max(1, MaxCatchUpMs / interval_);
    if (samples > most) {
      // Held up too long: start counting afresh rather than leap.
      samples = 1;
      start_ = clock_();
      counted_ = 0;
    } else {
      counted_ += samples;
    }
  }
  emit Tick(static_cast<int>(samples));
}

void TPlayer::Stop() {
  playing_ = false;
  timer_->stop();
  ShowState();
}

int TPlayer::Interval() const {
  int perSecond = LessonStartSpeed;
  for (const QAction* speed : speeds_)
    if (speed->isChecked()) perSecond = speed->data().toInt();
  return perSecond == 0 ? 0 : 1000 / perSecond;
}

void TPlayer::ShowState() {
  const QString text = Playing() ? QStringLiteral("&Pause") : QStringLiteral("&Play");
  button_->setText(text);
  entry_->setText(text);
}
