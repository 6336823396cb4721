#include "ui/Preferences.h"

#include <QAction>
#include <QSettings>

#include <algorithm>

#include "lesson/TLesson.h"
#include "ui/MainMenus.h"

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
  // The theory curve keeps its first key, so that older versions keep the choice.
  p.TheoryCurve = settings.value("view/normalCurve", p.TheoryCurve).toBool();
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
  settings.setValue("view/normalCurve", p.TheoryCurve);
  settings.setValue("view/populationCurve", p.PopulationCurve);
  settings.setValue("view/zoom", p.ZoomPercent);
  settings.setValue("play/speed", p.PlaySpeed);
  settings.setValue("window/geometry", p.Geometry);
  settings.setValue("lessons/recent", p.RecentLessons);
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
  lesson.View = {Statistics, TheoryCurve, PopulationCurve, ZoomPercent};
  lesson.Speed = PlaySpeed;
  return lesson;
}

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
  for (const QAction* speed : actions.Speeds)
    if (speed->isChecked()) p.PlaySpeed = speed->data().toInt();
}
