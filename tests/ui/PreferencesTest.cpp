// Preferences from a corrupt or hostile settings file: the window still opens
// on the screen with the start values or the stored ones made to fit, the
// recent lessons show as one line each, and a save that fails is said.
#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lesson/LessonFile.h"
#include "tests/ui/MainFormParts.h"
#include "ui/LessonMenu.h"
#include "ui/MainF.h"
#include "ui/Preferences.h"
#include "ui/WindowPlacement.h"
#include "ui/widgets/MessageBox.h"

namespace {

using Message = std::pair<std::string, std::string>;  // text, caption

// The bytes QWidget::saveGeometry writes for a normal window at `frame` with
// no frame around its client area: what a settings file may hold, whatever
// the numbers.
QByteArray GeometryBytes(QRect frame) {
  // QByteArray grows as the stream writes into it, so the order and width of each value below are
  // the whole format. A field left out or given another integer type shifts all that follow it.
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  // A fixed stream version keeps the encoding of the rectangles the same whichever Qt runs the
  // test.
  stream.setVersion(QDataStream::Qt_4_0);
  // The primary screen's real width goes in because restoreGeometry refuses bytes whose stored
  // width differs much from the screen's. A made-up width could get a row turned down for that and
  // not for the fault it is about.
  stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << frame << qint32(0) << quint8(0) << quint8(0)
         << qint32(QGuiApplication::primaryScreen()->geometry().width()) << frame;
  return bytes;
}

std::string Text(QRect r) {
  return (QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())).toStdString();
}

// The area left after task bars and docks, which may be smaller than the screen and need not start
// at 0,0.
QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Where a window with no preferences opens.
QRect StartPlace() {
  // The form is never shown, only placed. The caller must not have stored a geometry yet, or the
  // result is no longer the start place.
  TMainForm form;
  form.PlaceOnScreen();
  return form.geometry();
}

TEST(PreferencesTest, TheGeometryBytesAreTheOnesQtReads) {
  // Small and near the origin, so that restoreGeometry, which itself moves windows onto the
  // screen, has no reason to change it.
  const QRect place(40, 30, 500, 350);
  QWidget plain;
  ASSERT_TRUE(plain.restoreGeometry(GeometryBytes(place)));
  EXPECT_EQ(plain.geometry(), place) << "the other rows test nothing if this fails";
}

