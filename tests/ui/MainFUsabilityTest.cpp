/*
 * Drives the shown main window as a user would, with key presses, button clicks and triggered
 * actions, then reads back what the run, the picture and the widgets report. The fixture inherits
 * the window, handles to its parts and the list of captured message boxes, and adds helpers for
 * keys, typing, menus and measuring drawn text. Most checks follow one pattern: put the window in
 * a known state, usually by clicking Reset, act on it, and compare iteration, focus, visibility or
 * pixels. Several tests end by requiring that no message box appeared, so a test that provokes one
 * on purpose clears the list itself.
 */
#include "tests/ui/MainFormParts.h"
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
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

  // The key goes to `target` whether or not it has the focus, and QTest offers it to the window's
  // shortcuts first. That is why Ctrl and function keys can be sent to a field or the slider and
  // still reach a menu action.
  void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(target, key, modifiers);
  }
  // Replaces the text of the field with the keyboard focus, as typing would.
  void Type(const char* text) {
    // Ctrl+A selects the old text so that the first typed character replaces it; without it the
    // new text would be inserted into the old. A text field must already have the focus, which is
    // why callers assert that first.
    Key(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
  }
  // Opens a menu by its Alt letter and picks an entry by its letter.
  void Menu(Qt::Key menu, Qt::Key entry) {
    // The first key goes to the form and must open a popup; the entry letter then goes to that
    // popup, not to the form. The assertion below leaves only this helper when it fails, so the
    // calling test carries on and fails at its own next check.
    Key(&form, menu, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    Key(popup, entry);
  }

  // Rows holding dark (antialiased black text) pixels in columns [left, right) of `rows`.
  int InkHeight(int left, int right, int top, int bottom) {
    // Returns the distance from the first dark row to the last, both included, so light rows in
    // between count too: dark rows 12 and 20 give 9. With no dark pixel the result is 0. Only
    // `left` is clamped to the image; the caller must keep the other three bounds inside it.
    const QImage& image = parts.View->Picture();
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
  // The seed has to be chosen before Reset starts the run, as the pixels and bins read below
  // depend on the values drawn.
  form.ChooseSeed(4242);
  parts.Bar->ResetButton->click();
  const THistogram& ind = form.Session().Run().IndHist;
  // A copy, taken at 100 percent, so the loop below compares each later geometry with the original
  // frame and not with itself.
  const THistogramGeometry at = parts.View->Geometry().IndHist;
  const TRect plot = at.Plot;
  // The share label left of the frame: at most up to the axis, never past it.
  const auto shareInk = [&] { return InkHeight(0, plot.Left - 1, at.FrameTop, plot.Top + 60); };
  const int inkAt100 = shareInk();
  // Without some ink here the later demand for twice as much would be met by a label that is not
  // drawn at all.
  ASSERT_GT(inkAt100, 0);

  // `percent` is the zoom expected after the key, so each row builds on the one before. The rows
  // climb through 125, 150, 200 and 300, press once more at the top to show that it holds, step
  // down, return to 100 and press once more at the bottom. Ctrl with =, with + and with the
  // keypad's + all zoom in.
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
    // Sent to a text field on purpose: the zoom must work while the user is in a field, and the
    // field's text is checked at the end of the test.
    Key(parts.Bar->ObservationsField, step.key, step.modifiers);
    SCOPED_TRACE(step.percent);
    EXPECT_EQ(parts.View->ZoomPercent(), step.percent);
    EXPECT_EQ(parts.View->Geometry().IndHist.Plot, plot) << "the frames keep their places";
    // At either end of the range the action that would lead past it is disabled: zooming in at
    // 300, zooming out at 100.
    EXPECT_EQ(parts.Actions.ZoomIn->isEnabled(), step.percent < 300);
    EXPECT_EQ(parts.Actions.ZoomOut->isEnabled(), step.percent > 100);
  }
  // The last row left the zoom at 125, so it goes back to 100 first; four steps then lead through
  // 125, 150 and 200 to exactly 300.
  parts.Actions.ActualSize->trigger();
  for (int i = 0; i < 4; ++i) parts.Actions.ZoomIn->trigger();
  ASSERT_EQ(parts.View->ZoomPercent(), 300);
  // Twice is a loose bound for a threefold zoom, leaving room for rounding and antialiasing: a
  // label 8 rows high must now reach 16.
  EXPECT_GE(shareInk(), 2 * inkAt100) << "the label did not grow";
  const QImage& image = parts.View->Picture();
  // Bins count from 1. The search has no upper limit and relies on the run having put at least one
  // value into a bin.
  int bar = 1;
  while (ind.Bins[bar].Count == 0) ++bar;
  // Columns 0 to 2 from the bar's left edge must be black and column 3, checked after the loop,
  // already the yellow fill, which pins the border to exactly 3 pixels. The mask drops the alpha
  // byte so that only the colour is compared.
  for (int dx = 0; dx < 3; ++dx)
    EXPECT_EQ(image.pixel(at.X(bar) + dx, plot.Bottom - 1) & 0xFFFFFF, 0u) << "bar borders are 3 pixels wide";
  EXPECT_EQ(image.pixel(at.X(bar) + 3, plot.Bottom - 3) & 0xFFFFFF, ColorYellow);
  EXPECT_EQ(form.Session().Run().CurrentIter(), 1);
  EXPECT_EQ(parts.Bar->ObservationsField->text(), "10") << "no zoom key may type into the field";
  EXPECT_TRUE(messages.empty());
}

// Full Screen once did not exist: the picture kept its small share of the
// window however large the screen.
TEST_F(MainFormUsabilityTest, FullScreenShowsThePictureAloneAndF11BringsTheWindowBack) {
  parts.Bar->ResetButton->click();
  const QSize before = parts.View->size();
  EXPECT_EQ(parts.Actions.FullScreen->shortcut(), QKeySequence(Qt::Key_F11));
  parts.Actions.FullScreen->trigger();
  EXPECT_TRUE(form.isFullScreen());
  EXPECT_TRUE(parts.Actions.FullScreen->isChecked());
  // The casts give the list a single element type, since the parts are of different widget
  // classes.
  for (QWidget* part : {static_cast<QWidget*>(parts.Settings), static_cast<QWidget*>(parts.Bar),
                        static_cast<QWidget*>(parts.Menus)})
    EXPECT_FALSE(part->isVisible());
  EXPECT_TRUE(parts.View->isVisible());
  // The keys work without the menu bar.
  Key(&form, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(parts.View->ZoomPercent(), 125);
  Key(&form, Qt::Key_F11);
  EXPECT_FALSE(form.isFullScreen());
  EXPECT_FALSE(parts.Actions.FullScreen->isChecked());
  for (QWidget* part : {static_cast<QWidget*>(parts.Settings), static_cast<QWidget*>(parts.Bar),
                        static_cast<QWidget*>(parts.Menus)})
    EXPECT_TRUE(part->isVisible());
  // Lets pending layout work finish; the picture's size may not be final until the parts around it
  // have been laid out again.
  QApplication::processEvents();
  EXPECT_EQ(parts.View->size(), before);
  EXPECT_TRUE(messages.empty());
}

// A window full screen already (the page's, from its start) once kept its
// parts under Full Screen, and lost its place when F11 ended it.
TEST_F(MainFormUsabilityTest, FullScreenOfAWindowFullScreenAlreadyHidesThePartsAndKeepsItsPlace) {
  parts.Bar->ResetButton->click();
  // Called on the window itself and not through the action, so the window is full screen while the
  // action is still unchecked.
  form.showFullScreen();
  QApplication::processEvents();
  const QRect place = form.geometry();
  const QList<QWidget*> windowParts{parts.Settings, parts.Bar, parts.Menus};
  parts.Actions.FullScreen->trigger();
  for (QWidget* part : windowParts) EXPECT_FALSE(part->isVisible());
  Key(&form, Qt::Key_F11);
  QApplication::processEvents();
  EXPECT_FALSE(parts.Actions.FullScreen->isChecked());
  for (QWidget* part : windowParts) EXPECT_TRUE(part->isVisible());
  // Leaving the mode returns to the state the window had before, which here was full screen; in
  // the test above the same key ends full screen.
  EXPECT_TRUE(form.isFullScreen());
  EXPECT_EQ(form.geometry(), place);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormUsabilityTest, AfterEachMessageTheFieldItIsAboutHasTheKeyboardWithItsTextSelected) {
  // Each row puts one bad text into `edit` and names the field that must end up with the focus.
  // The two differ for the uniform with b = -1: a is then 0, the bounds are out of order, and the
  // focus is expected on a, not on the field that was changed.
  const struct {
    int kind;
    QLineEdit* edit;
    const char* text;
    QWidget* focus;  // null: focus stays where it was
    const char* caption;
  } cases[] = {
      {dtBernoulli, parts.Settings->ParamField(SlotP), "2", parts.Settings->ParamField(SlotP), "Parameter Error"},
      {dtBinomial, parts.Settings->ParamField(SlotN), "0", parts.Settings->ParamField(SlotN), "Parameter Error"},
      {dtExponential, parts.Settings->ParamField(SlotLambda), "0", parts.Settings->ParamField(SlotLambda), "Parameter Error"},
      {dtNormal, parts.Settings->ParamField(SlotSigmaSq), "-1", parts.Settings->ParamField(SlotSigmaSq), "Parameter Error"},
      {dtUniform, parts.Settings->ParamField(SlotB), "-1", parts.Settings->ParamField(SlotA), "Parameter Error"},
      {dtUniform, parts.Bar->ObservationsField, "0", parts.Bar->ObservationsField, "Parameter Error"},
      {dtUniform, parts.Bar->BinsField, "51", parts.Bar->BinsField, "Parameter Error"},
      {dtUniform, parts.Bar->MeanBinsField, "0", parts.Bar->MeanBinsField, "Parameter Error"},
      {dtUniform, parts.Settings->ParamField(SlotA), "x", parts.Settings->ParamField(SlotA), "Parameter Error"},
      {dtUniform, parts.Bar->BinsField, "", parts.Bar->BinsField, "Parameter Error"},
  };
  for (const auto& c : cases) {
    // Puts all nine fields back to valid values, so that the bad text of the previous row cannot
    // raise the message this row is judged by.
    for (auto [edit, text] : {std::pair{parts.Bar->ObservationsField, "10"}, {parts.Bar->BinsField, "10"}, {parts.Bar->MeanBinsField, "10"},
                              {parts.Settings->ParamField(SlotA), "0"}, {parts.Settings->ParamField(SlotB), "1"}, {parts.Settings->ParamField(SlotSigmaSq), "1"},
                              {parts.Settings->ParamField(SlotN), "10"}, {parts.Settings->ParamField(SlotP), "0.5"}, {parts.Settings->ParamField(SlotLambda), "1"}})
      edit->setText(text);
    // The kind constant serves as the list index, so the order of the list and of the constants
    // must agree.
    parts.Settings->KindList->setCurrentIndex(c.kind);
    c.edit->setText(c.text);
    SCOPED_TRACE(parts.Settings->KindList->currentText().toStdString() + " " + c.text);
    // Starts the focus away from the fields, so finding it on one afterwards shows that the
    // refused Reset moved it there.
    parts.Bar->ResetButton->setFocus();
    messages.clear();
    parts.Bar->ResetButton->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, c.caption);
    QWidget* focus = c.focus ? c.focus : parts.Bar->ResetButton;
    EXPECT_EQ(QApplication::focusWidget(), focus);
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
      // For the row with empty text both sides are empty, so there the focus check above carries
      // the weight.
      EXPECT_EQ(edit->selectedText(), edit->text());
    }
  }
}

