#include <QApplication>
#include <QFileInfo>

#include <iostream>
#include <string>
#include <vector>

#include "app/SamploraVersion.h"
#include "cli/HeadlessRun.h"
#include "cli/PageAnswer.h"
#include "cli/TCommandLine.h"
#include "platform/FpuPrecision.h"
#include "ui/AboutF.h"
#include "ui/MainF.h"
#include "ui/widgets/MessageBox.h"

#ifdef Q_OS_WASM
#include <emscripten/val.h>

namespace {

// The query of the page's address, without its '?'.
std::string AddressQuery() {
  const std::string search = emscripten::val::global("location")["search"].as<std::string>();
  return search.empty() ? search : search.substr(1);
}

}  // namespace
#endif

int main(int argc, char** argv) {
  SetExtendedPrecision();
#ifdef Q_OS_WASM
  // A page's options come from its address, under the command line's rules.
  const TCommandLine line = ParseAddressQuery(AddressQuery());
#else
  const TCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.Action == TCommandAction::Export) {
    // Before the application object: it picks the platform and the scale.
    PrepareHeadless(line);
    QApplication app(argc, argv);
    return RunCommandLine(line, std::cout, std::cerr);
  }
  if (line.Action != TCommandAction::Window) return RunCommandLine(line, std::cout, std::cerr);
#endif

  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Samplora"));
  QCoreApplication::setApplicationName(QStringLiteral("Samplora Demo"));
  QApplication::setApplicationVersion(QString::fromLatin1(SamploraVersion));
  // Ties the windows to the installed desktop entry (its icon and name in docks).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.samplora.Demo"));
  MainForm = new TMainForm();
  // Parented to the main window: closing that window still ends the program,
  // and the dialog lives exactly as long.
  AboutForm = new TAboutForm(MainForm);
#ifdef Q_OS_WASM
  // The page is the window; its dialogs open over it.
  MainForm->showFullScreen();
  if (line.Action != TCommandAction::Window) ShowMessage(PageAnswerText(line), AppTitle);
#else
  MainForm->PlaceOnScreen();
  MainForm->show();
#endif
  // A link's column is for the table the page opens.
  if (!line.PopulationColumn.empty()) MainForm->SetPopulationColumn(QString::fromStdString(line.PopulationColumn));
  // The population's note names the file and column a --population came from.
  QString population = QString::fromStdString(line.PopulationSource);
  if (!line.PopulationColumnRead.empty()) population += QLatin1Char('\n') + QString::fromStdString(line.PopulationColumnRead);
  if (line.StartRun)
    MainForm->OpenLesson(line.Lesson, !population.isEmpty() ? population
                                      : line.LessonPath.empty()
                                          ? QStringLiteral("command line")
                                          : QFileInfo(QString::fromStdString(line.LessonPath)).fileName());
  // In the browser exec does not return: the page's event loop goes on, and
  // main's objects live on with it.
  const int result = app.exec();
  delete MainForm;
  return result;
}
