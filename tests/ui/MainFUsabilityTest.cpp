#include "tests/ui/ShownWindowTest.h"
#include "ui/MainF.h"
#include "ui/PictureView.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Random.h"
#include "picture/Palette.h"
#include "picture/TRunPicture.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/TImage.h"
#include "ui/widgets/TTrackBar.h"
#include "ui/HowToF.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/TImage.h"
#include "ui/widgets/TTrackBar.h"

namespace {

// A shown, active main window whose message boxes are captured.
class MainFormUsabilityTest : public TShownWindowTest {
 protected:

  void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(target, key, modifiers);
  }
  // Replaces the text of the field with the keyboard focus, as typing would.
  void Type(const char* text) {
    Key(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
  }
  // Opens a menu by its Alt letter and picks an entry by its letter.
  void Menu(Qt::Key menu, Qt::Key entry) {
    Key(&form, menu, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    Key(popup, entry);
  }

  // Rows holding dark (antialiased black text) pixels in columns [left, right) of `rows`.
  int InkHeight(int left, int right, int top, int bottom) {
    const QImage& image = form.View->Picture();
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = std::max(left, 0); x < right; ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          if (first < 0) first = y;
          last = y;
        }
    return first < 0 ? 0 : last - first + 1;
  }

};

TEST_F(MainFormUsabilityTest, ZoomStepsThroughItsPercentagesAndGrowsOnlyLabelsAndLines) {
  form.ChooseSeed(4242);
  form.Bar->ResetButton->click();
  const THistogram& ind = form.Session().Run().IndHist;
  const THistogramGeometry at = form.View->Geometry().IndHist;
  const TRect plot = at.Plot;
  // The share label left of the frame: at most up to the axis, never past it.
  const auto shareInk = [&] { return InkHeight(0, plot.Left - 1, at.FrameTop, plot.Top + 60); };
  const int inkAt100 = shareInk();
  ASSERT_GT(inkAt100, 0);

  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int percent;
  } steps[] = {{Qt::Key_Equal, Qt::ControlModifier, 125},
               {Qt::Key_Plus, Qt::ControlModifier, 150},
               {Qt::Key_Equal, Qt::ControlModifier, 200},
               {Qt::Key_Plus, Qt::ControlModifier, 300},
               {Qt::Key_Equal, Qt::ControlModifier, 300},
               {Qt::Key_Minus, Qt::ControlModifier, 200},
               {Qt::Key_0, Qt::ControlModifier, 100},
               {Qt::Key_Minus, Qt::ControlModifier, 100},
               {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 125}};
  for (const auto& step : steps) {
    Key(form.Bar->ObservationsField, step.key, step.modifiers);
    SCOPED_TRACE(step.percent);
    EXPECT_EQ(form.View->ZoomPercent(), step.percent);
    EXPECT_EQ(form.View->Geometry().IndHist.Plot, plot) << "the frames keep their places";
    EXPECT_EQ(form.Actions.ZoomIn->isEnabled(), step.percent < 300);
    EXPECT_EQ(form.Actions.ZoomOut->isEnabled(), step.percent > 100);
  }
  form.Actions.ActualSize->trigger();
  for (int i = 0; i < 4; ++i) form.Actions.ZoomIn->trigger();
  ASSERT_EQ(form.View->ZoomPercent(), 300);
  EXPECT_GE(shareInk(), 2 * inkAt100) << "the label did not grow";
  const QImage& image = form.View->Picture();
  int bar = 1;
  while (ind.Bins[bar].Count == 0) ++bar;
  for (int dx = 0; dx < 3; ++dx)
    EXPECT_EQ(image.pixel(at.X(bar) + dx, plot.Bottom - 1) & 0xFFFFFF, 0u) << "bar borders are 3 pixels wide";
  EXPECT_EQ(image.pixel(at.X(bar) + 3, plot.Bottom - 3) & 0xFFFFFF, ColorYellow);
  EXPECT_EQ(form.Session().Run().CurrentIter(), 1);
  EXPECT_EQ(form.Bar->ObservationsField->text(), "10") << "no zoom key may type into the field";
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormUsabilityTest, AfterEachMessageTheFieldItIsAboutHasTheKeyboardWithItsTextSelected) {
  const std::string general = std::string(ResetErrorText);
  const struct {
    int kind;
    QLineEdit* edit;
    const char* text;
    QWidget* focus;  // null: focus stays where it was
    const char* caption;
  } cases[] = {
      {dtBernoulli, form.Settings->ParamField(SlotP), "2", form.Settings->ParamField(SlotP), "Parameter Error"},
      {dtBinomial, form.Settings->ParamField(SlotN), "0", form.Settings->ParamField(SlotN), "Parameter Error"},
      {dtExponential, form.Settings->ParamField(SlotLambda), "0", form.Settings->ParamField(SlotLambda), "Parameter Error"},
      {dtNormal, form.Settings->ParamField(SlotSigmaSq), "-1", form.Settings->ParamField(SlotSigmaSq), "Parameter Error"},
      {dtUniform, form.Settings->ParamField(SlotB), "-1", form.Settings->ParamField(SlotA), "Parameter Error"},
      {dtUniform, form.Bar->ObservationsField, "0", form.Bar->ObservationsField, "Parameter Error"},
      {dtUniform, form.Bar->BinsField, "51", form.Bar->BinsField, "Parameter Error"},
      {dtUniform, form.Bar->MeanBinsField, "0", form.Bar->MeanBinsField, "Parameter Error"},
      {dtUniform, form.Settings->ParamField(SlotA), "x", form.Settings->ParamField(SlotA), "Error"},
      {dtUniform, form.Bar->BinsField, "", form.Bar->BinsField, "Error"},
  };
  for (const auto& c : cases) {
    for (auto [edit, text] : {std::pair{form.Bar->ObservationsField, "10"}, {form.Bar->BinsField, "10"}, {form.Bar->MeanBinsField, "10"},
                              {form.Settings->ParamField(SlotA), "0"}, {form.Settings->ParamField(SlotB), "1"}, {form.Settings->ParamField(SlotSigmaSq), "1"},
                              {form.Settings->ParamField(SlotN), "10"}, {form.Settings->ParamField(SlotP), "0.5"}, {form.Settings->ParamField(SlotLambda), "1"}})
      edit->setText(text);
    form.Settings->KindList->setCurrentIndex(c.kind);
    c.edit->setText(c.text);
    SCOPED_TRACE(form.Settings->KindList->currentText().toStdString() + " " + c.text);
    form.Bar->ResetButton->setFocus();
    messages.clear();
    form.Bar->ResetButton->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, c.caption);
    QWidget* focus = c.focus ? c.focus : form.Bar->ResetButton;
    EXPECT_EQ(QApplication::focusWidget(), focus);
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
      EXPECT_EQ(edit->selectedText(), edit->text());
    }
  }
}

