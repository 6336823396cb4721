#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include "platform/FpuPrecision.h"
#include "ui/widgets/MessageBox.h"

// Widgets need an application object; the offscreen platform gives one without
// a screen. No test may ever wait on a modal box.
int main(int argc, char** argv) {
  SetExtendedPrecision();
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  SetMessageHandler([](const std::string& text, const std::string& caption) {
    ADD_FAILURE() << "unexpected message box \"" << caption << "\": " << text;
  });
  SetQuestionHandler([](const std::string& text, const std::string& caption) {
    ADD_FAILURE() << "unexpected question \"" << caption << "\": " << text;
    return false;
  });
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
