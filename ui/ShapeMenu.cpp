/*
 * Turns clicks on the shape entries into requests for a changed run shape. A handler copies the
 * shape in force, changes one field and passes the copy to Choose, which asks the callback and
 * then sets the ticks from whichever shape holds. The handlers listen to triggered, which
 * setChecked does not emit, so updating ticks never starts another request.
 */
#include "ui/ShapeMenu.h"

#include <QAction>
#include <QMenu>

#include <utility>

#include "prob/statistics/StatisticTable.h"
#include "sim/TSettings.h"
#include "ui/MainMenus.h"
#include "ui/WholeNumberF.h"
#include "ui/widgets/MessageBox.h"

// `actions` is kept by reference, so it must outlive this object.
TShapeMenu::TShapeMenu(const TMainActions& actions, QWidget* dialogParent, TApply apply, QObject* parent)
    : QObject(parent), actions_(actions), apply_(std::move(apply)) {
  for (int s = 0; s < StatisticCount; ++s) {
    connect(actions.StatisticChoices[s], &QAction::triggered, this, [this, s] {
      TRunShape shape = shape_;
      shape.Statistic = static_cast<TStatistic>(s);
      Choose(shape);
    });
  }
  connect(actions.SameAxis, &QAction::triggered, this, [this](bool on) {
    TRunShape shape = shape_;
    shape.SameAxis = on;
    Choose(shape);
  });
  connect(actions.WholeNumberBins, &QAction::triggered, this, [this](bool on) {
    TRunShape shape = shape_;
    shape.WholeNumberBins = on;
    Choose(shape);
  });
  connect(actions.Compare, &QAction::triggered, this, &TShapeMenu::CompareClick);
  // A greyed Whole-Number Bins says why when pointed at.
  for (QObject* holder : actions.WholeNumberBins->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder)) menu->setToolTipsVisible(true);

  // The run's own sample size bounds the choice when it is applied; the form
  // only keeps it a size a sample can hold.
  CompareForm = new TWholeNumberForm(dialogParent, QStringLiteral("Compare Sample Size"),
                                     QStringLiteral("Also show the statistic of the first &M2 values of each sample:"),
                                     1, MaxObservations - 1, CompareRangeText(MaxObservations));
  connect(CompareForm, &TWholeNumberForm::NumberChosen, this, [this](uint64_t m2) {
    TRunShape shape = shape_;
    shape.Compare = static_cast<int>(m2);
    // Only an accepted size is remembered: after 12 is taken and the comparison ended, the dialog
    // offers 12 again, while a refused 12 leaves the earlier size.
    if (Choose(shape)) lastCompare_ = shape.Compare;
  });
}

void TShapeMenu::CompareClick() {
  // The entry is ticked while a comparison is shown: choosing it again ends it.
  if (shape_.Compare > 0) {
    TRunShape shape = shape_;
    shape.Compare = 0;
    Choose(shape);
    return;
  }
  // The click has already ticked the entry, but nothing is compared until a number is accepted, so
  // a cancelled dialog must leave it unticked.
  actions_.Compare->setChecked(false);
  CompareForm->ShowWith(static_cast<uint64_t>(lastCompare_));
}

void TShapeMenu::Show(const TRunShape& shape) {
  shape_ = shape;
  actions_.StatisticChoices[StatisticIndex(shape.Statistic)]->setChecked(true);
  actions_.SameAxis->setChecked(shape.SameAxis);
  actions_.Compare->setChecked(shape.Compare > 0);
  actions_.WholeNumberBins->setChecked(shape.WholeNumberBins);
}

bool TShapeMenu::Choose(const TRunShape& shape) {
  if (const std::string problem = apply_(shape); !problem.empty()) {
    // Qt changed the clicked entry's tick before the callback was asked; showing the unchanged
    // shape_ puts it back before the message appears.
    Show(shape_);
    ShowMessage(problem, "Error");
    return false;
  }
  Show(shape);
  return true;
}

void TShapeMenu::AllowWholeNumberBins(bool possible) {
  actions_.WholeNumberBins->setEnabled(possible);
  actions_.WholeNumberBins->setToolTip(possible ? QString()
                                                : tr("Only for a distribution whose values are whole numbers"));
}
