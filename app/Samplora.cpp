#include <QApplication>

#include "app/SamploraVersion.h"
#include "platform/FpuPrecision.h"
#include "ui/AboutF.h"
#include "ui/MainF.h"

int main(int argc, char** argv) {
  SetExtendedPrecision();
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
  const int result = app.exec();
  delete MainForm;
  return result;
}
