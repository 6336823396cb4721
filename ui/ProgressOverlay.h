#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// What background work is doing, how far it is, and its Cancel button: a row
// that the window lays over the picture's bottom right corner while the work
// runs. Hidden at the start.
class TProgressOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit TProgressOverlay(QWidget* parent = nullptr);

  // Shows `what` at 0 % on top of its siblings.
  void Start(const QString& what);
  // The share done, 0 .. 1.
  void SetProgress(double share);

  QLabel* Label = nullptr;
  QPushButton* CancelButton = nullptr;
  QProgressBar* Bar = nullptr;
};