TEST_F(MainFormUsabilityTest, EnterInAnyFieldIsResetAndAFocusedButtonKeepsItsOwn) {
  form.Bar->ResetButton->click();
  for (QWidget* field : std::initializer_list<QWidget*>{form.Bar->ObservationsField, form.Bar->MeanBinsField, form.Settings->ParamField(SlotA), form.Settings->KindList}) {
    SCOPED_TRACE(field->accessibleName().toStdString());
    form.Bar->IterationSlider->setSliderPosition(5);
    ASSERT_EQ(form.Session().Run().CurrentIter(), 5);
    field->setFocus();
    Key(field, Qt::Key_Return);
    EXPECT_EQ(form.Session().Run().CurrentIter(), 1) << "Enter did not reset";
  }
  form.Bar->IterationSlider->setSliderPosition(5);
  Key(form.Settings->ParamField(SlotB), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(form.Session().Run().CurrentIter(), 1) << "keypad Enter did not reset";

  form.Bar->IterationSlider->setSliderPosition(5);
  form.Settings->PlayButton->setFocus();
  Key(form.Settings->PlayButton, Qt::Key_Return);
  EXPECT_TRUE(form.Playing());
  EXPECT_EQ(form.Session().Run().CurrentIter(), 5);
  form.PlayPauseClick();
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormUsabilityTest, EveryControlHasAnAccessibleNameAndFieldsSayWhatTheyTake) {
  int controls = 0;
  for (QWidget* widget : form.findChildren<QWidget*>()) {
    if (widget->window() != &form || widget->focusPolicy() == Qt::NoFocus) continue;
    ++controls;
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(access, nullptr) << widget->metaObject()->className();
    const QString name = access->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty()) << widget->metaObject()->className();
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) || widget == form.Bar->IterationSlider) {
      EXPECT_FALSE(access->text(QAccessible::Description).isEmpty()) << name.toStdString();
    }
  }
  EXPECT_GE(controls, 13);
  EXPECT_EQ(form.View->accessibleName(), "Histograms");
  EXPECT_EQ(form.Bar->ObservationsField->accessibleName(), "Number of observations");
}