// After a Reset, from the list, a field or the button, the next key is the
// run's: End goes to the last sample and changes no setting.
TEST_F(MainFormUsabilityTest, AfterAResetTheKeysGoToTheSlider) {
  for (QWidget* start : std::initializer_list<QWidget*>{parts.Settings->KindList, parts.Bar->ObservationsField, parts.Bar->ResetButton}) {
    SCOPED_TRACE(start->accessibleName().toStdString());
    // Set anew in each round, to be compared after End is pressed. End is also a key of the list,
    // where it jumps to the last entry; the checks below show that the slider took it.
    parts.Settings->KindList->setCurrentIndex(dtExponential);
    start->setFocus();
    // Space presses a focused button, while Return is what starts a Reset from the list or a
    // field.
    if (start == parts.Bar->ResetButton)
      Key(start, Qt::Key_Space);
    else
      Key(start, Qt::Key_Return);
    ASSERT_EQ(form.Session().Run().CurrentIter(), 1);
    EXPECT_EQ(QApplication::focusWidget(), parts.Bar->IterationSlider);
    Key(QApplication::focusWidget(), Qt::Key_End);
    form.FinishBackgroundWork();
    EXPECT_EQ(form.Session().Run().CurrentIter(), form.Session().Run().Iterations());
    EXPECT_EQ(parts.Settings->Kind(), dtExponential);
  }
  // A Reset refused leaves the keyboard on the field it is about.
  parts.Bar->ObservationsField->setText("0");
  parts.Bar->ResetButton->click();
  EXPECT_EQ(QApplication::focusWidget(), parts.Bar->ObservationsField);
  // The refused Reset raised a message on purpose, so the list is emptied.
  messages.clear();
}

