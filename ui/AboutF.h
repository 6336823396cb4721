#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The credits window: created hidden once at start-up, then only shown and
// hidden (by OK or by its close box), never re-created.
class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  // The dialog with its credits, hidden, at its fixed size.
  explicit TAboutForm(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;  // title
  QLabel* Label2 = nullptr;  // notice line
  QLabel* Label3 = nullptr;  // maker
  QLabel* Label4 = nullptr;  // institution
  QLabel* Label5 = nullptr;  // department
  QLabel* Label6 = nullptr;  // place
  QLabel* Label7 = nullptr;  // contact
  QLabel* VersionLabel = nullptr;  // "Version x.y", the build's project version
  QPushButton* Button1 = nullptr;

 public slots:
  // Hides the dialog.
  void Button1Click();
};

// The program's one About dialog; null until the program start creates it.
extern TAboutForm* AboutForm;
