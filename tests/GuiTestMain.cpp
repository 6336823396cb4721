#include <QGuiApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include "platform/FpuPrecision.h"

// Fonts and text metrics need an application object; the offscreen platform
// gives one without a screen.
int main(int argc, char** argv) {
  SetExtendedPrecision();
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
