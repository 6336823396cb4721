/*
 * Moves the user's preferences between a TPreferences, QSettings, the menu actions and the view
 * part of a lesson. Loading accepts no stored value unseen: one of the wrong type, or a number
 * outside its list, gives way to the start value. Loading and saving share their keys, so a key
 * changed in one must change in the other. The two menu functions leave the zoom, the geometry and
 * the recent lessons alone.
 */
#include "ui/Preferences.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <optional>

#include "lesson/TLesson.h"
#include "ui/MainMenus.h"

namespace {

// A whole number stored as one, or as its text; QVariant would round 20.5,
// and turning NaN into an int is undefined.
std::optional<int> WholeNumber(const QVariant& stored) {
  if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Float) {
    const double value = stored.toDouble();
    // These tests come before the cast, which is undefined for a value that int cannot hold: 20.0
    // gives 20, while 20.5, NaN and 1e10 give nothing.
    if (!std::isfinite(value) || value != std::trunc(value) || std::abs(value) > 1e9) return std::nullopt;
    return static_cast<int>(value);
  }
  if (stored.typeId() != QMetaType::Int && stored.typeId() != QMetaType::LongLong &&
      stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::QByteArray)
    return std::nullopt;
  // Text reaches this point too: "20" gives 20, and text that is no number clears ok.
  bool ok = false;
  const int value = stored.toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Taking the array by reference lets N be deduced from the list. A key that is not stored arrives
// as an invalid QVariant, which WholeNumber turns down, so it gives `fallback` just as a number
// missing from the list does.
template <std::size_t N>
int OneOf(const QVariant& stored, const int (&allowed)[N], int fallback) {
  const std::optional<int> value = WholeNumber(stored);
  return value && std::find(std::begin(allowed), std::end(allowed), *value) != std::end(allowed) ? *value : fallback;
}

// A truth value stored as one or as the text QSettings writes for it; any
// other text (which QVariant would call true) gives `fallback`.
bool Truth(const QVariant& stored, bool fallback) {
  if (stored.typeId() == QMetaType::Bool) return stored.toBool();
  if (stored.typeId() != QMetaType::QString) return fallback;
  const QString text = stored.toString().trimmed().toLower();
  if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
  if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
  return fallback;
}

// A single string counts as a list of one, because a QSettings file can give back a one-entry list
// in that form.
QStringList RecentLessonsStored(const QVariant& stored) {
  if (stored.typeId() != QMetaType::QStringList && stored.typeId() != QMetaType::QVariantList &&
      stored.typeId() != QMetaType::QString)
    return {};
  QStringList recent;
  for (const QString& path : stored.toStringList()) {
    if (!TPreferences::RememberableLesson(path)) continue;
    const QString clean = QDir::cleanPath(path);
    // Compared after cleaning, so that "/a/../b" and "/b" take one place. The first of two equal
    // paths stays, which is the more recent one.
    if (!recent.contains(clean)) recent.append(clean);
    if (recent.size() == TPreferences::MaxRecentLessons) break;
  }
  return recent;
}

}  // namespace

// The early length test turns away nothing that the last one would accept, since UTF-8 needs at
// least one byte for each QChar. The last test is still needed: 3000 characters of three bytes
// each pass the first but make 9000 bytes.
bool TPreferences::RememberableLesson(const QString& path) {
  // The length first: a corrupt entry megabytes long is refused without a copy in UTF-8.
  return !path.isEmpty() && path.size() <= MaxLessonPathBytes && !path.contains(QChar(0)) &&
         path.toUtf8().size() <= MaxLessonPathBytes;
}

void TPreferences::RememberLesson(const QString& path) {
  if (!RememberableLesson(path)) return;
  // Removed before it is put first, so a lesson opened again moves up instead of standing twice
  // and pushing out another.
  RecentLessons.removeAll(path);
  RecentLessons.prepend(path);
  while (RecentLessons.size() > MaxRecentLessons) RecentLessons.removeLast();
}