TEST_F(MainFormUsabilityTest, EnterInAnyFieldIsResetAndAFocusedButtonKeepsItsOwn) {
  parts.Bar->ResetButton->click();
  for (QWidget* field : std::initializer_list<QWidget*>{parts.Bar->ObservationsField, parts.Bar->MeanBinsField, parts.Settings->ParamField(SlotA), parts.Settings->KindList}) {
    SCOPED_TRACE(field->accessibleName().toStdString());
    // Moves off iteration 1, where a Reset ends up; otherwise the check after Enter would pass
    // even if nothing had happened.
    parts.Bar->IterationSlider->setSliderPosition(5);
    ASSERT_EQ(form.Session().Run().CurrentIter(), 5);
    field->setFocus();
    Key(field, Qt::Key_Return);
    EXPECT_EQ(form.Session().Run().CurrentIter(), 1) << "Enter did not reset";
  }
  parts.Bar->IterationSlider->setSliderPosition(5);
  // The keypad's Enter is a different key code from Return, so it needs a check of its own.
  Key(parts.Settings->ParamField(SlotB), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(form.Session().Run().CurrentIter(), 1) << "keypad Enter did not reset";

  parts.Bar->IterationSlider->setSliderPosition(5);
  parts.Settings->PlayButton->setFocus();
  Key(parts.Settings->PlayButton, Qt::Key_Return);
  EXPECT_TRUE(form.Playing());
  // Still 5, where a Reset would have put it back to 1: the button used the key for itself.
  EXPECT_EQ(form.Session().Run().CurrentIter(), 5);
  // Stops the playing that the key started.
  form.PlayPauseClick();
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormUsabilityTest, EveryControlHasAnAccessibleNameAndFieldsSayWhatTheyTake) {
  int controls = 0;
  for (QWidget* widget : form.findChildren<QWidget*>()) {
    // Skips widgets that belong to another top-level window, such as a popup or dialog owned by
    // the form, and those that cannot take the focus.
    if (widget->window() != &form || widget->focusPolicy() == Qt::NoFocus) continue;
    ++controls;
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(access, nullptr) << widget->metaObject()->className();
    const QString name = access->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty()) << widget->metaObject()->className();
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) || widget == parts.Bar->IterationSlider) {
      EXPECT_FALSE(access->text(QAccessible::Description).isEmpty()) << name.toStdString();
    }
  }
  // A lower bound, so that the loop cannot pass by finding few controls or none.
  EXPECT_GE(controls, 13);
  EXPECT_EQ(parts.View->accessibleName(), "Histograms");
  EXPECT_EQ(parts.Bar->ObservationsField->accessibleName(), "Number of observations");
}

