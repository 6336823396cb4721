#include <QImage>

#include <benchmark/benchmark.h>

#include <vector>

#include "picture/TCanvas.h"
#include "picture/TRunPicture.h"
#include "picture/TStatisticsLayout.h"
#include "picture/TStatisticsText.h"
#include "prob/TProbDistDef.h"
#include "sim/TRun.h"

// The statistics' layout as a repaint chooses it: the lines of a gamma
// run's median of 10, compared with its first 3 values, with both curves'
// notes, in the band above the statistic's histogram and the band under it,
// at the start picture's size and at zoom 100 %, 150 % and 250 %. A fresh
// canvas measures every text anew (the first paint at a size); a kept one
// is the window's, repainting the same run.
namespace {

// The window's picture at its start.
constexpr int PictureWidth = 663, PictureHeight = 426;

struct TLayoutCase {
  TRun Run;
  std::vector<TStatLine> Lines;
  TRect Band, Overflow;

  TLayoutCase() {
    TProbDist dist;
    dist.SetDistType(dtGamma);
    dist.Params = StartParams;
    TRunShape shape;
    shape.Statistic = TStatistic::Median;
    shape.Compare = 3;
    uint32_t stream = 1;
    Run.Reset(dist, 10, 500, 20, 20, stream, shape);
    Run.StepTo(500, stream);
    Lines = TStatisticsText(Run.Stats(), TStatisticsText::NotesOf(Run, true, true)).Lines();
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    TCanvas canvas(&image);
    const TRunPicture picture(Run, canvas);
    Band = picture.StatisticsBand();
    Overflow = picture.OverflowBand(1.0);
  }
};

void BM_StatisticsLayout(benchmark::State& state) {
  static const TLayoutCase c;
  const double scale = state.range(0) / 100.0;
  const bool fresh = state.range(1) != 0;
  QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
  TCanvas kept(&image);
  for (auto _ : state) {
    if (fresh) {
      TCanvas canvas(&image);
      benchmark::DoNotOptimize(TStatisticsLayout::Choose(canvas, c.Lines, scale, c.Band, c.Overflow));
    } else {
      benchmark::DoNotOptimize(TStatisticsLayout::Choose(kept, c.Lines, scale, c.Band, c.Overflow));
    }
  }
}
BENCHMARK(BM_StatisticsLayout)
    ->ArgNames({"zoom", "fresh"})
    ->ArgsProduct({{100, 150, 250}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
