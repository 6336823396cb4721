#include "ui/MainF.h"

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

using Message = std::pair<std::string, std::string>;  // text, caption

// A shown, active main window whose message boxes are captured.
class MainFormUsabilityTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageHandler([this](const std::string& text, const std::string& caption) {
      messages.emplace_back(text, caption);
    });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void TearDown() override { SetMessageHandler(previous_); }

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

  // Rows holding black (text) pixels in columns [left, right) of `rows`.
  int InkHeight(int left, int right, int top, int bottom) {
    const QImage& image = form.MainImage->Picture();
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = std::max(left, 0); x < right; ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == 0) {
          if (first < 0) first = y;
          last = y;
        }
    return first < 0 ? 0 : last - first + 1;
  }

  TMainForm form;
  std::vector<Message> messages;

 private:
  TMessageHandler previous_;
};

TEST_F(MainFormUsabilityTest, ZoomStepsThroughItsPercentagesAndGrowsOnlyLabelsAndLines) {
  RandSeed = 4242;
  form.Reset->click();
  const THistogram& ind = form.Run.IndHist;
  const TRect plot = ind.PlotRect;
  // The share label left of the frame: at most up to the axis, never past it.
  const auto shareInk = [&] { return InkHeight(0, plot.Left - 1, ind.FrameTop, plot.Top + 60); };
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
    Key(form.NumObs, step.key, step.modifiers);
    SCOPED_TRACE(step.percent);
    EXPECT_EQ(form.ZoomPercent(), step.percent);
    EXPECT_EQ(form.PictureOptions.Scale, step.percent / 100.0);
    EXPECT_EQ(ind.PlotRect, plot) << "the frames keep their places";
    EXPECT_EQ(form.ZoomIn1->isEnabled(), step.percent < 300);
    EXPECT_EQ(form.ZoomOut1->isEnabled(), step.percent > 100);
  }
  form.ActualSize1->trigger();
  for (int i = 0; i < 4; ++i) form.ZoomIn1->trigger();
  ASSERT_EQ(form.ZoomPercent(), 300);
  EXPECT_GE(shareInk(), 2 * inkAt100) << "the label did not grow";
  const QImage& image = form.MainImage->Picture();
  int bar = 1;
  while (ind.Bins[bar].Count == 0) ++bar;
  for (int dx = 0; dx < 3; ++dx)
    EXPECT_EQ(image.pixel(ind.Bins[bar].X + dx, plot.Bottom - 1) & 0xFFFFFF, 0u) << "bar borders are 3 pixels wide";
  EXPECT_EQ(image.pixel(ind.Bins[bar].X + 3, plot.Bottom - 3) & 0xFFFFFF, ColorYellow);
  EXPECT_EQ(form.Run.CurrentIter(), 1);
  EXPECT_EQ(form.NumObs->text(), "10") << "no zoom key may type into the field";
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormUsabilityTest, AfterEachMessageTheFieldItIsAboutHasTheKeyboardWithItsTextSelected) {
  const std::string general = TMainForm::ResetErrorText;
  const struct {
    int kind;
    QLineEdit* edit;
    const char* text;
    QWidget* focus;  // null: focus stays where it was
    const char* caption;
  } cases[] = {
      {dtBernoulli, form.pValue, "2", form.pValue, "Parameter Error"},
      {dtBinomial, form.nValue, "0", form.nValue, "Parameter Error"},
      {dtExponential, form.lambdaValue, "0", form.lambdaValue, "Parameter Error"},
      {dtNormal, form.sigmaSqValue, "-1", form.sigmaSqValue, "Parameter Error"},
      {dtUniform, form.bValue, "-1", form.aValue, "Parameter Error"},
      {dtUniform, form.NumObs, "0", form.NumObs, "Parameter Error"},
      {dtUniform, form.NumBin, "51", form.NumBin, "Parameter Error"},
      {dtUniform, form.NumXMeanBin, "0", form.NumXMeanBin, "Parameter Error"},
      {dtUniform, form.aValue, "x", form.aValue, "Error"},
      {dtUniform, form.NumBin, "", form.NumBin, "Error"},
      {dtNormal, form.nValue, "abc", nullptr, "Error"},  // read although disabled
  };
  for (const auto& c : cases) {
    for (auto [edit, text] : {std::pair{form.NumObs, "10"}, {form.NumBin, "10"}, {form.NumXMeanBin, "10"},
                              {form.aValue, "0"}, {form.bValue, "1"}, {form.sigmaSqValue, "1"},
                              {form.nValue, "10"}, {form.pValue, "0.5"}, {form.lambdaValue, "1"}})
      edit->setText(text);
    form.Distrib->setCurrentIndex(c.kind);
    c.edit->setText(c.text);
    SCOPED_TRACE(form.Distrib->currentText().toStdString() + " " + c.text);
    form.Reset->setFocus();
    messages.clear();
    form.Reset->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, c.caption);
    QWidget* focus = c.focus ? c.focus : form.Reset;
    EXPECT_EQ(QApplication::focusWidget(), focus);
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
      EXPECT_EQ(edit->selectedText(), edit->text());
    }
  }
}

