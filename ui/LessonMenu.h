#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "lesson/TLesson.h"

class QAction;
class QMenu;
class QFontMetrics;
struct TPreferences;

// `path` as a menu may show it: native separators, each control character as
// its picture (a tab as U+2409), each invisible format character (such as the
// right-to-left override U+202E) named as <U+202E>; the path itself is not changed.
QString ShownPath(const QString& path);
// The entry `number` of Recent Lessons for `path`: its digit as the letter,
// then ShownPath, elided in the middle to `width` pixels of `metrics`, with
// every & doubled so that none becomes a letter.
QString RecentLessonLabel(int number, const QString& path, const QFontMetrics& metrics, int width);

// The lesson entries of the File menu: Open Lesson..., Save Lesson... and
// Recent Lessons (the last eight, kept in the preferences; not in the browser,
// whose files do not stay; each entry elided to a width the screen holds, the
// whole path in its tip). A lesson that
// cannot be opened or saved is reported in a message box naming the file;
// nothing else changes then.
class TLessonMenu : public QObject {
  Q_OBJECT

 public:
  // `opened` receives every lesson read and the path it was read from;
  // `current` gives the lesson of the run shown (nothing without a run).
  // Inserts the entries before `before`.
  TLessonMenu(QMenu* file, QAction* before, TPreferences& prefs,
              std::function<void(const TLesson&, const QString& path)> opened,
              std::function<std::optional<TLesson>()> current, QObject* parent);

  // Reads the lesson at `path` (UTF-8) and hands it on, or says why not.
  void Open(const QString& path);
  // Asks where to save the lesson of the run shown and writes it all or nothing.
  void Save();

  QAction* OpenAction = nullptr;
  QAction* SaveAction = nullptr;
  QMenu* RecentMenu = nullptr;

 private:
  void OpenClick();
  // Rebuilds Recent Lessons from the preferences.
  void ShowRecent();

  TPreferences& prefs_;
  std::function<void(const TLesson&, const QString& path)> opened_;
  std::function<std::optional<TLesson>()> current_;
};
