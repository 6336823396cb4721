// A new statistic or bins for a large run: the rows are counted again off the
// window's thread, with the progress row; the window answers meanwhile and
// shows the old shape whole until the new one is; Esc keeps the old one. A
// choice that could change nothing is not offered.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <vector>

#include "prob/statistics/StatisticTable.h"
#include "tests/HistogramCounts.h"
#include "tests/ui/MainFormParts.h"
#include "tests/ui/ShownWindowTest.h"
#include "ui/MainF.h"
#include "ui/ProgressOverlay.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"
#include "ui/WholeNumberF.h"
#include "ui/widgets/TTrackBar.h"

namespace {

class MainFormRecountTest : public TShownWindowTest {
 protected:
  // 20000 samples of 1000 values of `kind`, at sample 15000: counting them
  // again is 2 * 10^7 draws, more than the window makes at once.
  void LargeRun(TDistType kind) {
    parts.SamplesForm->ShowWith(20000);
    parts.SamplesForm->OkClick();
    parts.Settings->SetKind(kind);
    parts.Bar->ObservationsField->setText(QStringLiteral("1000"));
    parts.Bar->ResetButton->click();
    ASSERT_TRUE(form.Session().Ready());
    parts.Bar->IterationSlider->setSliderPosition(15000);
    form.FinishBackgroundWork();
    ASSERT_EQ(form.Session().Run().CurrentIter(), 15000);
  }
  QAction* Choice(TStatistic s) const { return parts.Actions.StatisticChoices[StatisticIndex(s)]; }
  QString Legend() const { return parts.Settings->LegendBox->findChildren<QLabel*>()[2]->text(); }
};

TEST_F(MainFormRecountTest, TheWindowAnswersDuringARecountAndEscKeepsTheRunAsItWas) {
  LargeRun(dtNormal);
  const std::vector<int> means = Counts(form.Session().Run().StatHist);

  Choice(TStatistic::Median)->trigger();
  ASSERT_TRUE(form.Session().Recounting()) << "the choice was counted before the window could answer";
  EXPECT_TRUE(parts.Progress->isVisible());
  EXPECT_EQ(parts.Progress->Label->text(), QString::fromUtf8("Counting the samples again\u2026"));
  EXPECT_TRUE(Choice(TStatistic::Median)->isChecked()) << "the menu shows the choice being counted";
  // Until it is whole the run shown keeps its old shape: picture, legend, lesson.
  EXPECT_EQ(form.Session().Run().Shape(), TRunShape{});
  EXPECT_EQ(Legend(), QStringLiteral("x-Mean Histogram"));
  EXPECT_EQ(form.CurrentLesson()->Settings.Shape, TRunShape{});
  EXPECT_EQ(Counts(form.Session().Run().StatHist), means);

  // Keys are answered meanwhile.
  QTest::keyClick(parts.Bar->IterationSlider, Qt::Key_Left);
  EXPECT_EQ(parts.Bar->IterationSlider->value(), 14999);
  EXPECT_EQ(form.Session().Wanted(), 14999);
  ASSERT_TRUE(form.Session().Recounting());

  QTest::keyClick(parts.Bar->IterationSlider, Qt::Key_Escape);
  EXPECT_FALSE(form.Session().Busy());
  EXPECT_FALSE(parts.Progress->isVisible());
  EXPECT_EQ(form.Session().Settings().Shape, TRunShape{});
  EXPECT_TRUE(Choice(TStatistic::Mean)->isChecked());
  EXPECT_EQ(Legend(), QStringLiteral("x-Mean Histogram"));
  EXPECT_EQ(form.Session().Run().CurrentIter(), 15000);
  EXPECT_EQ(parts.Bar->IterationSlider->value(), 15000) << "the slider shows a sample the picture does not";
  EXPECT_EQ(Counts(form.Session().Run().StatHist), means);

  // Left alone, the recount ends with the new shape shown everywhere.
  Choice(TStatistic::Median)->trigger();
  ASSERT_TRUE(form.Session().Recounting());
  EXPECT_TRUE(QTest::qWaitFor([this] { return !form.Session().Busy(); }, 120000)) << "the recount never ended";
  EXPECT_FALSE(parts.Progress->isVisible());
  EXPECT_EQ(form.Session().Settings().Shape.Statistic, TStatistic::Median);
  EXPECT_EQ(Legend(), QStringLiteral("Median Histogram"));
  EXPECT_EQ(parts.Bar->IterationSlider->value(), 15000);
  EXPECT_NE(Counts(form.Session().Run().StatHist), means);
  EXPECT_TRUE(messages.empty());
}

// Reset during a recount starts the new run in the shape being counted.
TEST_F(MainFormRecountTest, ResetDuringARecountKeepsTheChoice) {
  LargeRun(dtNormal);
  Choice(TStatistic::Max)->trigger();
  ASSERT_TRUE(form.Session().Recounting());
  parts.Bar->ObservationsField->setText(QStringLiteral("10"));
  parts.Bar->ResetButton->click();
  EXPECT_FALSE(form.Session().Busy());
  EXPECT_EQ(form.Session().Settings().Shape.Statistic, TStatistic::Max);
  EXPECT_TRUE(Choice(TStatistic::Max)->isChecked());
  EXPECT_TRUE(messages.empty());
}

// Whole-Number Bins changes nothing for a kind whose values are not whole
// numbers: it is greyed there, and a large run is not counted again.
TEST_F(MainFormRecountTest, WholeNumberBinsAreOfferedOnlyForKindsOfWholeNumbers) {
  LargeRun(dtNormal);
  QAction* wholeNumbers = parts.Actions.WholeNumberBins;
  EXPECT_FALSE(wholeNumbers->isEnabled());
  EXPECT_FALSE(wholeNumbers->toolTip().isEmpty()) << "greyed without saying why";
  wholeNumbers->trigger();
  EXPECT_FALSE(form.Session().Busy());
  EXPECT_FALSE(form.Session().Settings().Shape.WholeNumberBins);

  parts.Settings->SetKind(dtBinomial);
  parts.Bar->ObservationsField->setText(QStringLiteral("10"));
  parts.Bar->ResetButton->click();
  ASSERT_TRUE(form.Session().Ready());
  EXPECT_TRUE(wholeNumbers->isEnabled());
  wholeNumbers->trigger();
  EXPECT_TRUE(form.Session().Settings().Shape.WholeNumberBins);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
