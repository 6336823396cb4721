// What the window does with what comes from outside it: words from a link, a
// lesson, a data file or a file's name are shown as they are written, never
// as markup; a named pipe, a device or a socket is refused before it is read.
#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#endif

#include "cli/PageAnswer.h"
#include "cli/TCommandLine.h"
#include "lesson/LessonFile.h"
#include "prob/TPopulation.h"
#include "tests/ui/OpenAnswer.h"
#include "tests/ui/ShownWindowTest.h"
#include "ui/LessonMenu.h"
#include "ui/PopulationMenu.h"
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
  // Drops `path` on the window, as the window system delivers a drag's end.
  void Drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(form).event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(form).event(&drop);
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

#ifndef _WIN32

// Opens a named pipe for writing whenever a reader waits on it, so that a
// reader that should never have come goes on (reading nothing) instead of
// holding the test, and says that it came.
class TPipeWatch {
 public:
  explicit TPipeWatch(std::string path) : path_(std::move(path)), thread_([this] { Watch(); }) {}
  ~TPipeWatch() {
    stop_ = true;
    thread_.join();
  }
  TPipeWatch(const TPipeWatch&) = delete;
  TPipeWatch& operator=(const TPipeWatch&) = delete;

  bool ReaderCame() const { return readerCame_; }

 private:
  void Watch() {
    while (!stop_) {
      // Without a reader this fails at once (ENXIO).
      if (const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
        readerCame_ = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  const std::string path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> readerCame_{false};
  std::thread thread_;
};

bool MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  // The socket's file stays when the socket closes.
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

// Each way the window opens a file, given something that is no regular file:
// a named pipe with no writer (whose reader would wait for one for ever), a
// device, a socket, a folder.
TEST_F(MainFormOutsideInputTest, WhatIsNoRegularFileIsRefusedByEveryWayTheWindowOpensAFile) {
  TLesson before;
  before.Settings.Kind = dtExponential;
  before.Settings.Seed = 77;
  const QString good = dir.filePath("good.samplora");
  ASSERT_EQ(SaveLessonFile(good.toStdString(), before), "");
  parts.Lessons->Open(good);
  ASSERT_TRUE(messages.empty());

  const struct {
    const char* kind;
    std::function<bool(const std::string&)> make;
    std::string problem;
  } specials[] = {
      {"pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
       "it is not a regular file but a named pipe."},
      {"device", [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; },
       "it is not a regular file but a character device."},
      {"socket", MakeSocket, "it is not a regular file but a socket."},
      {"folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }, std::strerror(EISDIR)},
  };
  const struct {
    const char* way;
    const char* suffix;
    std::function<void(const QString&)> open;
  } ways[] = {
      {"Open Lesson", ".samplora", [&](const QString& path) { OpenThrough(parts.Lessons->OpenAction, path); }},
      {"Open Population", ".csv", [&](const QString& path) { OpenThrough(parts.Populations->OpenAction, path); }},
      {"a dropped lesson", ".samplora", [&](const QString& path) { Drop(path); }},
      {"a dropped population", ".txt", [&](const QString& path) { Drop(path); }},
      // A lesson opened before, found as something else when picked again.
      {"Recent Lessons", ".samplora",
       [&](const QString& path) {
         QMenu* recent = parts.Lessons->RecentMenu;
         ASSERT_FALSE(recent->actions().isEmpty());
         // The entry may be cut short to fit; its status tip holds the whole path.
         ASSERT_TRUE(recent->actions().first()->statusTip().contains(QDir::toNativeSeparators(path)));
         recent->actions().first()->trigger();
       }},
  };
  for (const auto& special : specials) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(special.kind) + " through " + way.way);
      const QString path = dir.filePath(QStringLiteral("%1 %2%3").arg(special.kind, way.way, way.suffix));
      const bool recent = std::string(way.way) == "Recent Lessons";
      if (recent) {
        ASSERT_EQ(SaveLessonFile(path.toStdString(), before), "");
        parts.Lessons->Open(path);
        ASSERT_TRUE(QFile::remove(path));
      }
      ASSERT_TRUE(special.make(path.toStdString())) << std::strerror(errno);
      messages.clear();
      {
        std::unique_ptr<TPipeWatch> watch;
        if (std::string(special.kind) == "pipe") watch = std::make_unique<TPipeWatch>(path.toStdString());
        way.open(path);
        if (watch) {
          EXPECT_FALSE(watch->ReaderCame()) << "the window opened the pipe";
        }
      }
      EXPECT_EQ(messages, (std::vector<Message>{
                              {"Could not open \"" + path.toStdString() + "\": " + special.problem, AppTitle}}));
      EXPECT_EQ(parts.Settings->Kind(), dtExponential) << "a refused file changes nothing";
      EXPECT_EQ(form.Session().Run().Seed(), 77u);
      EXPECT_EQ(parts.Settings->Population(), nullptr);
    }
  }
  messages.clear();
}

#endif  // _WIN32

}  // namespace
