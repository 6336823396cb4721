// What went wrong teaching with the window: hidden progress, silent failed
// saves, fields typed into by the wrong key, menus sharing letters.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/TCommandLine.h"
#include "lesson/LessonFile.h"
#include "platform/AtomicFile.h"
#include "prob/TPopulation.h"
#include "tests/ui/SaveAnswer.h"
#include "tests/ui/MainFormParts.h"
#include "ui/LessonMenu.h"
#include "ui/MainF.h"
#include "ui/PictureView.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"
#include "ui/ProgressOverlay.h"
#include "ui/WholeNumberF.h"
#include "ui/WindowPlacement.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/TTrackBar.h"

namespace {

using Message = std::pair<std::string, std::string>;  // text, caption

// Stands in for the system's write on a full disk: -1 with errno set, from which the save takes
// the reason it reports.
long FailWithNoSpace(int, const char*, size_t) {
  errno = ENOSPC;
  return -1;
}

// A shown, active main window; message boxes and questions are captured,
// questions answered with `answer`.
class MainFormClassroomTest : public testing::Test {
 protected:
  // Both setters return the handler they replace, which is kept for TearDown. Waiting for the
  // window to become active matters because focus and Alt letters are tested with real key events;
  // if it fails, the test body does not run.
  void SetUp() override {
    previousMessage_ = SetMessageHandler([this](const std::string& text, const std::string& caption) {
      messages.emplace_back(text, caption);
    });
    // The answer is read when the question is asked, so a test can change it between two
    // questions.
    previousQuestion_ = SetQuestionHandler([this](const std::string& text, const std::string& caption) {
      questions.emplace_back(text, caption);
      return answer;
    });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  // The handlers hold a pointer to this fixture and must be gone before it is destroyed. The write
  // hook is cleared for every test, so one that stops early cannot make later saves fail.
  void TearDown() override {
    TAtomicFile::SetWriteHook(nullptr);
    SetMessageHandler(previousMessage_);
    SetQuestionHandler(previousQuestion_);
  }

  // Goes through the number dialog as a user would. The tests press Reset afterwards to start a
  // run with the new count.
  void ChooseSamples(int samples) {
    parts.SamplesForm->ShowWith(samples);
    parts.SamplesForm->OkClick();
  }
  // A run whose steps and saves are long: 1000 observations of 1000 trials.
  void HeavyRun(int samples = MaxIterations) {
    // The kind is set before n is filled in, because n belongs to the binomial.
    ChooseSamples(samples);
    parts.Settings->SetKind(dtBinomial);
    parts.Settings->ParamField(SlotN)->setText("1000");
    parts.Bar->ObservationsField->setText("1000");
    parts.Bar->ResetButton->click();
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(form.Session().Ready());
  }
  // 10001 samples of 1000 uniform values, shown to the last: a large Save Data.
  void LargeRunAtItsEnd() {
    // About ten million values in all, enough to make the data save run in the background, where a
    // test can watch or stop it.
    ChooseSamples(10001);
    parts.Bar->ObservationsField->setText("1000");
    parts.Bar->ResetButton->click();
    parts.Bar->IterationSlider->setSliderPosition(10001);
    // Moving the slider may leave the step running; the tests that follow need the last sample
    // reached before they save.
    form.FinishBackgroundWork();
  }
  // The widget the user sees at the centre of `widget`.
  QWidget* WidgetSeenAt(const QWidget* widget) {
    // childAt gives the topmost visible child at a point, so the result equals the widget itself
    // only when nothing lies over its centre. The centre is first mapped to the window's
    // coordinates, which childAt expects.
    return form.childAt(widget->mapTo(&form, widget->rect().center()));
  }

  // Members are built in this order, and parts takes its reference from the finished form.
  TMainForm form;
  const TMainFormParts parts{form};
  std::vector<Message> messages;
  std::vector<Message> questions;
  bool answer = false;

 private:
  TMessageHandler previousMessage_;
  TQuestionHandler previousQuestion_;
};

TEST_F(MainFormClassroomTest, ALongStepShowsItsProgressOnTopSaysWhatAndEscCancels) {
  HeavyRun();
  parts.Bar->IterationSlider->setSliderPosition(MaxIterations);
  // Without a step in progress the row would be hidden and the checks below would say nothing
  // about it.
  ASSERT_TRUE(form.Session().Stepping());
  for (QWidget* shown : std::initializer_list<QWidget*>{parts.Progress->Bar, parts.Progress->CancelButton, parts.Progress->Label}) {
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(WidgetSeenAt(shown), shown) << "covered by another widget";
  }
  EXPECT_EQ(parts.Progress->Label->text(), QString::fromUtf8("Drawing samples\u2026"));
  // The key goes to the slider, not to the progress row: Esc has to cancel wherever the user has
  // left the keyboard.
  QTest::keyClick(parts.Bar->IterationSlider, Qt::Key_Escape);
  EXPECT_FALSE(form.Session().Busy());
  EXPECT_FALSE(parts.Progress->Bar->isVisible());
  // The slider was sent to the last sample; after the cancel it must return to the one really
  // reached.
  EXPECT_EQ(parts.Bar->IterationSlider->value(), form.Session().Run().CurrentIter());
  EXPECT_TRUE(messages.empty());
}

// Left alone, a long step ends by itself: the window asks for its progress
// while the row is shown, then shows the sample reached and hides the row.
TEST_F(MainFormClassroomTest, ALongStepLeftAloneEndsWithItsSampleShownAndTheProgressRowGone) {
  ChooseSamples(20000);  // 2e7 draws: more than a step makes at once
  parts.Bar->ObservationsField->setText("1000");
  parts.Bar->ResetButton->click();
  parts.Bar->IterationSlider->setSliderPosition(20000);
  ASSERT_TRUE(form.Session().Stepping());
  // qWaitFor keeps the event loop running, so the window has to finish the step by its own events.
  // Calling FinishBackgroundWork here would hide a window that never asks. The limit is 60
  // seconds.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !form.Session().Busy(); }, 60000)) << "the step was never finished";
  EXPECT_FALSE(parts.Progress->isVisible());
  EXPECT_EQ(form.Session().Run().CurrentIter(), 20000);
  EXPECT_EQ(parts.Bar->IterationSlider->value(), 20000);
  EXPECT_EQ(parts.Bar->IterationNumber->text(), QStringLiteral("20000"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormClassroomTest, ASaveThatFailsLeavesNoFileAndSaysTheSystemsReason) {
  QTemporaryDir dir;
  LargeRunAtItsEnd();
  ASSERT_EQ(form.Session().Run().CurrentIter(), 10001);
  // Installed after the run is complete, so that it is the saves that meet the full disk.
  TAtomicFile::SetWriteHook(FailWithNoSpace);
  const struct {
    QAction* action;
    const char* name;
  } saves[] = {{parts.Actions.SavePicture, "picture.png"}, {parts.Actions.SaveData, "large.tsv"}};
  for (const auto& save : saves) {
    SCOPED_TRACE(save.name);
    messages.clear();
    const std::string path = dir.filePath(save.name).toStdString();
    // Supplies the path the save would otherwise ask for, so it must exist before the action is
    // triggered.
    TSaveAnswer answerWith(path);
    save.action->trigger();
    // A background save reports its failure when it ends, so it is brought to an end before the
    // messages are read.
    form.FinishBackgroundWork();
    // Comparing the whole list also catches a second message for the same failure.
    EXPECT_EQ(messages, (std::vector<Message>{{"Could not save \"" + path + "\": No space left on device",
                                               "Samplora Demo"}}));
  }
  // A small run's data are written at once: the same rule.
  parts.Bar->ObservationsField->setText("3");
  // The sample count stays at 10001; with 3 observations each there is far less to write.
  // FinishBackgroundWork is not called this time: the message must be there when trigger returns.
  parts.Bar->ResetButton->click();
  messages.clear();
  const std::string small = dir.filePath("small.tsv").toStdString();
  TSaveAnswer answerWith(small);
  parts.Actions.SaveData->trigger();
  EXPECT_EQ(messages, (std::vector<Message>{{"Could not save \"" + small + "\": No space left on device",
                                             "Samplora Demo"}}));
  EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "a file, even an empty one, was left";
  messages.clear();
}

TEST_F(MainFormClassroomTest, ClosingDuringASaveAsksAndAStoppedSaveLeavesNoFile) {
  QTemporaryDir dir;
  LargeRunAtItsEnd();
  TSaveAnswer answerWith(dir.filePath("big.tsv").toStdString());
  parts.Actions.SaveData->trigger();
  // The rest of the test needs a save still under way when the window is closed.
  ASSERT_TRUE(form.Session().Saving());
  EXPECT_EQ(parts.Progress->Label->text(), QString::fromUtf8("Saving data\u2026"));

  answer = false;  // Cancel: the program stays open and goes on saving
  // close() returns false when the window refuses, and the save must survive the refusal.
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.Session().Saving());
  answer = true;
  // This time the save is stopped before the window goes, leaving neither a partial file nor a
  // message about a failure.
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.Session().Busy());
  // One question for each attempt to close, so two equal entries.
  EXPECT_EQ(questions, (std::vector<Message>(2, {"A save is still running. Stop it and quit?", "Samplora Demo"})));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormClassroomTest, TabFollowsTheScreenAndTheParametersHaveAltLetters) {
  // These kinds use different parameters, so the expected path is built from the fields enabled at
  // the moment instead of being written out.
  for (TDistType kind : {dtUniform, dtBinomial, dtNormal}) {
    parts.Settings->SetKind(kind);
    SCOPED_TRACE(kind);
    std::vector<QWidget*> expected = {parts.Settings->KindList};
    for (int slot : ParamSlots)
      if (parts.Settings->ParamField(slot)->isEnabled()) expected.push_back(parts.Settings->ParamField(slot));
    for (QWidget* next : std::initializer_list<QWidget*>{parts.Bar->ObservationsField, parts.Bar->BinsField,
                                                         parts.Bar->MeanBinsField, parts.Bar->ResetButton})
      expected.push_back(next);
    // The path starts at the list, so one Tab fewer than there are stops is pressed. Each goes to
    // the widget that has the focus by then, and a wrong stop shows up in the list of those
    // visited.
    parts.Settings->KindList->setFocus();
    std::vector<QWidget*> visited = {QApplication::focusWidget()};
    for (size_t i = 1; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
  }
  // Alt+A and Alt+N put the keyboard on a and n when their kind uses them.
  parts.Settings->SetKind(dtUniform);
  // The key is sent to the window, not to a field, so the letter itself has to find its control.
  QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), parts.Settings->ParamField(SlotA));
  parts.Settings->SetKind(dtBinomial);
  QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), parts.Settings->ParamField(SlotN));
}

