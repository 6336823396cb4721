#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

// A short guide for teacher and students: what the three histograms, the
// slider, Play, the curves and the statistics show, and every menu entry's
// shortcut and every Alt letter of the main window. Not modal: it can stay
// open beside the main window while the class works.
class THowToForm : public QDialog {
  Q_OBJECT

 public:
  // The guide, hidden; show() opens it.
  explicit THowToForm(QWidget* parent = nullptr);

  QTextBrowser* Text = nullptr;
  QPushButton* CloseButton = nullptr;
};
