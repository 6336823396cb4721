#pragma once

#include <QSlider>

// A horizontal slider that tells apart the user's scrolling from positions set
// by code: Change is emitted for every scroll notification a user causes
// (drag, keys, wheel, clicks on the channel, the end of a drag), also when the
// position stays the same; setValue from code emits nothing of its own.
class TTrackBar : public QSlider {
  Q_OBJECT

 public:
  // A horizontal slider with Qt's defaults; Change is wired to user actions.
  explicit TTrackBar(QWidget* parent = nullptr);

 signals:
  // The user scrolled; value() already holds the new position.
  void Change();

 private slots:
  void OnActionTriggered();
};
