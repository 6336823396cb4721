// What the window does with what comes from outside it: words from a link, a
// lesson, a data file or a file's name are shown as they are written, never
// as markup.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/PageAnswer.h"
#include "cli/TCommandLine.h"
#include "lesson/LessonFile.h"
#include "prob/TPopulation.h"
#include "tests/ui/OpenAnswer.h"
#include "tests/ui/ShownWindowTest.h"
#include "ui/LessonMenu.h"
#include "ui/SettingsPanel.h"
#include "ui/widgets/MessageBox.h"

namespace {

const char* const Markup = "<h1>BIG</h1><a href=\"http://example.invalid/\">click</a>";

class MainFormOutsideInputTest : public TShownWindowTest {
 protected:
  // Writes `bytes` to `name` in the test's folder and returns its path.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return file.fileName();
  }
  // Opens `path` through the File menu's `action`, answering its dialog.
  void OpenThrough(QAction* action, const QString& path) {
    TOpenAnswer answer(path.toStdString());
    action->trigger();
    EXPECT_EQ(answer.asked.size(), 1u);
  }

  QTemporaryDir dir;
};

// The only box a user would see now, built as ShowMessage builds it: it shows
// exactly `text`, as plain text.
void ExpectShownAsWritten(const std::string& text) {
  const std::unique_ptr<QMessageBox> box = NewMessageBox(text, AppTitle);
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_EQ(box->text().toStdString(), text);
}

TEST_F(MainFormOutsideInputTest, MarkupFromALinkALessonOrADataFileReachesTheBoxAsWritten) {
  const QByteArray lesson = QByteArray(R"({"format": "samplora-lesson", "version": 1, "distribution": ")") +
                            QByteArray(Markup).replace("\"", "\\\"") + "\"}";
  const struct {
    const char* source;
    std::function<void()> feed;
    std::string markup;  // what the message repeats, as it came
  } cases[] = {
      // The page passes its address's query to the command line's reader
      // and shows the answer in a box.
      {"a link",
       [] {
         const TCommandLine line = ParseAddressQuery(
             "distribution=%3Ch1%3EBIG%3C/h1%3E%3Ca%20href=%22http://example.invalid/%22%3Eclick%3C/a%3E");
         ASSERT_EQ(line.Action, TCommandAction::Fail);
         ShowMessage(PageAnswerText(line), AppTitle);
       },
       "<h1>BIG</h1>"},
      {"a lesson's value",
       [&] { OpenThrough(parts.Lessons->OpenAction, WriteFile("markup.samplora", lesson)); }, "<h1>BIG</h1>"},
      {"a data file's line",
       [&] { OpenThrough(parts.Populations->OpenAction, WriteFile("markup.csv", "1\n<b>2</b>\n")); }, "<b>2</b>"},
      {"a lesson's file name",
       [&] { OpenThrough(parts.Lessons->OpenAction, WriteFile("<h1>BIG<h1><a href=x>click.samplora", "{")); },
       "<h1>BIG<h1><a href=x>click.samplora"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    messages.clear();
    c.feed();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].first.find(c.markup), std::string::npos) << messages[0].first;
    ExpectShownAsWritten(messages[0].first);
  }
  messages.clear();
}

// The command line's lesson with a population: the note under From Data names
// the lesson's file, and the name is no markup either, also in the tool tip
// that gives a long name in full.
TEST_F(MainFormOutsideInputTest, ALessonFileNamedInMarkupOnTheCommandLineIsNamedAsWritten) {
  TLesson lesson;
  lesson.Settings.Kind = dtData;
  lesson.Settings.Population = std::make_shared<const TPopulation>(std::vector<double>{1, 2, 3});
  const QString names[] = {"<b>B.samplora", "<h1>BIG<h1><a href=x>click here, a long name.samplora"};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString path = dir.filePath(name);
    ASSERT_EQ(SaveLessonFile(path.toStdString(), lesson), "");
    const TCommandLine line = ParseCommandLine({path.toStdString()});
    ASSERT_EQ(line.Action, TCommandAction::Window) << line.Problem;
    // As the program starts the window with it.
    form.OpenLesson(line.Lesson, QFileInfo(QString::fromStdString(line.LessonPath)).fileName());
    const QLabel* note = parts.Settings->PopulationNote();
    EXPECT_EQ(note->textFormat(), Qt::PlainText);
    ASSERT_TRUE(note->text().startsWith("3 values\n"));
    const QString shownName = note->text().section('\n', 1);
    QString tip = note->toolTip();
    if (Qt::mightBeRichText(tip)) {
      QTextDocument document;
      document.setHtml(tip);
      tip = document.toPlainText();
    }
    EXPECT_EQ((shownName == name ? name : tip).toStdString(), name.toStdString())
        << "the note shows \"" << shownName.toStdString() << "\"";
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace
