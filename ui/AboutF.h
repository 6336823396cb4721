#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The credits window: created hidden once at start-up, then only shown and
// hidden (by OK or by its close box), never re-created.
class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  // The dialog with its credits, hidden, at the fixed size its texts need.
  explicit TAboutForm(QWidget* parent = nullptr);

  QLabel* TitleLabel = nullptr;      // "Samplora Demo"
  QLabel* VersionLabel = nullptr;    // "Version x.y", the build's project version
  QLabel* PurposeLabel = nullptr;    // what the program is for, one sentence
  QLabel* LicenceLabel = nullptr;    // "MIT licence", as the package's copyright file says
  QLabel* CopyrightLabel = nullptr;  // year and holders
  QPushButton* Button1 = nullptr;    // OK

 public slots:
  // Hides the dialog.
  void Button1Click();
};

// The program's one About dialog; null until the program start creates it.
extern TAboutForm* AboutForm;
