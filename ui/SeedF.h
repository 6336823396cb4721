#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

// The Set Seed dialog: shows the random state the next Reset will start from
// and accepts a new one. Non-blocking; the main window reads the result.
class TSeedForm : public QDialog {
  Q_OBJECT

 public:
  // The dialog, hidden.
  explicit TSeedForm(QWidget* parent = nullptr);

  // Shows the dialog with `seed` in its field, selected.
  void ShowWith(uint32_t seed);

  // Parses `text` as a whole number 0 .. 4294967295 into *seed; false (and
  // *seed unchanged) for anything else.
  static bool ParseSeed(const QString& text, uint32_t* seed);

  // The message for a text ParseSeed refuses.
  static const char* const SeedErrorText;

 signals:
  // The user confirmed a valid seed; the dialog has closed.
  void SeedChosen(uint32_t seed);

 public slots:
  // Checks the field: a valid seed closes the dialog and emits SeedChosen,
  // anything else shows the "Parameter Error" box and keeps the dialog open.
  void OkClick();

 public:
  QLabel* PromptLabel = nullptr;
  QLineEdit* SeedValue = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
};