TEST_F(MainFormUsabilityTest, EnterInAnyFieldIsResetAndAFocusedButtonKeepsItsOwn) {
  form.Reset->click();
  for (QWidget* field : std::initializer_list<QWidget*>{form.NumObs, form.NumXMeanBin, form.aValue, form.Distrib}) {
    SCOPED_TRACE(field->accessibleName().toStdString());
    form.IterTrackBar->setSliderPosition(5);
    ASSERT_EQ(form.Run.CurrentIter(), 5);
    field->setFocus();
    Key(field, Qt::Key_Return);
    EXPECT_EQ(form.Run.CurrentIter(), 1) << "Enter did not reset";
  }
  form.Run.Clear();
  Key(form.bValue, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(form.Run.Ready()) << "keypad Enter did not reset";

  form.IterTrackBar->setSliderPosition(5);
  form.PlayButton->setFocus();
  Key(form.PlayButton, Qt::Key_Return);
  EXPECT_TRUE(form.PlayTimer->isActive());
  EXPECT_EQ(form.Run.CurrentIter(), 5);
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
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) || widget == form.IterTrackBar) {
      EXPECT_FALSE(access->text(QAccessible::Description).isEmpty()) << name.toStdString();
    }
  }
  EXPECT_GE(controls, 13);
  EXPECT_EQ(form.MainImage->accessibleName(), "Histograms");
  EXPECT_EQ(form.NumObs->accessibleName(), "Number of observations");
  EXPECT_EQ(form.Label1->buddy(), form.NumObs);
}

TEST_F(MainFormUsabilityTest, ThePicturesDescriptionFollowsEveryStep) {
  RandSeed = 2024;
  form.Reset->click();
  const auto description = [&] { return form.MainImage->accessibleDescription().toStdString(); };
  const auto expectMatchesTheRun = [&](int k) {
    SCOPED_TRACE(k);
    const std::string text = description();
    EXPECT_EQ(text, TRunPicture(form.Run, form.MainImage->Canvas()).Description());
    EXPECT_EQ(text.rfind("Iteration " + std::to_string(k) + " of 500.", 0), 0u) << text;
    for (const char* part : {"Individual histogram from 0 to 1: fullest bin ", "Cumulative histogram from 0 to 1: ",
                             "x-Mean histogram from ", "Statistics: mean of sample means "})
      EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    // The individual histogram's fullest bin and its count.
    const THistogram& ind = form.Run.IndHist;
    int fullest = 1;
    for (int i = 2; i <= ind.NumBins; ++i)
      if (ind.Bins[i].Count > ind.Bins[fullest].Count) fullest = i;
    const std::string count = " with " + std::to_string(ind.Bins[fullest].Count) + " of 10 values.";
    EXPECT_NE(text.find(count), std::string::npos) << count << " in " << text;
    EXPECT_NE(text.find(TRunPicture(form.Run, form.MainImage->Canvas()).StatisticsText().substr(23)), std::string::npos);
  };
  expectMatchesTheRun(1);
  QTest::keyClick(form.IterTrackBar, Qt::Key_Right);
  expectMatchesTheRun(2);
  form.IterTrackBar->setSliderPosition(37);
  expectMatchesTheRun(37);

  // Every mean of a Bernoulli with p = 0 lies on the x-mean histogram's empty range.
  form.Distrib->setCurrentIndex(dtBernoulli);
  form.pValue->setText("0");
  form.Reset->click();
  EXPECT_NE(description().find("x-Mean histogram from 0 to 0: no means in range."), std::string::npos)
      << description();
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormUsabilityTest, AStudentCanDoEverythingWithTheKeyboard) {
  // Fields by Tab and Alt letters, Enter as Reset.
  Key(&form, Qt::Key_O, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), form.NumObs);
  Type("20");
  Key(QApplication::focusWidget(), Qt::Key_Tab);  // Reset
  Key(QApplication::focusWidget(), Qt::Key_Tab);  // the slider is off before a run: # Bins
  ASSERT_EQ(QApplication::focusWidget(), form.NumBin);
  Type("5");
  Key(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(form.Run.Ready());
  EXPECT_EQ(form.Run.Observations(), 20);
  EXPECT_EQ(form.Run.IndHist.NumBins, 5);

  // The slider by its Alt letter, then its keys.
  Key(&form, Qt::Key_I, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), form.IterTrackBar);
  Key(form.IterTrackBar, Qt::Key_Right);
  Key(form.IterTrackBar, Qt::Key_Right);
  EXPECT_EQ(form.Run.CurrentIter(), 3);
  Key(form.IterTrackBar, Qt::Key_End);
  EXPECT_EQ(form.Run.CurrentIter(), 500);
  Key(form.IterTrackBar, Qt::Key_Home);
  EXPECT_EQ(form.Run.CurrentIter(), 1);

  // The distribution list by its Alt letter and arrow keys.
  Key(&form, Qt::Key_D, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), form.Distrib);
  Key(form.Distrib, Qt::Key_Up);
  EXPECT_EQ(form.Distrib->currentIndex(), dtNormal);

  // Play and Pause, then menus by their Alt letters.
  Key(form.IterTrackBar, Qt::Key_F5);
  EXPECT_TRUE(form.PlayTimer->isActive());
  Key(form.IterTrackBar, Qt::Key_F5);
  EXPECT_FALSE(form.PlayTimer->isActive());
  Menu(Qt::Key_V, Qt::Key_N);
  EXPECT_TRUE(form.NormalCurve1->isChecked());
  Menu(Qt::Key_V, Qt::Key_I);
  EXPECT_EQ(form.ZoomPercent(), 125);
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
