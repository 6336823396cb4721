/*
 * Opens the guide and the About box from the Help menu, raising and activating them in case they
 * are already open behind another window.
 */
#include "ui/HelpMenu.h"

#include <QAction>
#include <QScreen>

#include "ui/AboutF.h"
#include "ui/HowToF.h"
#include "ui/MainMenus.h"

THelpMenu::THelpMenu(const TMainActions& actions, QWidget* window, QObject* parent)
    : QObject(parent), window_(window) {
  HowToForm = new THowToForm(window);
  connect(actions.HowToUse, &QAction::triggered, this, &THelpMenu::HowToUse);
  connect(actions.About, &QAction::triggered, this, &THelpMenu::About);
}

void THelpMenu::HowToUse() {
  // Beside the main window where the screen has room, so both stay in view.
  if (!HowToForm->isVisible() && window_->screen()) {
    const QRect room = window_->screen()->availableGeometry();
    const QPoint beside(window_->frameGeometry().right() + 8, window_->y());
    // Moved only if the full width fits: a window ending at 1300 gives x = 1308, and 1308 + 520 =
    // 1828 fits a screen whose right edge is 1919.
    if (beside.x() + HowToForm->width() <= room.right()) HowToForm->move(beside);
  }
  HowToForm->show();
  HowToForm->raise();
  HowToForm->activateWindow();
}

void THelpMenu::About() {
  if (!AboutForm) return;
  AboutForm->show();
  AboutForm->raise();
  AboutForm->activateWindow();
}
