#include "ui/Preferences.h"

#include <QSettings>

#include <algorithm>

#include "lesson/TLesson.h"

namespace {

template <std::size_t N>
int OneOf(const QVariant& stored, const int (&allowed)[N], int fallback) {
  bool ok = false;
  const int value = stored.toInt(&ok);
  return ok && std::find(std::begin(allowed), std::end(allowed), value) != std::end(allowed) ? value : fallback;
}

}  // namespace

void TPreferences::RememberLesson(const QString& path) {
  RecentLessons.removeAll(path);
  RecentLessons.prepend(path);
  while (RecentLessons.size() > MaxRecentLessons) RecentLessons.removeLast();
}

TPreferences LoadPreferences() {
  QSettings settings;
  TPreferences p;
  p.Statistics = settings.value("view/statistics", p.Statistics).toBool();
  p.NormalCurve = settings.value("view/normalCurve", p.NormalCurve).toBool();
  p.PopulationCurve = settings.value("view/populationCurve", p.PopulationCurve).toBool();
  p.ZoomPercent = OneOf(settings.value("view/zoom"), LessonZoomSteps, p.ZoomPercent);
  p.PlaySpeed = OneOf(settings.value("play/speed"), LessonPlaySpeeds, p.PlaySpeed);
  p.Geometry = settings.value("window/geometry").toByteArray();
  p.RecentLessons = settings.value("lessons/recent").toStringList().mid(0, TPreferences::MaxRecentLessons);
  return p;
}

void SavePreferences(const TPreferences& p) {
  QSettings settings;
  settings.setValue("view/statistics", p.Statistics);
  settings.setValue("view/normalCurve", p.NormalCurve);
  settings.setValue("view/populationCurve", p.PopulationCurve);
  settings.setValue("view/zoom", p.ZoomPercent);
  settings.setValue("play/speed", p.PlaySpeed);
  settings.setValue("window/geometry", p.Geometry);
  settings.setValue("lessons/recent", p.RecentLessons);
}
