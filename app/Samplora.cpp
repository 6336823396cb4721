#include <QApplication>
#include <QFileInfo>

#include <iostream>
#include <string>
#include <vector>

#include "app/SamploraVersion.h"
#include "cli/HeadlessRun.h"
#include "cli/TCommandLine.h"
#include "platform/FpuPrecision.h"
#include "ui/AboutF.h"
#include "ui/HeadlessPicture.h"
#include "ui/MainF.h"

int main(int argc, char** argv) {
  SetExtendedPrecision();
  const TCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.Action == TCommandAction::Export) {
    // Before the application object: it picks the platform and the scale.
    PrepareHeadless(line);
    QApplication app(argc, argv);
    return RunCommandLine(line, DrawRunPng, std::cout, std::cerr);
  }
  if (line.Action != TCommandAction::Window) return RunCommandLine(line, nullptr, std::cout, std::cerr);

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
  MainForm->PlaceOnScreen();
  MainForm->show();
  if (line.StartRun)
    MainForm->OpenLesson(line.Lesson, line.LessonPath.empty()
                                          ? QStringLiteral("command line")
                                          : QFileInfo(QString::fromStdString(line.LessonPath)).fileName());
  const int result = app.exec();
  delete MainForm;
  return result;
}