TEST_F(MainFormClassroomTest, TheAltLetterOfADisabledControlTypesNothingIntoAField) {
  // Before the first run the slider and Play are disabled, which is the state this test is about.
  ASSERT_FALSE(parts.Bar->IterationSlider->isEnabled());
  ASSERT_FALSE(parts.Settings->PlayButton->isEnabled());
  QLineEdit* b = parts.Settings->ParamField(SlotB);
  b->setFocus();
  QTest::keyClicks(b, "20");
  QTest::keyClick(b, Qt::Key_I, Qt::AltModifier);
  QTest::keyClick(b, Qt::Key_P, Qt::AltModifier);
  // The field started with 1 and 20 was typed after it. An i or p let through by a disabled
  // control would stand in this text.
  EXPECT_EQ(b->text(), "120");
  // Reset reads the field; a run that starts without a message confirms that it still holds a
  // number.
  parts.Bar->ResetButton->click();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(form.Session().Ready());
}

TEST_F(MainFormClassroomTest, EveryMenuGivesEachEntryItsOwnLetter) {
  std::vector<QMenu*> menus = {};
  for (QAction* top : parts.Menus->actions()) menus.push_back(top->menu());
  std::set<QChar> topLetters;
  for (QAction* top : parts.Menus->actions()) {
    const QString text = top->text();
    // insert reports false when the letter is already taken. Letters are compared in lower case,
    // because the keyboard makes no difference between Alt+F and Alt+f.
    EXPECT_TRUE(topLetters.insert(text.at(text.indexOf('&') + 1).toLower()).second) << text.toStdString();
  }
  // Submenus found on the way are added to the same vector, so nested menus are checked too. The
  // loop counts by index because growing the vector would invalidate iterators.
  for (size_t i = 0; i < menus.size(); ++i) {
    std::set<QChar> letters;
    for (QAction* action : menus[i]->actions()) {
      if (action->isSeparator()) continue;
      if (action->menu()) menus.push_back(action->menu());
      const QString text = action->text();
      const qsizetype amp = text.indexOf('&');
      // Stops the test before a missing mark, position -1, can be used to pick a letter.
      ASSERT_GE(amp, 0) << text.toStdString() << " has no letter";
      EXPECT_TRUE(letters.insert(text.at(amp + 1).toLower()).second) << text.toStdString();
    }
  }
}

