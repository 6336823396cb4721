/*
 * Connects the picture's view entries to the view and switches the window in and out of a
 * picture-only full screen. Option ticks are gathered into one options object, and zoom steps are
 * followed by a refresh of the zoom entries. SetFullScreen records what it hides and, if it
 * changes the window's state, the old state and place, which leaving then uses.
 */
#include "ui/ViewMenu.h"

#include <QAction>
#include <QScreen>
#include <QWidget>

#include "ui/MainMenus.h"
#include "ui/PictureView.h"

TViewMenu::TViewMenu(const TMainActions& actions, TPictureView* view, QObject* parent)
    : QObject(parent), actions_(actions), view_(view) {
  for (QAction* option : {actions.Statistics, actions.TheoryCurve, actions.PopulationCurve, actions.Caption})
    connect(option, &QAction::triggered, this, &TViewMenu::ShowOptions);
  connect(actions.ZoomIn, &QAction::triggered, this, [this] { view_->ZoomIn(), ShowZoom(); });
  connect(actions.ZoomOut, &QAction::triggered, this, [this] { view_->ZoomOut(), ShowZoom(); });
  connect(actions.ActualSize, &QAction::triggered, this, [this] { view_->ActualSize(), ShowZoom(); });
  connect(actions.FullScreen, &QAction::toggled, this, &TViewMenu::SetFullScreen);
  // The window keeps these keys while its menu bar is hidden.
  view_->window()->addActions({actions.ZoomIn, actions.ZoomOut, actions.ActualSize, actions.FullScreen});
}

void TViewMenu::SetPresentationHides(const QList<QWidget*>& parts) {
  hides_.clear();
  for (QWidget* part : parts) hides_.append(part);
}

void TViewMenu::SetFullScreen(bool on) {
  QWidget* window = view_->window();
  // setChecked emits toggled, which calls this method again with the same `on`. That inner call
  // does the work, and the outer one then returns at the presenting_ test.
  if (actions_.FullScreen->isChecked() != on) actions_.FullScreen->setChecked(on);  // toggles back here
  if (on == presenting_) return;
  presenting_ = on;
  if (on) {
    hidden_.clear();
    for (const QPointer<QWidget>& part : hides_)
      if (part && part->isVisible()) {
        // Only parts visible now are recorded, so one that was already hidden stays hidden
        // afterwards.
        hidden_.append(part);
        part->hide();
      }
    // A window full screen already (the page's) keeps its place; only its
    // parts are hidden and shown again.
    wasFullScreen_ = window->isFullScreen();
    if (wasFullScreen_) return;
    // Both must be read before setGeometry and showFullScreen overwrite them.
    before_ = window->windowState();
    placeBefore_ = window->geometry();
    // Where no window manager takes the state, the window covers its screen itself.
    if (const QScreen* screen = window->screen()) window->setGeometry(screen->geometry());
    window->showFullScreen();
  } else {
    for (const QPointer<QWidget>& part : hidden_)
      if (part) part->show();
    hidden_.clear();
    if (wasFullScreen_) return;
    window->setWindowState(before_ & ~Qt::WindowFullScreen);
    // A maximized window gets its size from its state; setting the old rectangle too could undo
    // that.
    if (!(before_ & Qt::WindowMaximized)) window->setGeometry(placeBefore_);
  }
}

void TViewMenu::ShowOptions() {
  TPictureOptions options;
  options.Statistics = actions_.Statistics->isChecked();
  options.TheoryCurve = actions_.TheoryCurve->isChecked();
  options.PopulationCurve = actions_.PopulationCurve->isChecked();
  options.Caption = actions_.Caption->isChecked();
  view_->SetOptions(options);
}

// Between two steps the upper one wins: with steps at 100 and 150, a request for 120 ends at 150
// from either side, as the second loop climbs until the zoom is no longer below `percent`.
void TViewMenu::ZoomTo(int percent) {
  while (view_->ZoomPercent() > percent && view_->CanZoomOut()) view_->ZoomOut();
  while (view_->ZoomPercent() < percent && view_->CanZoomIn()) view_->ZoomIn();
  ShowZoom();
}

void TViewMenu::ShowZoom() {
  actions_.ZoomIn->setEnabled(view_->CanZoomIn());
  actions_.ZoomOut->setEnabled(view_->CanZoomOut());
}
