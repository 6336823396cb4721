#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// A small dialog asking for one whole number in a range (the seed, the
// samples per run). Non-blocking: the main window reads the result from
// NumberChosen.
class TWholeNumberForm : public QDialog {
  Q_OBJECT

 public:
  // The dialog, hidden, titled `title`, with `prompt` above the field (its
  // mnemonic focuses the field); accepts what ParseWholeNumber reads in
  // min .. max, reports anything else with `errorText` in a "Parameter Error" box.
  TWholeNumberForm(QWidget* parent, const QString& title, const QString& prompt, uint64_t min, uint64_t max,
                   std::string errorText);

  // Shows the dialog with `value` in its field, selected.
  void ShowWith(uint64_t value);

  const std::string ErrorText;

 signals:
  // The user confirmed a valid number; the dialog has closed.
  void NumberChosen(uint64_t value);

 public slots:
  // Checks the field: a valid number closes the dialog and emits NumberChosen,
  // anything else shows the "Parameter Error" box and keeps the dialog open
  // with the text selected.
  void OkClick();

 public:
  QLabel* PromptLabel = nullptr;
  QLineEdit* Value = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  uint64_t min_ = 0;
  uint64_t max_ = 0;
};
