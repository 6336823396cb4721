#include "ui/PictureView.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

#include "picture/TRunPicture.h"
#include "sim/TRun.h"

namespace {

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

}  // namespace
