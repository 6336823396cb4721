// The statistic, the comparison and the bins in the window: each choice shows
// the run at once from the same samples, a choice the run cannot show is
// refused in words and the menu shows what is in force.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "lesson/TLesson.h"
#include "prob/statistics/StatisticTable.h"
#include "tests/ui/MainFormParts.h"
#include "tests/ui/ShownWindowTest.h"
#include "ui/MainF.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"
#include "ui/ShapeMenu.h"
#include "ui/WholeNumberF.h"

namespace {

class MainFormShapeTest : public TShownWindowTest {
 protected:
  // Reset with `kind` at its start values and m observations, then shows sample 40.
  void ResetWith(TDistType kind, int m) {
    parts.Settings->SetKind(kind);
    parts.Bar->ObservationsField->setText(QString::number(m));
    parts.Bar->ResetButton->click();
    ASSERT_TRUE(form.Session().Ready());
    form.OnIterationChosen(40);
  }
  QAction* Choice(TStatistic s) const { return parts.Actions.StatisticChoices[StatisticIndex(s)]; }
  const TRunShape& InForce() const { return form.Session().Settings().Shape; }
};

TEST_F(MainFormShapeTest, ChoicesReshapeTheRunShownWithoutNewDraws) {
  ResetWith(dtExponential, 10);
  const uint32_t stream = form.Session().StreamState();
  const uint32_t seed = form.Session().Run().Seed();
  EXPECT_TRUE(Choice(TStatistic::Mean)->isChecked());

  Choice(TStatistic::Median)->trigger();
  EXPECT_EQ(InForce().Statistic, TStatistic::Median);
  parts.Actions.SameAxis->trigger();
  EXPECT_TRUE(InForce().SameAxis);
  parts.Actions.Compare->trigger();  // asks for M2
  ASSERT_TRUE(parts.Shapes->CompareForm->isVisible());
  parts.Shapes->CompareForm->Value->setText(QStringLiteral("3"));
  parts.Shapes->CompareForm->OkClick();
  EXPECT_EQ(InForce().Compare, 3);
  EXPECT_TRUE(parts.Actions.Compare->isChecked());
  EXPECT_TRUE(messages.empty());

  EXPECT_EQ(form.Session().Run().CurrentIter(), 40);
  EXPECT_EQ(form.Session().StreamState(), stream);
  EXPECT_EQ(form.Session().Run().Seed(), seed);

  // The lesson holds the shape, and the next Reset keeps it.
  const std::optional<TLesson> lesson = form.CurrentLesson();
  ASSERT_TRUE(lesson);
  EXPECT_EQ(lesson->Settings.Shape, (TRunShape{TStatistic::Median, 3, true, false}));
  parts.Bar->ResetButton->click();
  EXPECT_EQ(InForce(), lesson->Settings.Shape);

  // Choosing Compare again ends the comparison.
  parts.Actions.Compare->trigger();
  EXPECT_EQ(InForce().Compare, 0);
  EXPECT_FALSE(parts.Actions.Compare->isChecked());
}

TEST_F(MainFormShapeTest, ImpossibleChoicesAreRefusedInWordsAndTheMenuShowsWhatIsInForce) {
  ResetWith(dtCauchy, 10);
  Choice(TStatistic::Z)->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first.rfind("The standardised mean z needs a population with a finite mean", 0), 0u);
  EXPECT_EQ(InForce().Statistic, TStatistic::Mean);
  EXPECT_TRUE(Choice(TStatistic::Mean)->isChecked());
  EXPECT_FALSE(Choice(TStatistic::Z)->isChecked());

  // A comparison as large as the sample is refused; a Reset to a smaller
  // sample than the comparison is refused with the field at fault.
  parts.Actions.Compare->trigger();
  parts.Shapes->CompareForm->Value->setText(QStringLiteral("10"));
  parts.Shapes->CompareForm->OkClick();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].first, "The compared sample size must be a whole number between 1 and 9.");
  EXPECT_FALSE(parts.Actions.Compare->isChecked());

  parts.Actions.Compare->trigger();
  parts.Shapes->CompareForm->Value->setText(QStringLiteral("8"));
  parts.Shapes->CompareForm->OkClick();
  EXPECT_EQ(InForce().Compare, 8);
  const uint32_t seed = form.Session().Run().Seed();
  parts.Bar->ObservationsField->setText(QStringLiteral("5"));
  parts.Bar->ResetButton->click();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2].first, "The compared sample size must be a whole number between 1 and 4.");
  EXPECT_EQ(form.Session().Run().Seed(), seed) << "the refused Reset started a run";
  EXPECT_TRUE(parts.Bar->ObservationsField->hasFocus());
}

TEST_F(MainFormShapeTest, ChoicesBeforeTheFirstRunWaitForReset) {
  parts.Actions.WholeNumberBins->trigger();
  Choice(TStatistic::Sum)->trigger();
  EXPECT_TRUE(messages.empty());
  ResetWith(dtBinomial, 10);
  EXPECT_EQ(InForce(), (TRunShape{TStatistic::Sum, 0, false, true}));
}

}  // namespace

namespace {

// The legend names the statistic's histogram and, only while comparing, the outline.
TEST_F(MainFormShapeTest, LegendFollowsTheStatisticAndTheComparison) {
  ResetWith(dtNormal, 10);
  const auto label = [&](int row) { return parts.Settings->LegendBox->findChildren<QLabel*>()[row]; };
  ASSERT_EQ(parts.Settings->LegendBox->findChildren<QLabel*>().size(), 3);
  EXPECT_EQ(label(2)->text(), QStringLiteral("x-Mean Histogram"));
  Choice(TStatistic::Median)->trigger();
  parts.Actions.Compare->trigger();
  parts.Shapes->CompareForm->Value->setText(QStringLiteral("4"));
  parts.Shapes->CompareForm->OkClick();
  EXPECT_EQ(label(2)->text(), QStringLiteral("Median Histogram"));
  EXPECT_EQ(label(3)->text(), QStringLiteral("First 4 values"));
  EXPECT_TRUE(label(3)->isVisible());
  parts.Actions.Compare->trigger();
  EXPECT_FALSE(label(3)->isVisible());
}

// The field of the blue bars' bins kept "# x-Mean Bins" beside a "Median
// Histogram"; Alt+M reaches it under every name.
TEST_F(MainFormShapeTest, BinsFieldIsNamedAfterTheStatisticAndAltMReachesIt) {
  ResetWith(dtExponential, 10);
  QLabel* name = parts.Bar->MeanBinsLabel;
  EXPECT_EQ(name->text(), QStringLiteral("# x-&Mean Bins"));
  const struct {
    TStatistic statistic;
    const char* text;
  } cases[] = {
      {TStatistic::Median, "# &Median Bins"}, {TStatistic::Sum, "# Su&m Bins"},
      {TStatistic::Sd, "# SD Bins"},          {TStatistic::Mean, "# x-&Mean Bins"},
  };
  for (const auto& c : cases) {
    Choice(c.statistic)->trigger();
    EXPECT_EQ(name->text(), QString::fromUtf8(c.text));
    parts.Bar->ObservationsField->setFocus();
    QTest::keyClick(&form, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(parts.Bar->MeanBinsField->hasFocus()) << c.text;
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace
