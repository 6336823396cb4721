#include "ui/ViewMenu.h"

#include <QAction>

#include "ui/MainMenus.h"
#include "ui/PictureView.h"

TViewMenu::TViewMenu(const TMainActions& actions, TPictureView* view, QObject* parent)
    : QObject(parent), actions_(actions), view_(view) {
  for (QAction* option : {actions.Statistics, actions.TheoryCurve, actions.PopulationCurve, actions.Caption})
    connect(option, &QAction::triggered, this, &TViewMenu::ShowOptions);
  connect(actions.ZoomIn, &QAction::triggered, this, [this] { view_->ZoomIn(), ShowZoom(); });
  connect(actions.ZoomOut, &QAction::triggered, this, [this] { view_->ZoomOut(), ShowZoom(); });
  connect(actions.ActualSize, &QAction::triggered, this, [this] { view_->ActualSize(), ShowZoom(); });
}

void TViewMenu::ShowOptions() {
  TPictureOptions options;
  options.Statistics = actions_.Statistics->isChecked();
  options.TheoryCurve = actions_.TheoryCurve->isChecked();
  options.PopulationCurve = actions_.PopulationCurve->isChecked();
  options.Caption = actions_.Caption->isChecked();
  view_->SetOptions(options);
}

void TViewMenu::ZoomTo(int percent) {
  while (view_->ZoomPercent() > percent && view_->CanZoomOut()) view_->ZoomOut();
  while (view_->ZoomPercent() < percent && view_->CanZoomIn()) view_->ZoomIn();
  ShowZoom();
}

void TViewMenu::ShowZoom() {
  actions_.ZoomIn->setEnabled(view_->CanZoomIn());
  actions_.ZoomOut->setEnabled(view_->CanZoomOut());
}
