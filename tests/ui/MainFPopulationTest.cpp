// The later kinds in the window: each shows its own fields, and From Data
// takes its population from a file, the clipboard, a drop or a lesson.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lesson/TLesson.h"
#include "prob/TPopulation.h"
#include "tests/ui/OpenAnswer.h"
#include "tests/ui/MainFormParts.h"
#include "tests/ui/ShownWindowTest.h"
#include "ui/MainF.h"
#include "ui/PopulationMenu.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"
#include "ui/widgets/MessageBox.h"

namespace {

// Drives the shown window from input to result: population text goes in through menu actions, the
// clipboard, drop events or a lesson. The outcome is then read back from the settings panel, the
// session's run and the captured messages. The panel and the run are checked apart because they
// can differ: choosing another kind changes the panel at once, while the run keeps its values
// until a new one starts. Steps within a test build on each other, since the population, the
// wanted column and the messages carry over from one step to the next.
const char* const NoPopulationNote = "No population yet: File > Open Population... or Edit > Paste Population.";

// A shown, active main window with every message box captured.
class MainFormPopulationTest : public TShownWindowTest {
 protected:

  // Writes `text` to `name` in the test's folder and returns its path.
  QString WriteFile(const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    // The file is flushed and closed when this local goes out of scope on return, so the caller
    // can hand the path to the window at once. Writing to a name used before replaces its
    // contents.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }
  // Opens `path` through File > Open Population, answering its dialog.
  void OpenPopulation(const QString& path) {
    // The answer must exist before the action is triggered, because the dialog is asked for during
    // the trigger. An empty path stands for Cancel.
    TOpenAnswer answer(path.toStdString());
    parts.Populations->OpenAction->trigger();
    // Comparing the whole list checks the dialog's title and also that exactly one dialog was
    // asked for.
    EXPECT_EQ(answer.asked, std::vector<std::string>{"Open Population"});
  }
  // The values the run shown draws from; empty without one.
  std::vector<double> RunValues() const {
    const auto& population = form.Session().Run().Dist().Population;
    // A population alone is not enough: the session must be ready too, so an empty result means
    // either that no run is ready or that the run has no population.
    return form.Session().Ready() && population ? population->Values() : std::vector<double>();
  }
  QString Note() const { return parts.Settings->PopulationNote()->text(); }

  QTemporaryDir dir;
};

// What the parameters group shows of each slot: field and label.
struct TSlotLook {
  bool Visible, Enabled;
  QRect Field, Label;
  bool operator==(const TSlotLook&) const = default;
};

TEST_F(MainFormPopulationTest, EachLaterKindShowsOnlyItsOwnFieldsInTabOrderAndTheSevenComeBackAsBefore) {
  // Takes a snapshot of the slots in ParamSlots order, so two snapshots can be compared entry by
  // entry.
  const auto look = [&] {
    QApplication::processEvents();  // the layout settles
    std::vector<TSlotLook> looks;
    for (int slot : ParamSlots) {
      QLineEdit* field = parts.Settings->ParamField(slot);
      // A hidden field's place is not laid out: only the seven have one to compare.
      const bool placed = slot < FirstLaterSlot;
      // Slots from FirstLaterSlot on get empty rectangles, which are equal in both snapshots, so
      // only their visible and enabled flags count in the comparison.
      looks.push_back({field->isVisible(), field->isEnabled(), placed ? field->geometry() : QRect(),
                       placed ? parts.Settings->ParamLabel(slot)->geometry() : QRect()});
    }
    return looks;
  };
  const std::vector<TSlotLook> start = look();
  // Rows stand a little apart, on every page alike.
  const int top = parts.Settings->ParamField(SlotA)->y();
  // The distance between the first two rows is the measure for every page below: the n-th field,
  // counted from 0, must stand at top + n * step, so the fifth field of the normal mixture is at
  // top + 4 * step.
  const int step = parts.Settings->ParamField(SlotB)->y() - top;
  EXPECT_GT(step, parts.Settings->ParamField(SlotA)->height()) << "the fields touch";
  const struct {
    TDistType kind;
    // The order matters twice: it is compared with the visible slots as ParamSlots lists them, and
    // it gives the expected rows and Tab stops.
    std::vector<std::pair<int, const char*>> fields;  // slot, symbol, top to bottom
  } cases[] = {
      {dtPoisson, {{SlotPoissonLambda, "\u03bb"}}},
      {dtDiscreteUniform, {{SlotDieA, "a"}, {SlotDieB, "b"}}},
      {dtGamma, {{SlotGammaK, "k"}, {SlotGammaTheta, "\u03b8"}}},
      {dtBeta, {{SlotAlpha, "\u03b1"}, {SlotBeta, "\u03b2"}}},
      {dtStudentT, {{SlotNu, "\u03bd"}}},
      {dtCauchy, {{SlotX0, "x\u2080"}, {SlotCauchyGamma, "\u03b3"}}},
      {dtNormalMixture,
       {{SlotMixW, "w"},
        {SlotMu1, "\u03bc\u2081"},
        {SlotSigma1Sq, "\u03c3\u2081\u00b2"},
        {SlotMu2, "\u03bc\u2082"},
        {SlotSigma2Sq, "\u03c3\u2082\u00b2"}}},
      {dtData, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DistNames[c.kind]);
    parts.Settings->SetKind(c.kind);
    // Visibility and positions are read only after the pending layout events have run; otherwise
    // they could still be those of the previous kind.
    QApplication::processEvents();
    std::vector<int> shown;
    for (int slot : ParamSlots)
      if (parts.Settings->ParamField(slot)->isVisible()) shown.push_back(slot);
    std::vector<int> expected;
    for (const auto& [slot, symbol] : c.fields) expected.push_back(slot);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(parts.Settings->PopulationNote()->isVisible(), c.kind == dtData);

    // The expected Tab path runs from the kind list through the kind's own fields to the
    // observations field. From Data has no fields, so there a single Tab must go straight from the
    // list to the observations.
    std::vector<QWidget*> chain = {parts.Settings->KindList};
    // -1 marks that no row has been seen yet, so the first field is compared with top and not with
    // a row above it.
    int above = -1;
    for (const auto& [slot, symbol] : c.fields) {
      QLineEdit* field = parts.Settings->ParamField(slot);
      QLabel* label = parts.Settings->ParamLabel(slot);
      EXPECT_TRUE(field->isEnabled()) << symbol;
      EXPECT_TRUE(label->isVisible()) << symbol;
      // The ampersand only marks the label's shortcut letter, so it is taken out before the symbol
      // is compared.
      EXPECT_EQ(label->text().remove('&'), QString::fromUtf8(symbol));
      EXPECT_EQ(label->buddy(), field);
      EXPECT_EQ(field->y(), above < 0 ? top : above + step) << symbol;
      above = field->y();
      chain.push_back(field);
    }
    chain.push_back(parts.Bar->ObservationsField);
    parts.Settings->KindList->setFocus();
    std::vector<QWidget*> visited = {QApplication::focusWidget()};
    // The focus starts on the first entry, so one Tab fewer than the chain is long is pressed: the
    // mixture's chain has 7 entries and takes 6. Each key goes to the widget that has the focus at
    // that moment, so a wrong stop shows up in the list compared below.
    for (size_t i = 1; i < chain.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, chain);
  }
  // Uniform is the kind the window starts with, so the snapshot taken now must equal the first one
  // after all the later pages have been shown.
  parts.Settings->SetKind(dtUniform);
  EXPECT_TRUE(look() == start) << "the seven fields do not look as they did at the start";
  EXPECT_FALSE(parts.Settings->PopulationNote()->isVisible());
}

TEST_F(MainFormPopulationTest, OpenPopulationChoosesFromDataShowsTheCountAndStartsTheRun) {
  OpenPopulation("");  // cancelled: nothing happens
  EXPECT_EQ(parts.Settings->Kind(), dtUniform);
  EXPECT_FALSE(form.Session().Ready());

  // The word on the first line is taken as a header, so five lines give 4 values.
  OpenPopulation(WriteFile("scores.csv", "score\n3\n5\n8\n13\n"));
  EXPECT_EQ(parts.Settings->Kind(), dtData);
  EXPECT_EQ(Note(), "4 values\nscores.csv");
  EXPECT_TRUE(parts.Settings->PopulationNote()->isVisible());
  EXPECT_EQ(form.Session().Run().Dist().DistType, dtData);
  EXPECT_EQ(RunValues(), (std::vector<double>{3, 5, 8, 13}));
  // The run has started by itself and stands at its first sample, without a click on Reset.
  EXPECT_EQ(form.Session().Wanted(), 1);
  EXPECT_TRUE(messages.empty());

  // A single value is accepted and the note uses the singular. The new file replaces the four
  // values from before.
  OpenPopulation(WriteFile("one.txt", "42\n"));
  EXPECT_EQ(Note(), "1 value\none.txt");
  EXPECT_EQ(RunValues(), std::vector<double>{42});
}

TEST_F(MainFormPopulationTest, APopulationThatCannotBeReadSaysWhyAndChangesNothing) {
  OpenPopulation(WriteFile("good.csv", "1\n2\n"));
  // Looking at another kind keeps the population for later.
  parts.Settings->SetKind(dtNormal);
  // The seed tells whether the run was started anew: a refused file must leave it as it is.
  const uint32_t seed = form.Session().Run().Seed();
  const QString missing = dir.filePath("missing.csv");
  const struct {
    QString path;
    std::string problem;
  } cases[] = {
      {WriteFile("bad.csv", "1\n2\nabc\n"), "Line 3 is not a number: \"abc\"."},
      {missing, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    messages.clear();
    OpenPopulation(c.path);
    EXPECT_EQ(messages, (std::vector<Message>{
                            {"Could not open \"" + c.path.toStdString() + "\": " + c.problem, "Samplora Demo"}}));
    EXPECT_EQ(parts.Settings->Kind(), dtNormal);
    EXPECT_EQ(Note(), "2 values\ngood.csv");
    // The panel now shows Normal but still holds the two values of good.csv, and so does the run,
    // because no Reset followed the change of kind.
    EXPECT_EQ(parts.Settings->Population()->Values(), (std::vector<double>{1, 2}));
    EXPECT_EQ(form.Session().Run().Seed(), seed) << "the run was started again";
    EXPECT_EQ(RunValues(), (std::vector<double>{1, 2}));
  }
  messages.clear();
}

TEST_F(MainFormPopulationTest, PastePopulationReadsTheClipboardAndABadOneChangesNothing) {
  // Windows line ends, a header and an empty line in the middle: the header and the empty line are
  // skipped, leaving 2 values.
  QGuiApplication::clipboard()->setText("height\r\n1.5\r\n\r\n2.25\r\n");
  parts.Populations->PasteAction->trigger();
  EXPECT_EQ(parts.Settings->Kind(), dtData);
  EXPECT_EQ(Note(), "2 values\npasted");
  EXPECT_EQ(RunValues(), (std::vector<double>{1.5, 2.25}));
  EXPECT_TRUE(messages.empty());

  const uint32_t seed = form.Session().Run().Seed();
  // Only the second line has a tab, so the text is not offered as a table of columns but refused
  // with the line at fault.
  QGuiApplication::clipboard()->setText("1\n2\t3\n");
  parts.Populations->PasteAction->trigger();
  EXPECT_EQ(messages, (std::vector<Message>{{"Could not paste the population: Line 2 holds more than one value: the "
                                             "population is one column of numbers.",
                                             "Samplora Demo"}}));
  // The note, like the seed, must still be that of the first paste.
  EXPECT_EQ(Note(), "2 values\npasted");
  EXPECT_EQ(form.Session().Run().Seed(), seed);
  messages.clear();
}

// A table of several columns asks which one, lists the header's names, and
// the note says which column was read; Cancel changes nothing.
TEST_F(MainFormPopulationTest, ATableAsksForItsColumnAndTheNoteNamesIt) {
  struct TAsked {
    std::string text;
    std::vector<std::string> items;
  };
  std::vector<TAsked> asked;
  int answer = -1;  // the index chosen; -1: Cancel
  // The handler writes to the locals above by reference, so the previous one must be put back
  // before they go out of scope.
  const TChoiceHandler previous = SetChoiceHandler(
      [&](const std::string& text, const std::string& caption, const std::vector<std::string>& items, TChosen chosen) {
        EXPECT_EQ(caption, "Samplora Demo");
        asked.push_back({text, items});
        // Not calling chosen is how Cancel is played; otherwise the index counts from 0, so 1
        // picks "column 2".
        if (answer >= 0) chosen(answer);
      });
  // Semicolons part the columns and the comma is the decimal sign: column 2 reads 80 and 55,5 as
  // 80 and 55.5, and column 1 reads 1,72 and 1,6 as 1.72 and 1.6.
  const QString semi = WriteFile("body.csv", "height;weight\n1,72;80\n1,6;55,5\n");

  OpenPopulation(semi);  // cancelled
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "body.csv is a table of 2 columns. Which column holds the population?");
  EXPECT_EQ(asked[0].items, (std::vector<std::string>{"column 1 (\"height\")", "column 2 (\"weight\")"}));
  EXPECT_FALSE(form.Session().Ready());
  EXPECT_EQ(Note(), NoPopulationNote);

  answer = 1;
  OpenPopulation(semi);
  EXPECT_EQ(RunValues(), (std::vector<double>{80, 55.5}));
  EXPECT_EQ(Note(), "2 values\nbody.csv\ncolumn 2 (\"weight\")") << "the column on a line of its own";

  // A column without a name.
  QGuiApplication::clipboard()->setText("a;;x\n1;2;3\n4;5;6\n");
  answer = 2;
  parts.Populations->PasteAction->trigger();
  EXPECT_EQ(asked.back().text, "The pasted text is a table of 3 columns. Which column holds the population?");
  // The empty header cell between the two semicolons gives an entry with its number only, without
  // quotes or a name.
  EXPECT_EQ(asked.back().items,
            (std::vector<std::string>{"column 1 (\"a\")", "column 2", "column 3 (\"x\")"}));
  EXPECT_EQ(RunValues(), (std::vector<double>{3, 6}));
  answer = 1;
  parts.Populations->PasteAction->trigger();
  EXPECT_EQ(RunValues(), (std::vector<double>{2, 5}));
  EXPECT_EQ(Note(), "2 values\npasted\ncolumn 2");

  // A link's column is read without asking; a file of one column ignores it,
  // a table without it says so.
  asked.clear();
  // The wanted name stays in force for the files opened after it. The handler would still answer
  // 1, the weight column for this file, so reading 1.72 and 1.6 shows that the name decided.
  form.SetPopulationColumn(QStringLiteral("height"));
  OpenPopulation(semi);
  EXPECT_EQ(RunValues(), (std::vector<double>{1.72, 1.6}));
  OpenPopulation(WriteFile("one.csv", "score\n3\n"));
  EXPECT_EQ(RunValues(), std::vector<double>{3});
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(messages.empty());
  OpenPopulation(WriteFile("other.csv", "a,b\n1,2\n"));
  EXPECT_EQ(messages, (std::vector<Message>{{"Could not open \"" + dir.filePath("other.csv").toStdString() +
                                                 "\": No column is named \"height\": the columns are \"a\", \"b\".",
                                             "Samplora Demo"}}));
  // The refused table leaves the population of one.csv in the run.
  EXPECT_EQ(RunValues(), std::vector<double>{3});
  messages.clear();
  SetChoiceHandler(previous);
}

TEST_F(MainFormPopulationTest, FromDataWithoutAPopulationSaysWhereToGetOne) {
  parts.Settings->SetKind(dtData);
  EXPECT_TRUE(parts.Settings->PopulationNote()->isVisible());
  EXPECT_EQ(Note(), NoPopulationNote);
  // Choosing the kind without a population is allowed and only shows the note; the message comes
  // when a run is asked for, and no run starts.
  parts.Bar->ResetButton->click();
  EXPECT_EQ(messages, (std::vector<Message>{{NoPopulationText, "Parameter Error"}}));
  EXPECT_FALSE(form.Session().Ready());
  messages.clear();
}

// The panel is 154 pixels wide: the note wraps between words, no word is
// cut at the right edge, and no line at the bottom.
TEST_F(MainFormPopulationTest, TheNoteWrapsWithinTheNarrowPanel) {
  parts.Settings->SetKind(dtData);
  const QLabel* note = parts.Settings->PopulationNote();
  // Checks the note as it stands now, so it is called again after each change of its text.
  const auto expectFits = [&] {
    QApplication::processEvents();
    SCOPED_TRACE(note->text().toStdString());
    const QGroupBox* group = parts.Settings->ParamBox;
    // The note's corner is mapped into the group's coordinates first, because the two rectangles
    // can only be compared in the same system.
    EXPECT_TRUE(group->contentsRect().contains(QRect(note->mapTo(group, QPoint(0, 0)), note->size())))
        << "the note reaches out of its group";
    // The height the wrapped text needs at this width must not exceed the height the note has, or
    // its last line would be cut.
    EXPECT_LE(note->heightForWidth(note->width()), note->height());
    // Wrapping breaks between words only, so each word on its own must fit the width. Splitting at
    // any white space covers the line breaks in the note too.
    for (const QString& word : note->text().split(QRegularExpression(QStringLiteral("\\s+"))))
      EXPECT_LE(note->fontMetrics().horizontalAdvance(word), note->width()) << word.toStdString();
  };
  expectFits();
  OpenPopulation(WriteFile("class-scores-of-week-three-final-version.csv", "1\n"));
  EXPECT_EQ(note->toolTip(), "class-scores-of-week-three-final-version.csv") << "the whole name, where it was cut";
  expectFits();
  // A table's column keeps a line of its own, whole, under the cut name.
  form.SetPopulationColumn(QStringLiteral("weight"));
  // Writes the same name again, now with two columns. The column name set above picks the second,
  // so no question is asked.
  OpenPopulation(WriteFile("class-scores-of-week-three-final-version.csv", "height;weight\n1;2\n"));
  EXPECT_EQ(note->toolTip(), "class-scores-of-week-three-final-version.csv\ncolumn 2 (\"weight\")");
  EXPECT_TRUE(note->text().endsWith(QStringLiteral("\ncolumn 2 (\"weight\")"))) << note->text().toStdString();
  expectFits();
}

TEST_F(MainFormPopulationTest, ADroppedDataFileOpensAsAPopulationAndOtherFilesAreRefused) {
  const struct {
    const char* name;
    // The file's ending decides, in capitals or not; a name without one is refused although the
    // content is the same in each case.
    bool taken;
  } cases[] = {{"drop.csv", true}, {"drop.TSV", true}, {"drop.txt", true}, {"drop.png", false}, {"drop", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, so that a population found after the drop can only have
    // come from this drop.
    parts.Settings->SetPopulation(nullptr, QString());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(WriteFile(c.name, "7\n9\n"))});
    // Delivered as the window system would once a drag ends over the window.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // event is protected in QWidget but public in QObject; the call through the base is virtual
    // and still reaches the window's own handler.
    static_cast<QObject&>(form).event(&enter);
    EXPECT_EQ(enter.isAccepted(), c.taken);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent even when the drag was not accepted, so a refused file must be turned away
    // here as well.
    static_cast<QObject&>(form).event(&drop);
    EXPECT_EQ(parts.Settings->Population() != nullptr, c.taken);
    if (c.taken) {
      EXPECT_EQ(Note(), QStringLiteral("2 values\n") + c.name);
      EXPECT_EQ(RunValues(), (std::vector<double>{7, 9}));
    }
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormPopulationTest, ALessonBringsItsPopulationAndASavedLessonCarriesTheOneInForce) {
  TLesson lesson;
  lesson.Settings.Kind = dtData;
  lesson.Settings.Population = std::make_shared<const TPopulation>(std::vector<double>{1, 2, 3});
  lesson.Settings.Seed = 5;
  form.OpenLesson(lesson, QStringLiteral("week3.samplora"));
  EXPECT_EQ(parts.Settings->Kind(), dtData);
  // Compares the pointers, not the numbers: the panel shares the lesson's population object, and
  // so does the current lesson below.
  EXPECT_EQ(parts.Settings->Population(), lesson.Settings.Population);
  EXPECT_EQ(Note(), "3 values\nweek3.samplora");
  EXPECT_EQ(RunValues(), (std::vector<double>{1, 2, 3}));
  ASSERT_TRUE(form.CurrentLesson());
  EXPECT_EQ(form.CurrentLesson()->Settings.Population, lesson.Settings.Population);

  // Paste starts a run of its own, which a saved lesson then carries.
  QGuiApplication::clipboard()->setText("4\n5\n");
  parts.Populations->PasteAction->trigger();
  EXPECT_EQ(form.CurrentLesson()->Settings.Population->Values(), (std::vector<double>{4, 5}));

  // A lesson of another kind leaves the window's population as it was.
  TLesson normal;
  // This lesson sets no population, and opening it must not clear the pasted one, which stays
  // ready for a return to From Data.
  normal.Settings.Kind = dtNormal;
  form.OpenLesson(normal, QStringLiteral("normal.samplora"));
  EXPECT_EQ(parts.Settings->Kind(), dtNormal);
  EXPECT_EQ(parts.Settings->Population()->Values(), (std::vector<double>{4, 5}));
  EXPECT_EQ(Note(), "2 values\npasted");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
