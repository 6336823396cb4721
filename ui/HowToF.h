#pragma once

#include <QDialog>
#include <QString>

#include <span>

#include "prob/kinds/KindTable.h"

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

  // The guide (HTML), naming `kinds` as the distribution list holds them, in
  // its order (Uniform seventh, more after it).
  static QString GuideHtml(std::span<const TKindRow> kinds);

  QTextBrowser* Text = nullptr;
  QPushButton* CloseButton = nullptr;
};
