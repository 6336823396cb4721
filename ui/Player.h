#pragma once

#include <QList>
#include <QObject>

class QAction;
class QAbstractButton;
class QTimer;

// Play's clock: one Tick per sample at the speed checked in the Speed menu,
// with the Play button's and menu entry's text following it ("&Play" while
// stopped, "&Pause" while playing). Single-shot: the owner asks for the next
// tick once a step has succeeded, so a message box never sees further ticks.
class TPlayer : public QObject {
  Q_OBJECT

 public:
  TPlayer(QAbstractButton* button, QAction* entry, QList<QAction*> speeds, QObject* parent);

  bool Playing() const;
  // Starts (or continues) playing: the next Tick comes after one interval.
  void Next();
  // Stops playing.
  void Stop();
  // Milliseconds between ticks at the checked speed (0: as fast as drawing allows).
  int Interval() const;

 signals:
  void Tick();

 private:
  void ShowState();

  QAbstractButton* button_;
  QAction* entry_;
  QList<QAction*> speeds_;
  QTimer* timer_;
};
