#include <QApplication>

#include <benchmark/benchmark.h>

#include "platform/FpuPrecision.h"

// The window benchmarks drive the real main window, which needs an application
// object; the offscreen platform gives one without a screen.
int main(int argc, char** argv) {
  SetExtendedPrecision();
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
