#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "lesson/TLesson.h"

class QAction;
class QMenu;
struct TPreferences;

// The lesson entries of the File menu: Open Lesson..., Save Lesson... and
// Recent Lessons (the last eight, kept in the preferences; not in the browser,
// whose files do not stay). A lesson that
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
