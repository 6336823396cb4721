#include <QImage>

#include <benchmark/benchmark.h>

#include <tuple>

#include "picture/Palette.h"
#include "picture/TCanvas.h"
#include "picture/THistogramPainter.h"
#include "picture/TRunGeometry.h"
#include "prob/TProbDistDef.h"
#include "sim/TRun.h"

// The three histograms of a run as a repaint draws them, at zoom 100 % and
// 300 %: bars, axes and their labels. The means of two gamma values, so that
// the statistic's axis is shaded below 0 and its centre labelled.
namespace {

void BM_PaintHistograms(benchmark::State& state) {
  TProbDist dist;
  dist.SetDistType(dtGamma);
  dist.Params = StartParams;
  TRun run;
  uint32_t stream = 1;
  run.Reset(dist, 2, 500, 20, 20, stream);
  run.StepTo(500, stream);
  QImage image(800, 500, QImage::Format_RGB32);
  TCanvas canvas(&image);
  const TRunGeometry at(run, 800, 500);
  const double scale = state.range(0) / 100.0;
  for (auto _ : state) {
    for (auto [hist, layout, color] : {std::tuple{&run.IndHist, &at.IndHist, ColorYellow},
                                       std::tuple{&run.CumHist, &at.CumHist, ColorGreen},
                                       std::tuple{&run.StatHist, &at.StatHist, ColorBlue}})
      THistogramPainter(*hist, *layout, canvas, color, scale).Draw();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintHistograms)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
