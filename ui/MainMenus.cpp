/*
 * Builds the main window's menu bar from top to bottom and hands back pointers to the entries, so
 * that other units can connect them without searching the menus. Plain entries and ticked ones go
 * through two small helpers; the play speeds and the statistics are made in loops over shared
 * tables, each loop filling an exclusive group and a list in the result. Start states are set
 * here, before anything is connected, so ticking an entry sets off no handler. The menus own the
 * entries, so the returned pointers last only as long as the bar's menus do.
 */
#include "ui/MainMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include "prob/statistics/StatisticTable.h"

namespace {

// The menu owns the new action. Without `keys` the shortcut list is empty and the entry is reached
// by mouse or by its & letter only.
QAction* Entry(QMenu* menu, const QString& text, const QList<QKeySequence>& keys = {}) {
  QAction* action = menu->addAction(text);
  action->setShortcuts(keys);
  return action;
}

// An entry that stays ticked while on; `key` may be empty.
QAction* Toggle(QMenu* menu, const QString& text, const QKeySequence& key, bool on) {
  // An empty key becomes an empty list, not a list holding one empty sequence, so the entry has no
  // shortcut at all.
  QAction* action = Entry(menu, text, key.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{key});
  action->setCheckable(true);
  action->setChecked(on);
  return action;
}

}  // namespace

TMainActions BuildMainMenus(QMenuBar* bar) {
  TMainActions a;
  QMenu* file = a.File = bar->addMenu(QStringLiteral("&File"));
  a.SaveData = Entry(file, QStringLiteral("Save &Data..."), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  a.SavePicture = Entry(file, QStringLiteral("Save &Picture..."), {QKeySequence(Qt::CTRL | Qt::Key_S)});
  file->addSeparator();
  a.Exit = Entry(file, QStringLiteral("E&xit"));
#ifdef Q_OS_WASM
  // Hidden rather than left out, so that a.Exit is a valid pointer on every platform and can be
  // connected without a check.
  a.Exit->setVisible(false);  // a page ends with its tab
#endif

  QMenu* edit = a.Edit = bar->addMenu(QStringLiteral("&Edit"));
  a.CopyData = Entry(edit, QStringLiteral("Copy &Data"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)});
  a.CopyPicture = Entry(edit, QStringLiteral("Copy &Picture"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
  a.CopySummary = Entry(edit, QStringLiteral("Copy S&ummary"));

  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  a.Statistics = Toggle(view, QStringLiteral("&Statistics"), QKeySequence(Qt::CTRL | Qt::Key_T), true);
  a.TheoryCurve = Toggle(view, QStringLiteral("&Theory Curve"), QKeySequence(Qt::CTRL | Qt::Key_N), false);
  a.PopulationCurve = Toggle(view, QStringLiteral("&Population Curve"), QKeySequence(Qt::CTRL | Qt::Key_P), false);
  a.Caption = Toggle(view, QStringLiteral("&Caption"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), false);
  view->addSeparator();
  a.SameAxis = Toggle(view, QStringLiteral("Same A&xis as the Population"), {}, false);
  a.Compare = Toggle(view, QStringLiteral("Co&mpare Sample Size..."), {}, false);
  a.WholeNumberBins = Toggle(view, QStringLiteral("&Whole-Number Bins"), {}, false);
  view->addSeparator();
  // Ctrl++ is Ctrl+Shift+= on many keyboards; Ctrl+= saves the Shift.
  a.ZoomIn = Entry(view, QStringLiteral("Zoom &In"),
                   {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  a.ZoomOut = Entry(view, QStringLiteral("Zoom &Out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  // Zoom starts at its lowest step, from which TPictureView::CanZoomOut is false.
  a.ZoomOut->setEnabled(false);
  a.ActualSize = Entry(view, QStringLiteral("&Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
  a.FullScreen = Toggle(view, QCoreApplication::translate("MainMenus", "&Full Screen"), QKeySequence(Qt::Key_F11), false);

  QMenu* simulation = bar->addMenu(QStringLiteral("&Simulation"));
  a.PlayPause = Entry(simulation, QStringLiteral("&Play"), {QKeySequence(Qt::Key_F5)});
  QMenu* speed = simulation->addMenu(QStringLiteral("Spee&d"));
  // A QActionGroup is exclusive by default: ticking one speed clears the one before. The submenu
  // is its parent and deletes it.
  auto* speeds = new QActionGroup(speed);
  for (int perSecond : LessonPlaySpeeds) {
    // Each entry's first digit that no earlier entry took is its letter.
    const QString digits = QString::number(perSecond);
    // The index of the digit that gets the &: 100 gives "1&00 per second", with 0 as its letter,
    // while a speed of 5 would give "&5 per second". A new speed whose first digit is already
    // taken needs a case of its own here.
    const qsizetype letter = perSecond == 100 ? 1 : 0;
    QAction* action = speed->addAction(perSecond == 0 ? QStringLiteral("&Fastest")
                                                      : digits.left(letter) + '&' + digits.mid(letter) +
                                                            QStringLiteral(" per second"));
    action->setCheckable(true);
    action->setChecked(perSecond == LessonStartSpeed);
    // Handlers can read the speed from here, whatever the entry's text says; 0 stands for Fastest.
    action->setData(perSecond);
    speeds->addAction(action);
    a.Speeds.append(action);
  }
  a.Samples = Entry(simulation, QStringLiteral("Sa&mples..."), {QKeySequence(Qt::CTRL | Qt::Key_M)});
  a.SetSeed = Entry(simulation, QStringLiteral("Set &Seed..."), {QKeySequence(Qt::Key_F6)});
  QMenu* statistic = simulation->addMenu(QStringLiteral("S&tatistic"));
  auto* statistics = new QActionGroup(statistic);
  // Runs in index order, so an action's place in StatisticChoices is its statistic's index; a
  // handler may rely on that, as these actions carry no data.
  for (int s = 0; s < StatisticCount; ++s) {
    QAction* action = statistic->addAction(QString::fromUtf8(StatisticMenuTexts[s]));
    action->setCheckable(true);
    action->setChecked(s == StatisticIndex(TStatistic::Mean));
    statistics->addAction(action);
    a.StatisticChoices.append(action);
  }

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  a.HowToUse = Entry(help, QStringLiteral("&How to Use"), {QKeySequence(Qt::Key_F1)});
  help->addSeparator();
  a.About = Entry(help, QStringLiteral("&About..."));
  return a;
}