TEST_F(MainFormClassroomTest, HoldingTheSliderPausesPlayAndLettingGoResumes) {
  parts.Bar->ResetButton->click();
  parts.Settings->PlayButton->click();
  ASSERT_TRUE(form.Playing());
  // The signals are emitted directly, so the test covers what the window does on press and release
  // without a mouse position.
  emit parts.Bar->IterationSlider->sliderPressed();
  EXPECT_FALSE(form.Playing());
  const int held = form.Session().Wanted();
  // The event loop runs during the wait, so a play timer still active would move the wanted sample
  // on.
  QTest::qWait(150);
  EXPECT_EQ(form.Session().Wanted(), held) << "Play went on under the held slider";
  emit parts.Bar->IterationSlider->sliderReleased();
  EXPECT_TRUE(form.Playing());
  // Play is switched off here, so that the next press finds nothing to pause and the release
  // nothing to resume.
  form.PlayPauseClick();
  // Without Play a press and release start nothing.
  emit parts.Bar->IterationSlider->sliderPressed();
  emit parts.Bar->IterationSlider->sliderReleased();
  EXPECT_FALSE(form.Playing());
}

TEST_F(MainFormClassroomTest, TheIterationNumberKeepsItsRoomAndTheSliderTakesTheRest) {
  ChooseSamples(100000);
  parts.Bar->ResetButton->click();
  // Shows the widest number directly, without drawing 100000 samples. The layout settles once the
  // pending events are processed.
  parts.Bar->ShowIteration(100000, 100000);
  QApplication::processEvents();
  const QLabel* number = parts.Bar->IterationNumber;
  EXPECT_GE(number->width(), number->fontMetrics().horizontalAdvance(QStringLiteral("100000")));
  EXPECT_LE(number->geometry().right(), parts.Bar->IterationSlider->geometry().left());
  const int narrow = parts.Bar->IterationSlider->width();
  const int before = parts.Bar->width();
  form.resize(form.width() + 300, form.height());
  QApplication::processEvents();
  // Whatever width the bar gains must go to the slider in full; a difference would mean that the
  // number or another part had grown.
  EXPECT_EQ(parts.Bar->IterationSlider->width(), narrow + parts.Bar->width() - before);
  // Had the bar kept its width, the line above would hold without showing anything.
  EXPECT_GT(parts.Bar->width(), before);
}

