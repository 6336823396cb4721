#pragma once

#include <QObject>

class QWidget;
class THowToForm;
struct TMainActions;

// Wires the Help menu: How to Use opens the guide, About... the About box
// (when the program has made one). Both are windows of their own, brought
// to the front when already open.
class THelpMenu : public QObject {
  Q_OBJECT

 public:
  // `actions` holds the entries (BuildMainMenus); the guide belongs to
  // `window`, beside which it opens.
  THelpMenu(const TMainActions& actions, QWidget* window, QObject* parent);

  THowToForm* HowToForm = nullptr;

 public slots:
  // Shows the guide, the first time beside the window where the screen has
  // room for it.
  void HowToUse();
  // Shows the About box.
  void About();

 private:
  QWidget* window_ = nullptr;
};
