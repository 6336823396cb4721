// A lesson or Reset whose theory takes long to work out: the window answers
// meanwhile, shows no run (and so no wrong picture or curve) until the law is
// there, then the run a Reset made at once would show; Esc leaves no run.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <vector>

#include "lesson/TLesson.h"
#include "prob/kinds/StudentT.h"
#include "sim/TSession.h"
#include "tests/HistogramCounts.h"
#include "tests/ui/MainFormParts.h"
#include "tests/ui/ShownWindowTest.h"
#include "ui/MainF.h"
#include "ui/PictureView.h"
#include "ui/ProgressOverlay.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"
#include "ui/widgets/TTrackBar.h"

namespace {

class MainFormResetTest : public TShownWindowTest {
 protected:
  // 500 samples of 1000 Student t values at sample 300, their medians with
  // the theory curve; a nu no other test uses, so that its law is new.
  static TLesson HeavyLesson(double nu) {
    TLesson lesson;
    lesson.Settings.Kind = dtStudentT;
    lesson.Settings.Params[SlotNu] = nu;
    lesson.Settings.Observations = 1000;
    lesson.Settings.Samples = 500;
    lesson.Settings.Seed = 2027;
    lesson.Settings.Shape = {TStatistic::Median};
    lesson.Iteration = 300;
    lesson.View.TheoryCurve = true;
    return lesson;
  }
  QString Legend() const { return parts.Settings->LegendBox->findChildren<QLabel*>()[2]->text(); }
  bool WaitIdle() {
    return QTest::qWaitFor([this] { return !form.Session().Busy() && !parts.View->CurvePending(); }, 120000);
  }
};

TEST_F(MainFormResetTest, AHeavyLessonOpensAtOnceAndShowsItsRunWhenTheLawIsThere) {
  const TLesson lesson = HeavyLesson(5.125);
  form.OpenLesson(lesson, QStringLiteral("heavy.samplora"));
  ASSERT_TRUE(form.Session().Resetting()) << "the law was worked out before the window could answer";
  EXPECT_FALSE(form.Session().Ready());
  EXPECT_TRUE(parts.Progress->isVisible());
  EXPECT_EQ(parts.Progress->Label->text(), QString::fromUtf8("Working out theory\u2026"));
  EXPECT_EQ(parts.View->accessibleDescription().toStdString(), TPictureView::WorkingHint);
  EXPECT_FALSE(parts.Bar->IterationSlider->isEnabled()) << "a slider for a run not there yet";
  EXPECT_FALSE(parts.Settings->PlayButton->isEnabled());
  EXPECT_FALSE(form.CurrentLesson().has_value());
  EXPECT_EQ(Legend(), QStringLiteral("Median Histogram")) << "the legend names the old run's statistic";

  ASSERT_TRUE(WaitIdle()) << "the Reset never ended";
  EXPECT_FALSE(parts.Progress->isVisible());
  ASSERT_TRUE(form.Session().Ready());
  EXPECT_EQ(form.Session().Run().CurrentIter(), 300);
  EXPECT_EQ(parts.Bar->IterationSlider->value(), 300);
  EXPECT_TRUE(parts.Bar->IterationSlider->isEnabled());
  EXPECT_EQ(Legend(), QStringLiteral("Median Histogram"));
  EXPECT_NE(parts.View->accessibleDescription().toStdString(), TPictureView::WorkingHint);
  TSession atOnce(1);
  atOnce.Reset(lesson.Settings);
  atOnce.GoTo(300);
  EXPECT_EQ(Counts(form.Session().Run().StatHist), Counts(atOnce.Run().StatHist));
  EXPECT_EQ(Counts(form.Session().Run().IndHist), Counts(atOnce.Run().IndHist));
  EXPECT_EQ(form.Session().Run().StatHist.MinValue, atOnce.Run().StatHist.MinValue);
  EXPECT_EQ(form.Session().Run().StatHist.MaxValue, atOnce.Run().StatHist.MaxValue);
  EXPECT_EQ(form.CurrentLesson()->Iteration, 300);
  EXPECT_TRUE(messages.empty());
}

// Esc while theory is worked out: no run, the first hint again, no message;
// Reset then makes the run, and the keys go to the slider once it is there.
TEST_F(MainFormResetTest, EscDuringTheLawLeavesNoRunAndResetMakesItAgain) {
  form.OpenLesson(HeavyLesson(5.375), QStringLiteral("heavy.samplora"));
  ASSERT_TRUE(form.Session().Resetting());
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.Session().Busy());
  EXPECT_FALSE(form.Session().Ready());
  EXPECT_FALSE(parts.Progress->isVisible());
  EXPECT_EQ(parts.View->accessibleDescription().toStdString(), TPictureView::FirstRunHint);
  EXPECT_FALSE(parts.Bar->IterationSlider->isEnabled());

  parts.Settings->KindList->setFocus();
  parts.Bar->ResetButton->click();
  ASSERT_TRUE(form.Session().Resetting());
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(form.Session().Ready());
  EXPECT_EQ(form.Session().Run().CurrentIter(), 1);
  EXPECT_EQ(form.Session().Settings().Shape.Statistic, TStatistic::Median);
  EXPECT_EQ(*form.Session().Settings().Seed, 2027u) << "the lesson's seed was lost with the cancel";
  EXPECT_TRUE(parts.Bar->IterationSlider->hasFocus());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
