#include "picture/TRunGeometry.h"

#include "platform/FloatMath.h"
#include "sim/TRun.h"

TRunGeometry::TRunGeometry(const TRun& run, int width, int height) {
  const int hw = width / 2;
  const int hh = height / 2;
  const auto r = [](double x) { return static_cast<int>(FRound(x)); };
  IndHist = THistogramGeometry(run.IndHist, {r(0.2 * hw), r(0.2 * hh), r(0.8 * hw), r(0.8 * hh)});
  CumHist = THistogramGeometry(run.CumHist, {r(0.2 * hw), r(1.2 * hh), r(0.8 * hw), r(1.8 * hh)});
  StatHist = THistogramGeometry(run.StatHist, {r(1.1 * hw), r(0.5 * hh), r(1.9 * hw), r(1.5 * hh)});
}