TEST_F(MainFormUsabilityTest, ThePicturesDescriptionFollowsEveryStep) {
  form.ChooseSeed(2024);
  form.Bar->ResetButton->click();
  const auto description = [&] { return form.View->accessibleDescription().toStdString(); };
  const auto expectMatchesTheRun = [&](int k) {
    SCOPED_TRACE(k);
    const std::string text = description();
    EXPECT_EQ(text, TRunPicture(form.Session().Run(), form.View->Canvas()).Description());
    EXPECT_EQ(text.rfind("Iteration " + std::to_string(k) + " of 500.", 0), 0u) << text;
    for (const char* part : {"Individual histogram from 0 to 1: fullest bin ", "Cumulative histogram from 0 to 1: ",
                             "x-Mean histogram from ", "Statistics: mean of sample means "})
      EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    // The individual histogram's fullest bin and its count.
    const THistogram& ind = form.Session().Run().IndHist;
    int fullest = 1;
    for (int i = 2; i <= ind.NumBins; ++i)
      if (ind.Bins[i].Count > ind.Bins[fullest].Count) fullest = i;
    const std::string count = " with " + std::to_string(ind.Bins[fullest].Count) + " of 10 values.";
    EXPECT_NE(text.find(count), std::string::npos) << count << " in " << text;
    EXPECT_NE(text.find(TRunPicture(form.Session().Run(), form.View->Canvas()).StatisticsText().substr(23)), std::string::npos);
  };
  expectMatchesTheRun(1);
  QTest::keyClick(form.Bar->IterationSlider, Qt::Key_Right);
  expectMatchesTheRun(2);
  form.Bar->IterationSlider->setSliderPosition(37);
  expectMatchesTheRun(37);

  // Every mean of a Bernoulli with p = 0 lies on the x-mean histogram's empty range.
  form.Settings->KindList->setCurrentIndex(dtBernoulli);
  form.Settings->ParamField(SlotP)->setText("0");
  form.Bar->ResetButton->click();
  EXPECT_NE(description().find("x-Mean histogram from 0 to 0: no means in range."), std::string::npos)
      << description();
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormUsabilityTest, AStudentCanDoEverythingWithTheKeyboard) {
  // Fields by Tab and Alt letters, Enter as Reset.
  Key(&form, Qt::Key_O, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), form.Bar->ObservationsField);
  Type("20");
  Key(QApplication::focusWidget(), Qt::Key_Tab);  // the fields follow the screen, left to right
  ASSERT_EQ(QApplication::focusWidget(), form.Bar->BinsField);
  Type("5");
  Key(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(form.Session().Run().Ready());
  EXPECT_EQ(form.Session().Run().Observations(), 20);
  EXPECT_EQ(form.Session().Run().IndHist.NumBins, 5);

  // The slider by its Alt letter, then its keys.
  Key(&form, Qt::Key_I, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), form.Bar->IterationSlider);
  Key(form.Bar->IterationSlider, Qt::Key_Right);
  Key(form.Bar->IterationSlider, Qt::Key_Right);
  EXPECT_EQ(form.Session().Run().CurrentIter(), 3);
  Key(form.Bar->IterationSlider, Qt::Key_End);
  EXPECT_EQ(form.Session().Run().CurrentIter(), 500);
  Key(form.Bar->IterationSlider, Qt::Key_Home);
  EXPECT_EQ(form.Session().Run().CurrentIter(), 1);

  // The distribution list by its Alt letter and arrow keys.
  Key(&form, Qt::Key_D, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), form.Settings->KindList);
  Key(form.Settings->KindList, Qt::Key_Up);
  EXPECT_EQ(form.Settings->KindList->currentIndex(), dtNormal);

  // Play and Pause, then menus by their Alt letters.
  Key(form.Bar->IterationSlider, Qt::Key_F5);
  EXPECT_TRUE(form.Playing());
  Key(form.Bar->IterationSlider, Qt::Key_F5);
  EXPECT_FALSE(form.Playing());
  Menu(Qt::Key_V, Qt::Key_T);
  EXPECT_TRUE(form.Actions.NormalCurve->isChecked());
  Menu(Qt::Key_V, Qt::Key_I);
  EXPECT_EQ(form.View->ZoomPercent(), 125);
  Menu(Qt::Key_H, Qt::Key_H);
  EXPECT_TRUE(form.HowToForm->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  form.HowToForm->hide();
  Key(&form, Qt::Key_F1);
  EXPECT_TRUE(form.HowToForm->isVisible());
  form.HowToForm->CloseButton->click();
  EXPECT_FALSE(form.HowToForm->isVisible());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
