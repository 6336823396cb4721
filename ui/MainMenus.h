#pragma once

#include <QList>

#include "lesson/TLesson.h"

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// The main window's menu entries, named by what they do.
struct TMainActions {
  QMenu* File = nullptr;  // the menus other units add entries to
  QMenu* Edit = nullptr;
  QAction* SaveData = nullptr;
  QAction* SavePicture = nullptr;
  QAction* Exit = nullptr;
  QAction* CopyData = nullptr;
  QAction* CopyPicture = nullptr;
  QAction* CopySummary = nullptr;  // the picture's numbers, tab-separated
  QAction* Statistics = nullptr;
  QAction* TheoryCurve = nullptr;
  QAction* PopulationCurve = nullptr;
  QAction* Caption = nullptr;  // what the picture shows, in a line under it
  QAction* SameAxis = nullptr;
  QAction* Compare = nullptr;  // ticked while a comparison is shown
  QAction* WholeNumberBins = nullptr;
  QAction* ZoomIn = nullptr;
  QAction* ZoomOut = nullptr;
  QAction* ActualSize = nullptr;
  QAction* FullScreen = nullptr;  // the picture alone on the whole screen, ticked while so
  QAction* PlayPause = nullptr;
  QList<QAction*> Speeds;  // samples per second in data(), 0 for Fastest
  QAction* Samples = nullptr;
  QAction* SetSeed = nullptr;
  QList<QAction*> StatisticChoices;  // one per statistic, by StatisticIndex
  QAction* HowToUse = nullptr;
  QAction* About = nullptr;
};

// Fills `bar` with File, Edit, View, Simulation and Help, their entries,
// shortcuts and start states; nothing is connected yet.
TMainActions BuildMainMenus(QMenuBar* bar);