TEST(WindowPlacementTest, TheFirstWindowFitsTheScreenAndIsCentred) {
  const struct {
    QSize wanted, minimum;
    QRect available;
  } cases[] = {
      // A 1920 x 1200 screen at twice the pixels: 960 x 600 logical, less a panel.
      {{819, 520}, {775, 420}, {0, 0, 960, 570}},
      {{819, 520}, {775, 420}, {0, 0, 800, 400}},  // never below the minimum
      {{819, 520}, {775, 420}, {1920, 100, 1280, 1024}},  // a second screen
  };
  for (const auto& c : cases) {
    const QRect got = FirstGeometry(c.wanted, c.minimum, c.available);
    // The wish is first cut to the screen and then raised to the minimum, so the minimum wins: 819
    // x 520 on 800 x 400 becomes 800 x 400, then 800 x 420.
    EXPECT_EQ(got.size(), c.wanted.boundedTo(c.available.size()).expandedTo(c.minimum));
    // Centres are whole pixels, so an odd difference in size can shift them by one.
    EXPECT_LE(std::abs(got.center().x() - c.available.center().x()), 1);
    EXPECT_LE(std::abs(got.center().y() - c.available.center().y()), 1);
  }
}

}  // namespace

namespace {

TEST(MainFormPreferencesTest, ViewOptionsZoomAndSpeedAreRememberedButNotTheRun) {
  {
    // The inner block destroys the first window before the second is built, so what the second
    // shows can only come from the stored settings.
    TMainForm form;
    const TMainFormParts parts{form};
    form.show();
    // Each trigger moves an option away from its start value: curve on, statistics off, zoom from
    // 100 to 125. A window that had merely started afresh would fail below.
    parts.Actions.TheoryCurve->trigger();
    parts.Actions.Statistics->trigger();
    parts.Actions.ZoomIn->trigger();
    parts.Actions.Speeds.last()->trigger();
    parts.Bar->ObservationsField->setText("30");
    form.close();
  }
  // The stored key keeps its old name although the option is now the theory curve; renaming it
  // would lose the choice already stored.
  EXPECT_TRUE(QSettings().value(QStringLiteral("view/normalCurve")).toBool()) << "the key older versions read";
  TMainForm again;
  const TMainFormParts againParts{again};
  EXPECT_TRUE(againParts.Actions.TheoryCurve->isChecked());
  EXPECT_FALSE(againParts.Actions.Statistics->isChecked());
  EXPECT_EQ(againParts.View->ZoomPercent(), 125);
  EXPECT_TRUE(againParts.Actions.Speeds.last()->isChecked());
  EXPECT_TRUE(againParts.Actions.ZoomOut->isEnabled());
  EXPECT_EQ(againParts.Bar->ObservationsField->text(), "10") << "run settings are not remembered";
}

// Fails when preferences stored by another test are still there, which would make the outcome
// depend on the order of the tests.
TEST(MainFormPreferencesTest, ATestStartsFromTheStartValues) {
  TMainForm form;
  const TMainFormParts parts{form};
  EXPECT_TRUE(parts.Actions.Statistics->isChecked());
  EXPECT_FALSE(parts.Actions.TheoryCurve->isChecked());
  EXPECT_EQ(parts.View->ZoomPercent(), 100);
}

// After ten lessons the list holds 10 down to 3. Number 5 is already in it, so it moves to the
// front instead of being added, and nothing further drops out.
TEST(MainFormPreferencesTest, RecentLessonsKeepTheNewestEightOnce) {
  TPreferences p;
  for (int i = 1; i <= 10; ++i) p.RememberLesson(QStringLiteral("/l%1.samplora").arg(i));
  p.RememberLesson(QStringLiteral("/l5.samplora"));
  EXPECT_EQ(p.RecentLessons, QStringList({"/l5.samplora", "/l10.samplora", "/l9.samplora", "/l8.samplora",
                                          "/l7.samplora", "/l6.samplora", "/l4.samplora", "/l3.samplora"}));
}

}  // namespace