TPreferences LoadPreferences() {
  QSettings settings;
  // Holds the start values, which serve below as the fallbacks.
  TPreferences p;
  p.Statistics = Truth(settings.value("view/statistics"), p.Statistics);
  // The theory curve keeps its first key, so that older versions keep the choice.
  p.TheoryCurve = Truth(settings.value("view/normalCurve"), p.TheoryCurve);
  p.PopulationCurve = Truth(settings.value("view/populationCurve"), p.PopulationCurve);
  p.ZoomPercent = OneOf(settings.value("view/zoom"), LessonZoomSteps, p.ZoomPercent);
  p.PlaySpeed = OneOf(settings.value("play/speed"), LessonPlaySpeeds, p.PlaySpeed);
  // The window checks what the bytes say when it is placed.
  if (const QVariant geometry = settings.value("window/geometry"); geometry.typeId() == QMetaType::QByteArray)
    p.Geometry = geometry.toByteArray();
  p.RecentLessons = RecentLessonsStored(settings.value("lessons/recent"));
  return p;
}

QString SavePreferences(const TPreferences& p) {
  QSettings settings;
  settings.setValue("view/statistics", p.Statistics);
  settings.setValue("view/normalCurve", p.TheoryCurve);
  settings.setValue("view/populationCurve", p.PopulationCurve);
  settings.setValue("view/zoom", p.ZoomPercent);
  settings.setValue("play/speed", p.PlaySpeed);
  settings.setValue("window/geometry", p.Geometry);
  settings.setValue("lessons/recent", p.RecentLessons);
  // Writes the values out now; without it the status could be read before a failed write had shown
  // itself.
  settings.sync();
  if (settings.status() == QSettings::NoError) return {};
  const QString why = settings.status() == QSettings::FormatError
                          ? QCoreApplication::translate("Preferences", "the file there is not a settings file")
                          : QCoreApplication::translate("Preferences", "the file or its folder cannot be written");
  return QCoreApplication::translate("Preferences",
                                     "The preferences could not be saved to \"%1\": %2. The next start will not "
                                     "remember the view options, the zoom, Play's speed, the window's place or the "
                                     "recent lessons.")
      .arg(QDir::toNativeSeparators(settings.fileName()), why);
}

void TPreferences::TakeLessonView(const TLesson& lesson) {
  Statistics = lesson.View.Statistics;
  TheoryCurve = lesson.View.TheoryCurve;
  PopulationCurve = lesson.View.PopulationCurve;
  ZoomPercent = lesson.View.ZoomPercent;
  PlaySpeed = lesson.Speed;
}

TLesson TPreferences::AsLessonView() const {
  TLesson lesson;
  // Filled by position, not by name: the three truth values could change places without a compile
  // error.
  lesson.View = {Statistics, TheoryCurve, PopulationCurve, ZoomPercent};
  lesson.Speed = PlaySpeed;
  return lesson;
}

// setChecked emits toggled but not triggered, so slots connected to triggered do not run.
void ShowPreferences(const TPreferences& p, const TMainActions& actions) {
  actions.Statistics->setChecked(p.Statistics);
  actions.TheoryCurve->setChecked(p.TheoryCurve);
  actions.PopulationCurve->setChecked(p.PopulationCurve);
  for (QAction* speed : actions.Speeds) speed->setChecked(speed->data().toInt() == p.PlaySpeed);
}

void TakePreferences(TPreferences& p, const TMainActions& actions) {
  p.Statistics = actions.Statistics->isChecked();
  p.TheoryCurve = actions.TheoryCurve->isChecked();
  p.PopulationCurve = actions.PopulationCurve->isChecked();
  // With no speed checked, PlaySpeed keeps the value it had.
  for (const QAction* speed : actions.Speeds)
    if (speed->isChecked()) p.PlaySpeed = speed->data().toInt();
}
