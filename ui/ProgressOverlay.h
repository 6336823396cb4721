#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// What background work is doing, how far it is, and its Cancel button: a row
// that the window lays over the picture's bottom right corner while the work
// runs, asking every 50 ms how far it is. Hidden at the start.
class TProgressOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit TProgressOverlay(QWidget* parent = nullptr);

  // Shows `what` at 0 % on top of its siblings; Poll comes until Stop.
  void Start(const QString& what);
  // The share done, 0 .. 1.
  void SetProgress(double share);
  // Hides the row; no Poll comes any more.
  void Stop();

  QLabel* Label = nullptr;
  QPushButton* CancelButton = nullptr;
  QProgressBar* Bar = nullptr;

 signals:
  // While shown, every 50 ms: time to ask the work how far it is.
  void Poll();

 private:
  QTimer* timer_ = nullptr;
};