namespace {

// The window's lessons: saved from the run in force, opened by the menu, a
// drop or the command line's parse, each the same run again.
class MainFormLessonTest : public MainFormClassroomTest {
 protected:
  // The copied text serves as the fingerprint of a run: two windows that copy the same text show
  // the same data.
  std::string CopyData() {
    parts.Actions.CopyData->trigger();
    return QGuiApplication::clipboard()->text().toStdString();
  }
};

TEST_F(MainFormLessonTest, ASavedLessonOpensAsTheSameRunForEachKind) {
  QTemporaryDir dir;
  // From Data draws from these; every other kind ignores them.
  const auto population = std::make_shared<const TPopulation>(std::vector<double>{2.5, -1, 7, 7, 0.125});
  parts.Settings->SetPopulation(population, QStringLiteral("test"));
  for (int kind = 0; kind < DistKindCount; ++kind) {
    SCOPED_TRACE(DistNames[kind]);
    // Each kind gets its own seed, so a seed left over from the previous round cannot pass for the
    // saved one.
    form.ChooseSeed(1000 + kind);
    parts.Settings->SetKind(static_cast<TDistType>(kind));
    parts.Bar->ObservationsField->setText("7");
    parts.Bar->ResetButton->click();
    parts.Bar->ShowIteration(12, form.Session().Run().Iterations());
    form.OnIterationChosen(12);
    // Taken before the field is edited below, so it describes the run that the lesson has to save.
    const std::string shown = CopyData();
    parts.Bar->ObservationsField->setText("99");  // edited since: not in force
    const QString path = dir.filePath(QStringLiteral("k%1.samplora").arg(kind));
    {
      TSaveAnswer answerWith(path.toStdString());
      parts.Lessons->SaveAction->trigger();
    }
    // A new window knows nothing of the first one's run, so seed, fields and sample must all come
    // from the file.
    TMainForm other;
    const TMainFormParts otherParts{other};
    otherParts.Lessons->Open(path);
    otherParts.Actions.CopyData->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), shown);
    // 7 belongs to the run in force; 99 was typed later and must not reach the file.
    EXPECT_EQ(otherParts.Bar->ObservationsField->text(), "7");
    EXPECT_EQ(other.Session().Wanted(), 12);
    if (kind == dtData) {
      ASSERT_TRUE(other.Session().Run().Dist().Population);
      EXPECT_EQ(other.Session().Run().Dist().Population->Values(), population->Values());
      // The same object, not just equal values: the panel and the run share one population.
      EXPECT_EQ(otherParts.Settings->Population(), other.Session().Run().Dist().Population);
      EXPECT_EQ(otherParts.Settings->PopulationNote()->text(), QStringLiteral("5 values\nk%1.samplora").arg(kind));
    }
    // The command line reads the same file into the same lesson.
    const TCommandLine line = ParseCommandLine({path.toStdString()});
    ASSERT_EQ(line.Action, TCommandAction::Window) << line.Problem;
    EXPECT_TRUE(line.StartRun);
    // The parsed seed is held against the first window's run, which never went through the file.
    EXPECT_EQ(line.Lesson.Settings.Seed, form.Session().Run().Seed());
  }
  EXPECT_TRUE(messages.empty());
}