TEST_F(MainFormUsabilityTest, ThePicturesDescriptionFollowsEveryStep) {
  form.ChooseSeed(2024);
  parts.Bar->ResetButton->click();
  const auto description = [&] { return parts.View->accessibleDescription().toStdString(); };
  const auto expectMatchesTheRun = [&](int k) {
    SCOPED_TRACE(k);
    const std::string text = description();
    // The expected text is built afresh from the current run, so a description left over from an
    // earlier step would differ. The checks below test the wording itself, which this comparison
    // alone could not.
    EXPECT_EQ(text, TRunPicture(form.Session().Run(), parts.View->Canvas()).Description());
    // A search from the end limited to position 0 tests whether the text starts with the phrase,
    // such as "Iteration 2 of 500." for k = 2.
    EXPECT_EQ(text.rfind("Iteration " + std::to_string(k) + " of 500.", 0), 0u) << text;
    for (const char* part : {"Individual histogram from 0 to 1: fullest bin ", "Cumulative histogram from 0 to 1: ",
                             "x-Mean histogram from ", "Statistics: mean of sample means "})
      EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    // The individual histogram's fullest bin and its count.
    const THistogram& ind = form.Session().Run().IndHist;
    // On a tie the lower bin stays, which does not matter here since only the count is looked up:
    // counts 1, 3, 3 pick bin 2 and expect " with 3 of 10 values."
    int fullest = 1;
    for (int i = 2; i <= ind.NumBins; ++i)
      if (ind.Bins[i].Count > ind.Bins[fullest].Count) fullest = i;
    const std::string count = " with " + std::to_string(ind.Bins[fullest].Count) + " of 10 values.";
    EXPECT_NE(text.find(count), std::string::npos) << count << " in " << text;
    // Leaves out the first 23 characters of the statistics text and looks for the rest word for
    // word. The text must be at least that long, or `substr` throws.
    EXPECT_NE(text.find(TRunPicture(form.Session().Run(), parts.View->Canvas()).StatisticsText().substr(23)), std::string::npos);
  };
  expectMatchesTheRun(1);
  QTest::keyClick(parts.Bar->IterationSlider, Qt::Key_Right);
  expectMatchesTheRun(2);
  parts.Bar->IterationSlider->setSliderPosition(37);
  expectMatchesTheRun(37);

  // Every mean of a Bernoulli with p = 0 lies on the x-mean histogram's empty range.
  parts.Settings->KindList->setCurrentIndex(dtBernoulli);
  parts.Settings->ParamField(SlotP)->setText("0");
  parts.Bar->ResetButton->click();
  EXPECT_NE(description().find("x-Mean histogram from 0 to 0: no means in range."), std::string::npos)
      << description();
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormUsabilityTest, AStudentCanDoEverythingWithTheKeyboard) {
  // Fields by Tab and Alt letters, Enter as Reset.
  Key(&form, Qt::Key_O, Qt::AltModifier);
  // Fatal on failure, because `Type` writes into whichever widget has the focus.
  ASSERT_EQ(QApplication::focusWidget(), parts.Bar->ObservationsField);
  Type("20");
  Key(QApplication::focusWidget(), Qt::Key_Tab);  // the fields follow the screen, left to right
  ASSERT_EQ(QApplication::focusWidget(), parts.Bar->BinsField);
  Type("5");
  Key(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(form.Session().Run().Ready());
  EXPECT_EQ(form.Session().Run().Observations(), 20);
  EXPECT_EQ(form.Session().Run().IndHist.NumBins, 5);

  // The slider by its Alt letter, then its keys.
  Key(&form, Qt::Key_I, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), parts.Bar->IterationSlider);
  Key(parts.Bar->IterationSlider, Qt::Key_Right);
  Key(parts.Bar->IterationSlider, Qt::Key_Right);
  // A new run stands at iteration 1, so two steps to the right give 3.
  EXPECT_EQ(form.Session().Run().CurrentIter(), 3);
  Key(parts.Bar->IterationSlider, Qt::Key_End);
  EXPECT_EQ(form.Session().Run().CurrentIter(), 500);
  Key(parts.Bar->IterationSlider, Qt::Key_Home);
  EXPECT_EQ(form.Session().Run().CurrentIter(), 1);

  // The distribution list by its Alt letter and arrow keys.
  Key(&form, Qt::Key_D, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), parts.Settings->KindList);
  // Moves up by one entry, so the check relies on the list standing on the entry just below the
  // normal distribution.
  Key(parts.Settings->KindList, Qt::Key_Up);
  EXPECT_EQ(parts.Settings->KindList->currentIndex(), dtNormal);

  // Play and Pause, then menus by their Alt letters.
  Key(parts.Bar->IterationSlider, Qt::Key_F5);
  EXPECT_TRUE(form.Playing());
  // The same key starts and pauses, so the second press must undo the first.
  Key(parts.Bar->IterationSlider, Qt::Key_F5);
  EXPECT_FALSE(form.Playing());
  Menu(Qt::Key_V, Qt::Key_T);
  EXPECT_TRUE(parts.Actions.TheoryCurve->isChecked());
  Menu(Qt::Key_V, Qt::Key_I);
  EXPECT_EQ(parts.View->ZoomPercent(), 125);
  Menu(Qt::Key_H, Qt::Key_H);
  EXPECT_TRUE(parts.HowToForm->isVisible());
  // The window must not be modal, so that the main window can be used beside it; the F1 sent to
  // the form below depends on that.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Hidden first, so that seeing it again shows that F1 opened it.
  parts.HowToForm->hide();
  Key(&form, Qt::Key_F1);
  EXPECT_TRUE(parts.HowToForm->isVisible());
  parts.HowToForm->CloseButton->click();
  EXPECT_FALSE(parts.HowToForm->isVisible());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
