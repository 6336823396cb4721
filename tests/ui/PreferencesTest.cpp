// Preferences from a corrupt or hostile settings file: the window still opens
// on the screen with the start values or the stored ones made to fit.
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
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(QDataStream::Qt_4_0);
  stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << frame << qint32(0) << quint8(0) << quint8(0)
         << qint32(QGuiApplication::primaryScreen()->geometry().width()) << frame;
  return bytes;
}

std::string Text(QRect r) {
  return (QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())).toStdString();
}

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Where a window with no preferences opens.
QRect StartPlace() {
  TMainForm form;
  form.PlaceOnScreen();
  return form.geometry();
}

TEST(PreferencesTest, TheGeometryBytesAreTheOnesQtReads) {
  const QRect place(40, 30, 500, 350);
  QWidget plain;
  ASSERT_TRUE(plain.restoreGeometry(GeometryBytes(place)));
  EXPECT_EQ(plain.geometry(), place) << "the other rows test nothing if this fails";
}

TEST(PreferencesTest, CorruptValuesGiveAWindowOnTheScreenWithStartOrFittedValues) {
  enum TPlace { Start, Fitted };  // Fitted: the stored size cut to the screen, moved onto it
  const QRect available = Available();
  const QRect start = StartPlace();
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QSettings().clear();
    for (const auto& [key, value] : c.stored) QSettings().setValue(QLatin1String(key), value);
    TMainForm form;
    const TMainFormParts parts{form};
    form.PlaceOnScreen();
    const QRect got = form.geometry();
    EXPECT_TRUE(available.contains(got)) << "placed at " << Text(got) << " on " << Text(available);
    if (c.place == Start) {
      EXPECT_EQ(got, start) << Text(got) << " instead of " << Text(start);
      EXPECT_EQ(form.windowState(), Qt::WindowNoState);
    } else {
      EXPECT_EQ(got.size(), c.saved.size().boundedTo(available.size()).expandedTo(form.minimumSize()));
    }
    EXPECT_TRUE(parts.Actions.Statistics->isChecked());
    EXPECT_FALSE(parts.Actions.TheoryCurve->isChecked());
    EXPECT_FALSE(parts.Actions.PopulationCurve->isChecked());
    EXPECT_EQ(parts.View->ZoomPercent(), 100);
    for (QAction* speed : parts.Actions.Speeds) EXPECT_EQ(speed->isChecked(), speed->data().toInt() == 20);
  }
}

TEST(PreferencesTest, ASavedPlaceOnASecondScreenStaysThereCutToIt) {
  const QList<QRect> screens = {{0, 0, 1920, 1170}, {1920, 0, 1280, 1024}};
  const QSize minimum(775, 420);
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

}  // namespace
