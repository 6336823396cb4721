#include "picture/RunPicturePng.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "histogram/THistogram.h"
#include "picture/Palette.h"
#include "picture/TCanvas.h"
#include "picture/THistogramPainter.h"
#include "picture/TRunGeometry.h"
#include "picture/TRunPicture.h"
#include "sim/TRun.h"
#include "tests/MakeDist.h"

namespace {

// One run at iteration k, for pictures of any size.
void MakeRun(TRun& run, int k) {
  uint32_t stream = 777;
  run.Reset(MakeDist(dtExponential, {{9, 1}}), 10, MaxIterations, 20, 15, stream, {});
  run.StepTo(k, stream);
}

// The run drawn on a white image of width x height at `ratio`, as the view draws it.
QImage Drawn(const TRun& run, const TPictureOptions& options, int width, int height, double ratio = 1.0) {
  QImage image(int(std::lround(width * ratio)), int(std::lround(height * ratio)), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(0xFFFFFFFFu);
  TCanvas canvas(&image);
  TRunPicture(run, canvas, TRunGeometry(run, width, height)).DrawAll(options);
  return image;
}

// The height of each of hist's bars at `at` in `image` (ratio 1), found by
// walking up from the axis to the white above the bar.
std::vector<int> BarHeights(const QImage& image, const THistogram& hist, const THistogramGeometry& at) {
  std::vector<int> heights;
  for (int i = 1; i <= hist.NumBins; ++i) {
    const int x = (at.X(i) + at.X(i + 1)) / 2;
    int top = at.Plot.Bottom;
    while (top > at.FrameTop && image.pixel(x, top - 1) != 0xFFFFFFFFu) --top;
    heights.push_back(at.Plot.Bottom - top);
  }
  return heights;
}

std::array<int32_t, MaxBins + 2> Counts(const THistogram& hist) {
  std::array<int32_t, MaxBins + 2> counts{};
  for (int i = 0; i < MaxBins + 2; ++i) counts[i] = hist.Bins[i].Count;
  return counts;
}

TEST(RunPicturesTest, OneRunDrawsAtTwoSizesEachWithItsOwnBarsAndLeavesTheRunAlone) {
  TRun made;
  MakeRun(made, 300);
  const TRun& run = made;
  const auto counts = std::array{Counts(run.IndHist), Counts(run.CumHist), Counts(run.StatHist)};
  const TRunStats stats = run.Stats();
  TPictureOptions options;
  options.TheoryCurve = true;
  TPictureOptions plain;  // the bars alone, to measure
  plain.Statistics = false;

  const struct {
    int width, height;
  } sizes[] = {{663, 426}, {1200, 800}};
  std::vector<QImage> first, bars;
  for (const auto& size : sizes) {
    first.push_back(Drawn(run, options, size.width, size.height));
    bars.push_back(Drawn(run, plain, size.width, size.height));
  }
  for (size_t s = 0; s < std::size(sizes); ++s) {
    SCOPED_TRACE(sizes[s].width);
    // Drawing the other size in between changed nothing of this one.
    EXPECT_TRUE(Drawn(run, options, sizes[s].width, sizes[s].height) == first[s]);
    // The statistic's blue bars over the middle 80 % of the right half, by
    // their pixels alone: from its first bin holding values to its last (each
    // bar whole pixels wide, up to a pixel short of its share).
    const int width = sizes[s].width;
    int left = width, right = 0;
    for (int y = 0; y < bars[s].height(); ++y)
      for (int x = 0; x < width; ++x)
        if (bars[s].pixel(x, y) == (0xFF000000u | ColorBlue)) {
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
    const THistogram& mean = run.StatHist;
    int first = mean.NumBins, last = 1;
    for (int i = 1; i <= mean.NumBins; ++i)
      if (mean.Bins[i].Count > 0) {
        first = std::min(first, i);
        last = std::max(last, i);
      }
    const double bin = 0.4 * width / mean.NumBins;
    EXPECT_NEAR(left, 0.55 * width + (first - 1) * bin, 2 + first);
    EXPECT_NEAR(right, 0.55 * width + last * bin, 2 + last);

    const TRunGeometry geometry(run, sizes[s].width, sizes[s].height);
    for (const auto& [hist, at] : {std::pair{&run.IndHist, &geometry.IndHist},
                                   std::pair{&run.CumHist, &geometry.CumHist},
                                   std::pair{&run.StatHist, &geometry.StatHist}}) {
      int32_t fullest = 0;
      for (int i = 1; i <= hist->NumBins; ++i) fullest = std::max(fullest, hist->Bins[i].Count);
      ASSERT_GT(fullest, 0);
      const int drawable = at->Plot.Bottom - at->Plot.Top - THistogramPainter::BarTopGap;
      const std::vector<int> heights = BarHeights(bars[s], *hist, *at);
      ASSERT_EQ(heights.size(), size_t(hist->NumBins)) << "a bar per bin";
      for (int i = 1; i <= hist->NumBins; ++i)
        EXPECT_NEAR(heights[i - 1], double(hist->Bins[i].Count) / fullest * drawable, 1.0) << "bin " << i;
    }
  }
  // The larger picture's bars are taller, in proportion to their plots.
  const TRunGeometry small(run, 663, 426), large(run, 1200, 800);
  const std::vector<int> a = BarHeights(bars[0], run.StatHist, small.StatHist);
  const std::vector<int> b = BarHeights(bars[1], run.StatHist, large.StatHist);
  const double stretch = double(large.StatHist.Plot.Bottom - large.StatHist.Plot.Top - THistogramPainter::BarTopGap) /
                         (small.StatHist.Plot.Bottom - small.StatHist.Plot.Top - THistogramPainter::BarTopGap);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(b[i], a[i] * stretch, 0.5 + 0.5 * stretch) << "bin " << i + 1;

  EXPECT_EQ((std::array{Counts(run.IndHist), Counts(run.CumHist), Counts(run.StatHist)}), counts);
  EXPECT_EQ(run.Stats().Summary.Mean, stats.Summary.Mean);
  EXPECT_EQ(run.CurrentIter(), 300);
}

TEST(RunPicturesTest, TheExportIsTheViewsPictureWithTheCaptionBandUnderIt) {
  TRun run;
  MakeRun(run, 40);
  TPictureOptions options;
  options.PopulationCurve = true;
  options.Caption = true;  // the band says it: not drawn again in the picture
  options.Scale = 1.5;
  for (const double ratio : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(ratio);
    const QImage exported = ExportedRunPicture(run, options, 640, 400, ratio);
    TPictureOptions view = options;
    view.Caption = false;
    const QImage picture = Drawn(run, view, 640, 400, ratio);
    ASSERT_EQ(exported.width(), picture.width());
    ASSERT_GT(exported.height(), picture.height());
    EXPECT_TRUE(exported.copy(0, 0, picture.width(), picture.height()) == picture);
    EXPECT_EQ(exported.devicePixelRatio(), ratio);

    std::string png;
    ASSERT_EQ(RunPicturePng(run, options, 640, 400, ratio, png), "");
    QImage read;
    ASSERT_TRUE(read.loadFromData(reinterpret_cast<const uchar*>(png.data()), qsizetype(png.size()), "PNG"));
    EXPECT_TRUE(read.convertToFormat(QImage::Format_RGB32) == exported.convertToFormat(QImage::Format_RGB32));
  }
}

}  // namespace
