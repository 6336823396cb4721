#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/FpuPrecision.h"
#include "ui/widgets/MessageBox.h"

namespace {

class TFreshSettings : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { QSettings().clear(); }
};

}  // namespace

// Widgets need an application object; the offscreen platform gives one without
// a screen. No test may ever wait on a modal box.
int main(int argc, char** argv) {
  SetExtendedPrecision();
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Samplora"));
  QCoreApplication::setApplicationName(QStringLiteral("Samplora Demo Tests"));
  QLocale::setDefault(QLocale::c());
  SetMessageHandler([](const std::string& text, const std::string& caption) {
    ADD_FAILURE() << "unexpected message box \"" << caption << "\": " << text;
  });
  SetQuestionHandler([](const std::string& text, const std::string& caption) {
    ADD_FAILURE() << "unexpected question \"" << caption << "\": " << text;
    return false;
  });
  // Preferences go to a private folder and start empty in every test.
  QTemporaryDir settingsDir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TFreshSettings);
  return RUN_ALL_TESTS();
}
