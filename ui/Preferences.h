#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TLesson;
struct TMainActions;

// What the window remembers of its user between starts; the run settings are
// not among them (they come from the start values or a lesson).
struct TPreferences {
  bool Statistics = true;
  bool TheoryCurve = false;
  bool PopulationCurve = false;
  int ZoomPercent = 100;
  int PlaySpeed = 20;       // samples per second, 0 for Fastest (LessonPlaySpeeds)
  QByteArray Geometry;      // QWidget::saveGeometry; empty before the first close
  QStringList RecentLessons;  // most recent first, at most MaxRecentLessons

  static constexpr int MaxRecentLessons = 8;
  // The longest path, in UTF-8 bytes, that the recent lessons keep (PATH_MAX).
  static constexpr int MaxLessonPathBytes = 4096;

  // Whether `path` may stand among the recent lessons: not empty, no NUL, at
  // most MaxLessonPathBytes.
  static bool RememberableLesson(const QString& path);
  // Puts `path` first among the recent lessons, once, keeping the newest 8;
  // a path that is not rememberable is left out.
  void RememberLesson(const QString& path);
  // Takes the view options, zoom and speed of `lesson`.
  void TakeLessonView(const TLesson& lesson);
  // A lesson at the start settings with these view options, zoom and speed.
  TLesson AsLessonView() const;
};

// Checks the view options and speed of `p` in the menus (nothing is triggered).
void ShowPreferences(const TPreferences& p, const TMainActions& actions);
// Takes the view options and speed checked in the menus into `p`.
void TakePreferences(TPreferences& p, const TMainActions& actions);

// The user's preferences from QSettings; start values where none are stored
// or a stored one is of the wrong type or out of range. The recent lessons
// keep the rememberable ones, cleaned and once each.
TPreferences LoadPreferences();
// Stores `preferences` in QSettings; empty when they were kept, else the words
// saying that and why they were not (the folder or file refused them).
QString SavePreferences(const TPreferences& preferences);
