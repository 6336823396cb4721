#include "histogram/THistogramDef.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

#include "platform/TCanvas.h"
#include "platform/TextConv.h"

namespace {

// Drawing onto a grey image, so that what Draw paints (frame, labels) stands out.
class HistogramDrawTest : public testing::Test {
 protected:
  static constexpr TColor Grey = 0x808080, Black = 0x000000;

  HistogramDrawTest() : image_(500, 300, QImage::Format_RGB32), canvas_(&image_) {
    image_.fill(0xFF808080u);
    canvas_.Brush.Color = ColorWhite;
    hist_.SetNumBins(2);
    hist_.SetMinValue(0.0);
    hist_.SetMaxValue(2.0);
    hist_.SetDrawRect({100, 50, 300, 155});  // drawable bar height 100
    hist_.Canvas = &canvas_;
    hist_.Color = ColorYellow;
  }

  TColor At(int x, int y) const { return image_.pixel(x, y) & 0xFFFFFFu; }

  void Count(int bin, int times) {
    for (int i = 0; i < times; ++i) hist_.AddValue(bin - 0.5);
  }

  // Top row of bin i's bar, found by walking up from the axis.
  int BarTop(int i) const {
    const int x = (hist_.Bins[i].X + hist_.Bins[i + 1].X) / 2;
    int y = hist_.PlotRect.Bottom;
    while (At(x, y - 1) != ColorWhite) --y;
    return y;
  }

  // True when the box at (x, y) looks exactly like `text` written alone with a white brush.
  bool LabelAt(int x, int y, const std::string& text) const {
    QImage expected(image_.size(), QImage::Format_RGB32);
    expected.fill(0xFF808080u);
    TCanvas reference(&expected);
    reference.Brush.Color = ColorWhite;
    reference.TextOut(x, y, text);
    const int w = reference.TextWidth(text), h = reference.TextHeight(text);
    for (int yy = y; yy < y + h; ++yy) {
      for (int xx = x; xx < x + w; ++xx) {
        if (image_.pixel(xx, yy) != expected.pixel(xx, yy)) return false;
      }
    }
    return true;
  }

  QImage image_;
  TCanvas canvas_;
  THistogram hist_;
};

TEST_F(HistogramDrawTest, BarsScaleToTheFullestBinWithSharedBorders) {
  Count(1, 3);
  Count(2, 1);
  for (int i = 0; i < 6; ++i) hist_.AddValue(5.0);  // overflow: neither total nor maxCount
  hist_.Draw();
  const int bottom = 155;
  EXPECT_EQ(BarTop(1), bottom - 100);
  EXPECT_EQ(BarTop(2), bottom - 33);
  // Bar 1 covers columns X1..X2 and rows bottom-100..bottom, inclusive.
  EXPECT_EQ(At(100, bottom - 100), Black);
  EXPECT_EQ(At(200, bottom - 100), Black);
  EXPECT_EQ(At(201, bottom - 100), ColorWhite);
  EXPECT_EQ(At(150, bottom - 50), ColorYellow);
  EXPECT_EQ(At(150, bottom), Black);
  EXPECT_EQ(At(200, bottom - 20), Black);  // the border column both bars share
  EXPECT_EQ(At(250, bottom - 20), ColorYellow);
  // The labels: range ends below the bars, the fullest bin's share at the top left.
  EXPECT_TRUE(LabelAt(100, hist_.FrameBottom, "0.00"));
  EXPECT_TRUE(LabelAt(300 - canvas_.TextWidth("2.00"), hist_.FrameBottom, "2.00"));
  const int shareLeft = hist_.FrameLeft - canvas_.TextWidth("0.75") - 2;
  EXPECT_TRUE(LabelAt(shareLeft, 50, "0.75"));
  EXPECT_TRUE(LabelAt(shareLeft, bottom - canvas_.TextHeight("0") / 2, "0.00"));
}

TEST_F(HistogramDrawTest, BarHeightsRoundHalfToEven) {
  const struct {
    int a, b;
    int heightA, heightB;
  } cases[] = {{1, 8, 12, 100}, {3, 8, 38, 100}, {3, 1, 100, 33}, {5, 5, 100, 100}};
  for (const auto& c : cases) {
    hist_.ClearCounts();
    Count(1, c.a);
    Count(2, c.b);
    hist_.Draw();
    EXPECT_EQ(155 - BarTop(1), c.heightA) << c.a << "/" << c.b;
    EXPECT_EQ(155 - BarTop(2), c.heightB) << c.a << "/" << c.b;
  }
}

TEST_F(HistogramDrawTest, FrameIsClearedAndAxesLeaveOutTheirEndPoints) {
  hist_.SetNumBins(3);  // w = 66: the bars end at 298, short of the axis end
  Count(1, 1);
  hist_.Draw();
  EXPECT_EQ(At(hist_.FrameLeft, 155), Black);  // x-axis from the frame's left
  EXPECT_EQ(At(299, 155), Black);
  EXPECT_EQ(At(300, 155), ColorWhite);  // not its end point
  EXPECT_EQ(At(100, 50), Black);        // y-axis from the plot's top
  EXPECT_EQ(At(100, hist_.FrameBottom - 1), Black);
  EXPECT_EQ(At(hist_.FrameRight, 60), ColorWhite);  // the frame includes FrameRight
  EXPECT_EQ(At(hist_.FrameRight + 1, 60), Grey);
  EXPECT_EQ(At(150, 49), Grey);                     // nothing above the frame
}

TEST_F(HistogramDrawTest, BrushIsRestoredAndRefreshCalled) {
  int refreshes = 0;
  canvas_.OnRefresh = [&] { ++refreshes; };
  canvas_.Brush = {0xFEFEFE, TBrushStyle::Solid};
  Count(1, 2);
  hist_.Draw();
  EXPECT_EQ(canvas_.Brush, (TBrush{0xFEFEFE, TBrushStyle::Solid}));
  EXPECT_EQ(refreshes, 1);
}

TEST_F(HistogramDrawTest, EmptyHistogramDrawsFlatBarsAndZeroShare) {
  hist_.AddValue(-1.0);  // only out of range
  hist_.AddValue(9.0);
  canvas_.Brush = {0xFEFEFE, TBrushStyle::Solid};
  ASSERT_NO_THROW(hist_.Draw());
  EXPECT_EQ(canvas_.Brush.Color, 0xFEFEFEu);
  for (int x = 100; x <= 300; x += 25) {
    EXPECT_EQ(At(x, 155), Black) << x;
    EXPECT_NE(At(x == 100 ? 101 : x, 154), Black) << x;
  }
  const int shareLeft = hist_.FrameLeft - canvas_.TextWidth("0.00") - 2;
  EXPECT_TRUE(LabelAt(shareLeft, 50, "0.00"));
  EXPECT_TRUE(LabelAt(100, hist_.FrameBottom, "0.00"));
}

TEST_F(HistogramDrawTest, ClosingAppPaintsNothing) {
  Count(1, 1);
  const QImage before = image_.copy();
  canvas_.Brush = {0x123456, TBrushStyle::Solid};
  AppClosing = true;
  hist_.Draw();
  AppClosing = false;
  EXPECT_EQ(image_, before);
  EXPECT_EQ(canvas_.Brush.Color, 0x123456u);
}

}  // namespace