TEST(PreferencesTest, CorruptValuesGiveAWindowOnTheScreenWithStartOrFittedValues) {
  enum TPlace { Start, Fitted };  // Fitted: the stored size cut to the screen, moved onto it
  const QRect available = Available();
  // Taken before the loop stores anything, since the Start rows are compared with it exactly.
  const QRect start = StartPlace();
  // Each row stores only the keys it is about, and the rest stay absent. The row beyond the right
  // edge uses right(), which is the last column inside: on an area from 0 and 1920 wide it is
  // 1919, so the window begins at 1929 and no column of it is on that screen.
  const struct {
    const char* what;
    std::vector<std::pair<const char*, QVariant>> stored;
    TPlace place;
    QRect saved;  // for Fitted
  } cases[] = {
      {"3000 x 2000 on a smaller screen", {{"window/geometry", GeometryBytes({0, 0, 3000, 2000})}}, Fitted, {0, 0, 3000, 2000}},
      {"100000 x 100000", {{"window/geometry", GeometryBytes({0, 0, 100000, 100000})}}, Fitted, {0, 0, 100000, 100000}},
      {"partly off the right and bottom", {{"window/geometry", GeometryBytes({500, 400, 790, 560})}}, Fitted, {500, 400, 790, 560}},
      {"partly off the top left", {{"window/geometry", GeometryBytes({-300, -200, 790, 560})}}, Fitted, {-300, -200, 790, 560}},
      {"off every screen, far left", {{"window/geometry", GeometryBytes({-50000, -50000, 790, 560})}}, Start, {}},
      {"off every screen, beyond the right", {{"window/geometry", GeometryBytes({available.right() + 10, 0, 790, 560})}}, Start, {}},
      {"a negative size", {{"window/geometry", GeometryBytes({10, 10, -400, -300})}}, Start, {}},
      {"a zero size", {{"window/geometry", GeometryBytes({10, 10, 0, 0})}}, Start, {}},
      {"geometry as a number", {{"window/geometry", 42}}, Start, {}},
      {"geometry as words", {{"window/geometry", QStringLiteral("banana")}}, Start, {}},
      {"geometry cut short", {{"window/geometry", GeometryBytes({0, 0, 790, 560}).left(9)}}, Start, {}},
      {"geometry of another magic", {{"window/geometry", QByteArray(40, '\x7f')}}, Start, {}},
      {"truth values as other words",
       {{"view/statistics", QStringLiteral("banana")}, {"view/normalCurve", QStringLiteral("yes please")},
        {"view/populationCurve", QStringList{"1", "2"}}},
       Start, {}},
      {"zoom and speed as NaN text", {{"view/zoom", QStringLiteral("nan")}, {"play/speed", QStringLiteral("NaN")}}, Start, {}},
      {"zoom and speed as NaN numbers",
       {{"view/zoom", std::numeric_limits<double>::quiet_NaN()}, {"play/speed", std::numeric_limits<double>::infinity()}},
       Start, {}},
      {"zoom and speed out of every range", {{"view/zoom", 1e300}, {"play/speed", -5}}, Start, {}},
      {"zoom between steps", {{"view/zoom", 125.5}, {"play/speed", QStringLiteral("20.5")}}, Start, {}},
      {"recent lessons as a number", {{"lessons/recent", 7}}, Start, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one settings file, so a key left from the row before would decide this one.
    // The values must be in place before the form is made.
    QSettings().clear();
    for (const auto& [key, value] : c.stored) QSettings().setValue(QLatin1String(key), value);
    TMainForm form;
    const TMainFormParts parts{form};
    form.PlaceOnScreen();
    const QRect got = form.geometry();
    // Checked for both kinds of row: whatever was stored, no edge may lie outside the available
    // area.
    EXPECT_TRUE(available.contains(got)) << "placed at " << Text(got) << " on " << Text(available);
    if (c.place == Start) {
      EXPECT_EQ(got, start) << Text(got) << " instead of " << Text(start);
      EXPECT_EQ(form.windowState(), Qt::WindowNoState);
    } else {
      // Cut first, then raised to the minimum, so the minimum wins if the two conflict. On an 800
      // x 600 area a saved 3000 x 2000 becomes 800 x 600, while 790 x 560 keeps its size unless
      // the minimum is larger. The position is covered by the containment check above.
      EXPECT_EQ(got.size(), c.saved.size().boundedTo(available.size()).expandedTo(form.minimumSize()));
    }
    // These hold in every row, as none stores a usable value for them: a zoom of 125.5 gives 100,
    // not the nearest step, and a speed of 20.5 or -5 leaves the entry for 20 checked.
    EXPECT_TRUE(parts.Actions.Statistics->isChecked());
    EXPECT_FALSE(parts.Actions.TheoryCurve->isChecked());
    EXPECT_FALSE(parts.Actions.PopulationCurve->isChecked());
    EXPECT_EQ(parts.View->ZoomPercent(), 100);
    for (QAction* speed : parts.Actions.Speeds) EXPECT_EQ(speed->isChecked(), speed->data().toInt() == 20);
    EXPECT_FALSE(parts.Lessons->RecentMenu->isEnabled());
  }
}

TEST(PreferencesTest, ASavedPlaceOnASecondScreenStaysThereCutToIt) {
  // The screens are passed in as plain rectangles, so two of them can be tested on a machine with
  // one. They meet at x = 1920, the first column of the second.
  const QList<QRect> screens = {{0, 0, 1920, 1170}, {1920, 0, 1280, 1024}};
  const QSize minimum(775, 420);
  // The screen sharing the larger part of the saved window is the one expected. {1800, 10, 300,
  // 200} has 120 columns on the first and 180 on the second, so it goes to the second and x moves
  // to 1920. {3100, 900, 800, 600} fits the second in size, so only its corner moves: x to 1920 +
  // 1280 - 800 = 2400, y to 1024 - 600 = 424.
  const struct {
    QRect saved;
    std::optional<QRect> expected;
  } cases[] = {
      {{100, 50, 800, 600}, QRect(100, 50, 800, 600)},         // as it was
      {{0, 0, 3000, 2000}, QRect(0, 0, 1920, 1170)},           // the first screen's area
      {{2000, 100, 3000, 2000}, QRect(1920, 0, 1280, 1024)},   // mostly on the second
      {{3100, 900, 800, 600}, QRect(2400, 424, 800, 600)},     // pulled back onto the second
      {{1800, 10, 300, 200}, QRect(1920, 10, 775, 420)},       // mostly on the second, never below the minimum
      {{5000, 5000, 800, 600}, std::nullopt},                  // off both
      {{100, 100, -800, 600}, std::nullopt},
      {{0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}, QRect(0, 0, 1920, 1170)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text(c.saved));
    const std::optional<QRect> got = RestoredGeometry(c.saved, minimum, screens);
    EXPECT_EQ(got, c.expected) << (got ? Text(*got) : "nothing");
  }
}

// A stored recent list with what a corrupt or hostile file may hold; the
// files with a tab and a right-to-left override in their names exist.
TEST(PreferencesTest, RecentLessonsAreBoundedCleanedAndOnce) {
  std::vector<Message> messages;
  // Boxes are collected here so that the check after each opening can show the text of an
  // unexpected one.
  const TMessageHandler previous =
      SetMessageHandler([&](const std::string& text, const std::string& caption) { messages.emplace_back(text, caption); });
  QTemporaryDir dir;
  const QString tab = dir.filePath(QStringLiteral("week\t2.samplora"));
  const QString override = dir.filePath(QStringLiteral("exe.\u202Enalp.samplora"));
  const QString amp = dir.filePath(QStringLiteral("R&D.samplora"));
  // Only these three exist on disk; the long paths below are made up and are never opened.
  for (const QString& path : {tab, override, amp}) ASSERT_EQ(SaveLessonFile(path.toStdString(), TLesson{}), "");
  const QString megabyte = QStringLiteral("/") + QString(1 << 20, QLatin1Char('a')) + QStringLiteral(".samplora");
  const QString deep = QStringLiteral("/") + QString(3000, QLatin1Char('d')) + QStringLiteral("/end.samplora");
  // Nine paths are stored and four remain, in stored order: tab, override, amp, deep. The megabyte
  // path, the empty one and the one with a NUL go, and so do the two repeats of tab, one of them
  // spelled with "/./", which only a comparison of tidied paths finds.
  QSettings().setValue(QStringLiteral("lessons/recent"),
                       QStringList{megabyte, tab, dir.path() + QStringLiteral("/./week\t2.samplora"), override,
                                   QString(), QStringLiteral("/nul") + QChar(0) + QStringLiteral("here.samplora"),
                                   amp, tab, deep});
  TMainForm form;
  const TMainFormParts parts{form};
  form.show();
  const QList<QAction*> entries = parts.Lessons->RecentMenu->actions();
  ASSERT_EQ(entries.size(), 4) << "the 1 MB path and the empty one left out, the same file once";
  const QFontMetrics metrics = parts.Lessons->RecentMenu->fontMetrics();
  for (QAction* entry : entries) {
    SCOPED_TRACE(entry->text().toStdString());
    for (const QChar c : entry->text()) {
      EXPECT_NE(c.category(), QChar::Other_Control) << "a control character would split the line";
      EXPECT_NE(c.category(), QChar::Other_Format) << "a bidi override would reverse the line";
    }
    // The 3000-letter folder is what tests this: unshortened, its entry would be far wider than
    // the screen.
    EXPECT_LT(metrics.horizontalAdvance(entry->text()), QGuiApplication::primaryScreen()->availableGeometry().width() / 2);
  }
  EXPECT_TRUE(entries[0]->text().contains(QChar(0x2409))) << "the tab shown as its picture";
  EXPECT_TRUE(entries[1]->text().contains(QStringLiteral("<U+202E>")));
  // In an action's text Qt takes a single & as the mark of a shortcut letter and shows && as one
  // &. The status tip has no such rule, so it is compared below with the & as it is.
  EXPECT_TRUE(entries[2]->text().contains(QStringLiteral("R&&D"))) << "& is no letter";
  EXPECT_TRUE(entries[3]->text().contains(QStringLiteral("end.samplora"))) << "elided in the middle";
  EXPECT_TRUE(entries[3]->toolTip().contains(QDir::toNativeSeparators(deep))) << "the whole path in the tip";
  EXPECT_EQ(entries[2]->statusTip(), QDir::toNativeSeparators(amp));
  // The label is shown clean; the entry opens the file by its real name.
  // Opening a lesson rebuilds the menu, so each entry is looked up afresh.
  for (const QString& path : {tab, override}) {
    SCOPED_TRACE(path.toStdString());
    QAction* entry = nullptr;
    // Matched by status tip, as the label may be shortened and has its & doubled. ShownPath gives
    // the same cleaned text the tip carries.
    for (QAction* candidate : parts.Lessons->RecentMenu->actions())
      if (candidate->statusTip() == ShownPath(path)) entry = candidate;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.front().first);
    EXPECT_TRUE(form.Session().Ready());
  }
  SetMessageHandler(previous);
}

