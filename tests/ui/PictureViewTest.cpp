#include "ui/PictureView.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

#include "picture/Palette.h"
#include "picture/TCanvas.h"
#include "picture/TRunPicture.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

namespace {

// Searches from `fromRow` down for one pixel darker than mid-grey, so a light, empty band counts
// as no text.
bool HasText(const QImage& image, int fromRow) {
  for (int y = fromRow; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

TEST(PictureViewTest, ExportPictureIsTheShownPictureWithACaptionBandAndNeverTwoCaptions) {
  TProbDist dist;
  dist.SetDistType(dtExponential);
  dist.Params[SlotLambda] = 1;
  TRun run;
  uint32_t stream = 12345;
  run.Reset(dist, 30, 500, 20, 20, stream);
  TPictureView view;
  view.resize(663, 426);
  view.show();
  QApplication::processEvents();
  EXPECT_TRUE(view.ExportPicture() == view.ShownPicture()) << "the hint alone: nothing to name";

  view.SetRun(&run);
  run.StepTo(500, stream);
  ASSERT_EQ(view.Redraw(), "");
  const QImage shown = view.ShownPicture();
  const QImage exported = view.ExportPicture();
  EXPECT_EQ(exported.width(), shown.width());
  EXPECT_GT(exported.height(), shown.height());
  EXPECT_TRUE(exported.copy(0, 0, shown.width(), shown.height()) == shown);
  EXPECT_TRUE(HasText(exported, shown.height())) << "no caption in the band";
  EXPECT_EQ(exported.devicePixelRatio(), shown.devicePixelRatio());
  EXPECT_EQ(exported.dotsPerMeterX(), std::lround(96 * shown.devicePixelRatio() / 0.0254));

  // With the caption on screen as well, the export still names the run once.
  TPictureOptions options;
  options.Caption = true;
  view.SetOptions(options);
  EXPECT_FALSE(view.ShownPicture() == shown) << "no caption on screen";
  EXPECT_TRUE(view.ExportPicture() == exported);
  options.Caption = false;
  view.SetOptions(options);
  EXPECT_TRUE(view.ShownPicture() == shown) << "the caption, turned off, left marks";
}

// A window stretched to 1920 x 1200 once drew the statistics as small as at
// the start size.
TEST(PictureViewTest, ALargerViewGrowsTheTextInQuarterStepsUpToTwice) {
  const struct {
    int width, height;
    double growth;
  } cases[] = {
      {663, 426, 1.0},  {600, 400, 1.0},  {700, 440, 1.0},  {840, 540, 1.25},
      {900, 1000, 1.25}, {1326, 852, 2.0}, {1756, 1113, 2.0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TPictureView::WindowGrowth(c.width, c.height), c.growth) << c.width << " x " << c.height;
}

// Crimson pixels above the statistic's axis: theory's curve, not its tick.
int CurvePixels(const QImage& image, const THistogramGeometry& at) {
  int crimson = 0;
  const double ratio = image.devicePixelRatio();
  for (int y = static_cast<int>(at.FrameTop * ratio); y < static_cast<int>(at.Plot.Bottom * ratio); ++y)
    for (int x = static_cast<int>(at.FrameLeft * ratio); x < static_cast<int>(at.FrameRight * ratio); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) == ColorCrimson) ++crimson;
  return crimson;
}

// The picture as drawn with theory's values worked out at once.
QImage AtOnce(const TRun& run, const QImage& like, const TPictureOptions& shown) {
  QImage image(like.size(), QImage::Format_RGB32);
  image.setDevicePixelRatio(like.devicePixelRatio());
  TCanvas canvas(&image);
  canvas.Brush.Color = ColorWhite;
  canvas.FillRect({0, 0, canvas.Width(), canvas.Height()});
  TPictureOptions options = shown;
  options.CurveLater = false;
  TRunPicture(run, canvas).DrawAll(options);
  return image;
}

// Theory's curve is worked out off the window's drawing: until it is ready
// the statistic's bars show no curve (never another statistic's), then the
// picture is the one drawn with it at once; a repaint after that starts no
// work, and another statistic's curve is worked out anew.
TEST(PictureViewTest, TheoryCurveAppearsWhenItsValuesAreReadyAndNeverStale) {
  TProbDist dist;
  dist.SetDistType(dtExponential);
  dist.Params[SlotLambda] = 1.25;
  TRun run;
  uint32_t stream = 4321;
  run.Reset(dist, 30, 200, 20, 20, stream, {TStatistic::Median});
  run.StepTo(200, stream);
  TPictureView view;
  view.resize(663, 426);
  view.show();
  QApplication::processEvents();
  view.SetRun(&run);
  TPictureOptions options;
  options.TheoryCurve = true;
  view.SetOptions(options);
  for (const TStatistic statistic : {TStatistic::Median, TStatistic::Max}) {
    run.Reshape({statistic});
    ASSERT_EQ(view.Redraw(), "");
    const THistogramGeometry at = view.Geometry().StatHist;
    ASSERT_TRUE(view.CurvePending()) << StatisticRow(statistic).Key;
    EXPECT_EQ(CurvePixels(view.Picture(), at), 0) << StatisticRow(statistic).Key;
    ASSERT_EQ(view.FinishCurve(), "");
    EXPECT_FALSE(view.CurvePending());
    EXPECT_GT(CurvePixels(view.Picture(), at), 0) << StatisticRow(statistic).Key;
    EXPECT_TRUE(view.Picture() == AtOnce(run, view.Picture(), options)) << StatisticRow(statistic).Key;
    ASSERT_EQ(view.Redraw(), "");
    EXPECT_FALSE(view.CurvePending()) << "the values were worked out again";
  }
}

}  // namespace
