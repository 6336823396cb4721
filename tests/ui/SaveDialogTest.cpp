#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/ui/ShownWindowTest.h"
#include "ui/widgets/FileDialog.h"

namespace {

// Calls `act` with the first modal widget of type T to come up, from the
// event loop that shows it.
template <class T>
void WhenShown(std::function<void(T*)> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    T* shown = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!shown) return;
    poll->stop();
    poll->deleteLater();
    act(shown);
  });
  poll->start(10);
}

// Types `name` into the save dialog and presses Save.
void TypeAndSave(QFileDialog* dialog, const QString& name) {
  QLineEdit* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr);
  edit->setText(name);
  QTest::keyClick(edit, Qt::Key_Return);
}

using SaveDialogTest = TShownWindowTest;

TEST_F(SaveDialogTest, DefaultSuffixIsTheFiltersFirstExtension) {
  EXPECT_EQ(DefaultSuffix("Samplora lessons (*.samplora)"), "samplora");
  EXPECT_EQ(DefaultSuffix("Tab-separated text (*.tsv *.txt)"), "tsv");
  EXPECT_EQ(DefaultSuffix("PNG image (*.png)"), "png");
  EXPECT_EQ(DefaultSuffix("All files (*)"), "");
}

// A name typed without an extension gets the one the dialog's filter shows,
// so that the file is seen under that filter; one typed with an extension
// keeps it.
TEST_F(SaveDialogTest, EachSaveAddsItsExtensionToANameTypedWithout) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  parts.Bar->ResetButton->click();
  const struct {
    QAction* action;
    const char* typed;
    const char* written;
  } cases[] = {
      {parts.Lessons->SaveAction, "exp30", "exp30.samplora"},
      {parts.Actions.SavePicture, "exp30", "exp30.png"},
      {parts.Actions.SaveData, "exp30", "exp30.tsv"},
      {parts.Actions.SaveData, "run.txt", "run.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action->text().toStdString() + " " + c.typed);
    WhenShown<QFileDialog>([&](QFileDialog* dialog) { TypeAndSave(dialog, dir.filePath(c.typed)); });
    c.action->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath(c.written)));
    if (QString(c.typed) != c.written) {
      EXPECT_FALSE(QFile::exists(dir.filePath(c.typed)));
    }
  }
  EXPECT_TRUE(messages.empty());
}

// The name with its extension added is the one the dialog asks about before
// replacing a file.
TEST_F(SaveDialogTest, TheExtendedNameIsNotReplacedWithoutAsking) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  parts.Bar->ResetButton->click();
  {
    QFile old(dir.filePath("exp30.samplora"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the class's lesson");
  }
  QString asked;
  bool stayedOpen = false;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      asked = box->text();
      box->button(QMessageBox::No)->click();
    });
    TypeAndSave(dialog, dir.filePath("exp30"));
    stayedOpen = dialog->isVisible();
    dialog->reject();
  });
  parts.Lessons->SaveAction->trigger();
  EXPECT_TRUE(asked.contains("exp30.samplora")) << asked.toStdString();
  EXPECT_TRUE(stayedOpen) << "No keeps the dialog open";
  QFile old(dir.filePath("exp30.samplora"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "the class's lesson");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