TEST(PreferencesTest, APathTooLongToOpenIsNotRemembered) {
  TPreferences p;
  p.RememberLesson(QStringLiteral("/a.samplora"));
  p.RememberLesson(QString(TPreferences::MaxLessonPathBytes, QLatin1Char('a')));  // fits
  p.RememberLesson(QString(TPreferences::MaxLessonPathBytes + 1, QLatin1Char('a')));
  // The limit counts bytes, not letters. Were it 10, this would be 6 letters but 12 bytes, and so
  // refused.
  p.RememberLesson(QString(TPreferences::MaxLessonPathBytes / 2 + 1, QChar(0xE9)));  // two bytes each in UTF-8
  // The newest comes first, and a refused path leaves the list as it was.
  EXPECT_EQ(p.RecentLessons, QStringList({QString(TPreferences::MaxLessonPathBytes, QLatin1Char('a')),
                                          QStringLiteral("/a.samplora")}));
}

// The ways a settings file can refuse a save: its folder read-only (a root
// user writes there anyway), a folder where the file should be (anyone is refused).
TEST(PreferencesTest, PreferencesThatCannotBeSavedAreSaidOnce) {
  const QString file = QSettings().fileName();
  const QString folder = QFileInfo(file).absolutePath();
  const struct {
    const char* what;
    bool needsNonRoot;
    std::function<void()> refuse;
    std::function<void()> mend;
  } cases[] = {
      {"a read-only folder", true,
       [&] {
         // With the file gone a save has to create it, which needs write permission on the folder.
         // The owner's execute right stays, so that paths inside can still be looked up.
         QFile::remove(file);
         QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
       },
       [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }},
      {"a folder in the file's place", false,
       [&] {
         // mkpath cannot make a folder where a file already stands.
         QFile::remove(file);
         QDir().mkpath(file);
       },
       [&] { QDir(file).removeRecursively(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsNonRoot && geteuid() == 0) {
      std::cout << "[  SKIPPED ] " << c.what << ": root writes into a read-only folder; the next row covers it\n";
      // Leaves out this row only; GTEST_SKIP would return from the whole test.
      continue;
    }
    QSettings().clear();
    // Writes the cleared settings out now, while saving still works, so that no pending change is
    // left to fail later.
    QSettings().sync();
    // The folder may not exist yet, and its permissions can only be changed once it does.
    QDir().mkpath(folder);
    std::vector<Message> messages;
    const TMessageHandler previous = SetMessageHandler(
        [&](const std::string& text, const std::string& caption) { messages.emplace_back(text, caption); });
    {
      TMainForm form;
      form.show();
      // Refused only after the form is up, so the save made on closing is the one that fails. The
      // form is also destroyed before the mending, so a second message from its destructor would
      // be counted too.
      c.refuse();
      form.close();
    }
    // Mending and putting the handler back come before the first ASSERT, which returns on failure:
    // later tests would otherwise meet a folder they cannot write, and a handler referring to a
    // vector that is gone.
    c.mend();
    SetMessageHandler(previous);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, AppTitle);
    EXPECT_NE(messages[0].first.find(QDir::toNativeSeparators(file).toStdString()), std::string::npos)
        << messages[0].first;
    EXPECT_NE(messages[0].first.find("cannot be written"), std::string::npos) << messages[0].first;
  }
  // Mended, a save is silent again (the test's handler fails on any box).
  TMainForm form;
  form.show();
  form.close();
}

}  // namespace
