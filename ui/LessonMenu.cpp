#include "ui/LessonMenu.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QMenu>

#include "lesson/LessonFile.h"
#include "ui/Preferences.h"
#include "ui/RegularFile.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"

namespace {

// Shared by the open and the save dialog, so that both list the same files.
const char* const LessonFilter = "Samplora lessons (*.samplora)";

// Wide enough for a folder or two and the file's name; the whole path is in the tip.
constexpr int RecentLabelChars = 60;

}  // namespace

QString ShownPath(const QString& path) {
  const QString native = QDir::toNativeSeparators(path);
  QString shown;
  shown.reserve(native.size());
  for (const QChar c : native) {
    const ushort code = c.unicode();
    if (code < 0x20)
      shown += QChar(0x2400 + code);  // the Control Pictures block, in the same order
    else if (code == 0x7F)
      shown += QChar(0x2421);
    else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c.isSurrogate())
      // Lone surrogates too: a name that is not whole UTF-16 would draw as nothing.
      shown += QStringLiteral("<U+%1>").arg(QString::number(code, 16).toUpper(), 4, QChar('0'));
    else
      shown += c;
  }
  return shown;
}

QString RecentLessonLabel(int number, const QString& path, const QFontMetrics& metrics, int width) {
  const QString elided = metrics.elidedText(ShownPath(path), Qt::ElideMiddle, width);
  return QStringLiteral("&%1 %2").arg(number).arg(QString(elided).replace(QLatin1Char('&'), QLatin1String("&&")));
}

TLessonMenu::TLessonMenu(QMenu* file, QAction* before, TPreferences& prefs,
                         std::function<void(const TLesson&, const QString& path)> opened,
                         std::function<std::optional<TLesson>()> current, QObject* parent)
    : QObject(parent), prefs_(prefs), opened_(std::move(opened)), current_(std::move(current)) {
  OpenAction = new QAction(QStringLiteral("&Open Lesson..."), file);
  OpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  // Ctrl+L: no field of the window has a use for it.
  SaveAction = new QAction(QStringLiteral("Save &Lesson..."), file);
  SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  RecentMenu = new QMenu(QStringLiteral("&Recent Lessons"), file);
  file->insertAction(before, OpenAction);
  file->insertAction(before, SaveAction);
  file->insertMenu(before, RecentMenu);
  file->insertSeparator(before);
  connect(OpenAction, &QAction::triggered, this, &TLessonMenu::OpenClick);
  connect(SaveAction, &QAction::triggered, this, &TLessonMenu::Save);
  // A page's files are gone when it closes: nothing to reopen later.
  RecentMenu->menuAction()->setVisible(FilesPersist);
  ShowRecent();
}

void TLessonMenu::OpenClick() {
  ChooseFileToOpen("Open Lesson", LessonFilter,
                   [this](const std::string& path) { Open(QString::fromStdString(path)); });
}

void TLessonMenu::Open(const QString& path) {
  // Checked before the reader opens it: the window must not wait on a pipe.
  if (const std::string refused = NotRegularFileText(path.toStdString()); !refused.empty()) {
    ShowMessage(refused, AppTitle);
    return;
  }
  const TLessonRead read = ReadLessonFile(path.toStdString());
  if (!read.Ok()) {
    ShowMessage(read.Problem, AppTitle);
    return;
  }
  if (FilesPersist) {
    prefs_.RememberLesson(QDir::cleanPath(path));
    ShowRecent();
  }
  opened_(read.Lesson, path);
}

void TLessonMenu::Save() {
  const std::optional<TLesson> lesson = current_();
  if (!lesson) return;
  const std::string path = AskSaveFileName("Save Lesson", "lesson.samplora", LessonFilter);
  if (path.empty()) return;
  if (const std::string error = SaveLessonFile(path, *lesson); !error.empty()) {
    ShowMessage(error, AppTitle);
    return;
  }
  DeliverSavedFile(path);
  if (FilesPersist) {
    prefs_.RememberLesson(QDir::cleanPath(QString::fromStdString(path)));
    ShowRecent();
  }
}

void TLessonMenu::ShowRecent() {
  RecentMenu->clear();
  RecentMenu->setToolTipsVisible(true);
  const QFontMetrics metrics = RecentMenu->fontMetrics();
  const int width = metrics.averageCharWidth() * RecentLabelChars;
  int number = 0;
  for (const QString& path : prefs_.RecentLessons) {
    // Digits 1 .. 8 as the letters, then the file's name and its folder.
    QAction* entry = RecentMenu->addAction(RecentLessonLabel(++number, path, metrics, width));
    // Marked up by the program, so that a path's own < and & stay text.
    entry->setToolTip(QStringLiteral("<p>%1</p>").arg(ShownPath(path).toHtmlEscaped()));
    entry->setStatusTip(ShownPath(path));
    connect(entry, &QAction::triggered, this, [this, path] { Open(path); });
  }
  RecentMenu->setEnabled(!prefs_.RecentLessons.isEmpty());
}
