#pragma once

#include <QList>
#include <QObject>

#include <cstdint>
#include <functional>

class QAction;
class QAbstractButton;
class QTimer;

// Play's clock: the samples due at the speed checked in the Speed menu, with
// the Play button's and menu entry's text following it ("&Play" while
// stopped, "&Pause" while playing). The clock keeps its own time from the
// start of playing: when a step and its picture take longer than an interval,
// the next Tick asks for every sample due since, so a slow picture makes
// fewer pictures, never a slower Play. Single-shot: the owner asks for the
// next tick once a step has succeeded, so a message box never sees further
// ticks.
class TPlayer : public QObject {
  Q_OBJECT

 public:
  // Milliseconds since some fixed moment; the steady clock unless a test sets another.
  using TClock = std::function<int64_t()>;

  TPlayer(QAbstractButton* button, QAction* entry, QList<QAction*> speeds, QObject* parent);

  bool Playing() const { return playing_; }
  // Starts playing, or after a Tick goes on: the next Tick comes when the
  // next sample is due (at once when it is overdue).
  void Next();
  // Stops playing.
  void Stop();
  // Milliseconds between samples at the checked speed (0: as fast as drawing allows).
  int Interval() const;
  // Reads time from `clock` from now on; for tests.
  void SetClock(TClock clock) { clock_ = std::move(clock); }

  // At most this much lag is made up at once; beyond it (the window held up
  // by something else) Play goes on from the sample shown, at its speed.
  static constexpr int MaxCatchUpMs = 250;

 signals:
  // `samples` (at least 1) are due: the owner shows the sample that many on.
  void Tick(int samples);

 private:
  void Due();
  void ShowState();

  QAbstractButton* button_;
  QAction* entry_;
  QList<QAction*> speeds_;
  QTimer* timer_;
  TClock clock_;
  bool playing_ = false;
  int64_t start_ = 0;   // when the clock started counting samples
  int interval_ = 0;    // the interval it counts them at
  int64_t counted_ = 0;  // samples asked for since start_
};
