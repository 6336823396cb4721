// The real boxes behind ShowMessage and AskQuestion show outside words as
// they are written: never as markup, never with a link that opens.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/widgets/MessageBox.h"

namespace {

// Texts as a message repeats them from a lesson, a file's name or an address.
const char* const OutsideTexts[] = {
    "<h1>BIG</h1><a href=\"http://example.invalid/\">click</a>",
    "--distribution: \"<b>normal</b>\" is not a distribution.",
    "Could not open \"<img src=x>.samplora\": No such file or directory",
    "&lt;h1&gt; stays as typed, &amp; too",
    "1 < 2 and 3 > 2",
    "Only words.",
};

// What `box` shows: its format, its text as the user reads it, and whether
// any of its labels would open a link.
struct TShown {
  Qt::TextFormat Format;
  QString Text;
  QString LabelText;
  Qt::TextFormat LabelFormat = Qt::AutoText;
  bool OpensLinks = false;
};

TShown Shown(const QMessageBox& box) {
  TShown shown{box.textFormat(), box.text(), {}};
  for (const QLabel* label : box.findChildren<QLabel*>()) {
    shown.OpensLinks = shown.OpensLinks || label->openExternalLinks();
    if (label->text() == box.text()) shown.LabelText = label->text(), shown.LabelFormat = label->textFormat();
  }
  return shown;
}

void ExpectPlain(const TShown& shown, const std::string& text) {
  const QString raw = QString::fromStdString(text);
  EXPECT_EQ(shown.Format, Qt::PlainText);
  EXPECT_EQ(shown.Text, raw);
  EXPECT_EQ(shown.LabelText, raw) << "no label shows the text";
  EXPECT_EQ(shown.LabelFormat, Qt::PlainText);
  EXPECT_FALSE(shown.OpensLinks);
}

// Runs `show` (which opens a modal box) and, once the box is up, records
// what it shows and presses `button` in it.
std::vector<TShown> WhileShown(const std::function<void()>& show, QMessageBox::StandardButton button) {
  std::vector<TShown> seen;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen.push_back(Shown(*box));
    box->button(button)->click();
  });
  poll.start();
  show();
  return seen;
}

TEST(MessageBoxTest, TheBuiltBoxesShowOutsideTextAsPlainTextAndOpenNoLink) {
  for (const std::string text : OutsideTexts) {
    SCOPED_TRACE(text);
    const std::unique_ptr<QMessageBox> message = NewMessageBox(text, AppTitle);
    ExpectPlain(Shown(*message), text);
    EXPECT_EQ(message->windowTitle(), AppTitle);
    EXPECT_EQ(message->standardButtons(), QMessageBox::Ok);
    const std::unique_ptr<QMessageBox> question = NewQuestionBox(text, AppTitle);
    ExpectPlain(Shown(*question), text);
    EXPECT_EQ(question->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::Cancel));
  }
}

// The real handlers, not the tests' stand-ins, are the boxes above.
TEST(MessageBoxTest, ShowMessageAndAskQuestionOpenThoseBoxes) {
  const std::string text = OutsideTexts[0];
  const TMessageHandler testsMessage = SetMessageHandler(nullptr);
  const TQuestionHandler testsQuestion = SetQuestionHandler(nullptr);
  const std::vector<TShown> message = WhileShown([&] { ShowMessage(text, AppTitle); }, QMessageBox::Ok);
  bool okAnswer = false, cancelAnswer = true;
  const std::vector<TShown> asked =
      WhileShown([&] { okAnswer = AskQuestion(text, AppTitle); }, QMessageBox::Ok);
  WhileShown([&] { cancelAnswer = AskQuestion(text, AppTitle); }, QMessageBox::Cancel);
  SetMessageHandler(testsMessage);
  SetQuestionHandler(testsQuestion);
  ASSERT_EQ(message.size(), 1u);
  ExpectPlain(message[0], text);
  ASSERT_EQ(asked.size(), 1u);
  ExpectPlain(asked[0], text);
  EXPECT_TRUE(okAnswer);
  EXPECT_FALSE(cancelAnswer);
}

}  // namespace