// A lesson shows with its own view: its curves and its zoom, also where the
// window showed a larger zoom or other curves before.
TEST_F(MainFormLessonTest, ALessonShowsItsOwnZoomAndCurvesWhateverWasShownBefore) {
  // The pairs cover zooming in, zooming out and no change, with both ends of the range, 100 and
  // 300, as targets.
  const struct {
    int zoomBefore;
    int lessonZoom;
    bool theoryCurve;
  } cases[] = {{100, 150, true}, {200, 100, false}, {300, 125, true}, {150, 150, false}, {125, 300, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.zoomBefore) + " % before, the lesson's " + std::to_string(c.lessonZoom) + " %");
    // The loop below can only zoom in, so it starts from actual size.
    parts.Actions.ActualSize->trigger();
    while (parts.View->ZoomPercent() < c.zoomBefore) parts.Actions.ZoomIn->trigger();
    // Leaves the curve in the opposite state to the lesson's, so opening the lesson has to change
    // it.
    if (parts.Actions.TheoryCurve->isChecked() == c.theoryCurve) parts.Actions.TheoryCurve->trigger();
    TLesson lesson;
    lesson.Settings.Seed = 5;
    lesson.View.ZoomPercent = c.lessonZoom;
    lesson.View.TheoryCurve = c.theoryCurve;
    form.OpenLesson(lesson, QStringLiteral("view.samplora"));
    EXPECT_EQ(parts.View->ZoomPercent(), c.lessonZoom);
    // At 100 there is nothing smaller and at 300 nothing larger, so the matching action must be
    // disabled.
    EXPECT_EQ(parts.Actions.ZoomOut->isEnabled(), c.lessonZoom > 100);
    EXPECT_EQ(parts.Actions.ZoomIn->isEnabled(), c.lessonZoom < 300);
    EXPECT_EQ(parts.Actions.TheoryCurve->isChecked(), c.theoryCurve);
    ASSERT_TRUE(form.CurrentLesson());
    // The lesson the window would save now has to carry the same zoom as the one just opened.
    EXPECT_EQ(form.CurrentLesson()->View.ZoomPercent, c.lessonZoom);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormLessonTest, ADroppedLessonOpensAndABadOneChangesNothing) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.samplora");
  TLesson lesson;
  lesson.Settings.Kind = dtExponential;
  lesson.Settings.Seed = 77;
  lesson.Iteration = 3;
  // An empty text means that the file was written.
  ASSERT_EQ(SaveLessonFile(good.toStdString(), lesson), "");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(good)});
  // Delivered as the window system would once a drag ends over the window
  // (QApplication routes drops only during a real drag).
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // event() is protected in QWidget but public in QObject, hence the cast. The enter event goes
  // first, as in a real drag, and must be accepted before the drop follows.
  static_cast<QObject&>(form).event(&enter);
  EXPECT_TRUE(enter.isAccepted()) << "the window refused to take a lesson";
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  static_cast<QObject&>(form).event(&drop);
  EXPECT_EQ(parts.Settings->Kind(), dtExponential);
  EXPECT_EQ(form.Session().Run().Seed(), 77u);
  EXPECT_EQ(form.Session().Wanted(), 3);
  // A lesson opened by a drop joins the recent ones just as one opened by the menu does.
  EXPECT_EQ(parts.Lessons->RecentMenu->actions().size(), 1);

  const QString bad = dir.filePath("bad.samplora");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Well-formed JSON with a known kind; the value 2 for p is what has to be refused.
  file.write(R"({"format": "samplora-lesson", "version": 1, "distribution": "geometric", "params": {"p": 2}})");
  file.close();
  parts.Lessons->Open(bad);
  // Stops here if there is no message, because the next line reads the first one.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, "Could not open \"" + bad.toStdString() + "\": p must be greater than 0 and less than 1.");
  EXPECT_EQ(parts.Settings->Kind(), dtExponential) << "a refused lesson changes nothing";
  EXPECT_EQ(form.Session().Run().Seed(), 77u);
  messages.clear();
}

}  // namespace
