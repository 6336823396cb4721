#include "histogram/THistogramDef.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/TCanvas.h"

namespace {

// The bin a plain linear search from the bottom chooses, written out here so
// that the faster search is checked against it.
int LinearBin(const THistogram& h, double x) {
  int i = 1;
  while (i <= h.NumBins + 1 && h.Bins[i].LowerEdge <= x) ++i;
  return i - 1;
}

THistogram Make(int bins, double lo, double hi, TRect rect = {0, 0, 100, 100}) {
  THistogram h;
  h.SetDrawRect(rect);
  h.SetNumBins(bins);
  h.SetMinValue(lo);
  h.SetMaxValue(hi);
  return h;
}

TEST(HistogramTest, StartsWithDefaultsAndNoLayout) {
  THistogram h;
  EXPECT_EQ(h.NumBins, 10);
  EXPECT_EQ(h.MinValue, 0.0);
  EXPECT_EQ(h.MaxValue, 1.0);
  EXPECT_EQ(h.Color, ColorWhite);
  EXPECT_EQ(h.Canvas, nullptr);
  EXPECT_EQ(h.PlotRect, (TRect{0, 0, 0, 0}));
  for (const TBin& bin : h.Bins) {
    EXPECT_EQ(bin.Count, 0);
    EXPECT_EQ(bin.LowerEdge, 0.0);
  }
}

TEST(HistogramTest, ValuesGoToTheBinThatStartsAtOrBelowThem) {
  THistogram h = Make(4, 0.0, 1.0);
  EXPECT_EQ(h.Bins[0].LowerEdge, -1e300);
  EXPECT_EQ(h.Bins[2].LowerEdge, 0.25);
  EXPECT_EQ(h.Bins[5].LowerEdge, 1.0);
  const struct {
    double x;
    int bin;
  } cases[] = {{0.0, 1}, {0.25, 2}, {0.2499, 1}, {0.5, 3}, {0.75, 4}, {0.9, 4},
               {1.0, 5}, {7.0, 5},  {-0.1, 0},   {-1e308, 0}, {std::nan(""), 0}};
  for (const auto& c : cases) {
    THistogram counted = h;
    counted.AddValue(c.x);
    for (int i = 0; i < MaxBins + 2; ++i) {
      EXPECT_EQ(counted.Bins[i].Count, i == c.bin ? 1 : 0) << "x " << c.x << " bin " << i;
    }
  }
}

TEST(HistogramTest, ValueOnInnerEdgeGoesToUpperBin) {
  THistogram h = Make(3, -1.5, 1.5);
  h.AddValue(-0.5);
  h.AddValue(0.5);
  EXPECT_EQ(h.Bins[2].Count, 1);
  EXPECT_EQ(h.Bins[3].Count, 1);
}

TEST(HistogramTest, BinsSplitThePlotWidthInWholePixels) {
  THistogram h = Make(3, 0.0, 1.0, {20, 10, 120, 60});
  EXPECT_EQ(h.Bins[1].X, 20);
  EXPECT_EQ(h.Bins[2].X, 53);
  EXPECT_EQ(h.Bins[3].X, 86);
  EXPECT_EQ(h.Bins[4].X, 119);
}

TEST(HistogramTest, FrameWidensThePlotForAxesAndLabels) {
  THistogram h;
  h.SetDrawRect({20, 10, 420, 210});
  EXPECT_EQ(h.PlotRect, (TRect{20, 10, 420, 210}));
  EXPECT_EQ((TRect{h.FrameLeft, h.FrameTop, h.FrameRight, h.FrameBottom}), (TRect{0, 10, 420, 220}));
  h.SetDrawRect({66, 43, 265, 170});
  EXPECT_EQ((TRect{h.FrameLeft, h.FrameTop, h.FrameRight, h.FrameBottom}), (TRect{57, 43, 265, 176}));
}

TEST(HistogramTest, EmptyRangeCountsEverythingOutside) {
  THistogram h = Make(5, 2.0, 2.0);
  for (double x : {1.0, 2.0, 3.0, 1.999}) h.AddValue(x);
  EXPECT_EQ(h.Bins[0].Count, 2);
  EXPECT_EQ(h.Bins[6].Count, 2);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(h.Bins[i].Count, 0);
}

TEST(HistogramTest, AddThenRemoveRestoresCountsAndRelayoutKeepsThem) {
  THistogram h = Make(7, -3.0, 3.0);
  const double values[] = {-5, -3, -1.2, 0, 0.1, 2.99, 3, 10};
  for (double x : values) h.AddValue(x);
  const auto counted = h.Bins;
  h.SetDrawRect({5, 5, 300, 200});
  for (int i = 0; i < MaxBins + 2; ++i) EXPECT_EQ(h.Bins[i].Count, counted[i].Count);
  h.AddValue(0.5);
  h.RemoveValue(0.5);
  for (double x : values) h.RemoveValue(x);
  for (const TBin& bin : h.Bins) EXPECT_EQ(bin.Count, 0);
  h.AddValue(1.0);
  h.ClearCounts();
  for (const TBin& bin : h.Bins) EXPECT_EQ(bin.Count, 0);
}

TEST(HistogramTest, FastSearchAgreesWithLinearSearchEverywhere) {
  std::mt19937_64 random(7);
  const struct {
    int bins;
    double lo, hi;
  } ranges[] = {{1, 0, 1},        {4, 0, 1},          {10, 0.2261, 0.7739}, {50, -1e-9, 1e-9},
                {33, 0, 1000.01}, {50, -1e300, 1e300}, {7, 5, 5},           {50, 0.1, 0.1 + 1e-15}};
  for (const auto& r : ranges) {
    THistogram h = Make(r.bins, r.lo, r.hi);
    std::vector<double> xs = {std::nan(""), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::infinity(), -1e308, 1e308, r.lo, r.hi};
    for (int i = 0; i <= r.bins + 1; ++i) {
      const double edge = h.Bins[i].LowerEdge;
      xs.insert(xs.end(), {edge, std::nextafter(edge, -INFINITY), std::nextafter(edge, INFINITY)});
    }
    std::uniform_real_distribution<double> inside(r.lo - (r.hi - r.lo), r.hi + (r.hi - r.lo));
    for (int i = 0; i < 2000; ++i) xs.push_back(inside(random));
    for (double x : xs) ASSERT_EQ(h.BinOf(x), LinearBin(h, x)) << "x " << x << " bins " << r.bins;
  }
}

TEST(HistogramTest, BinCountOutsideOneToFiftyIsRefused) {
  THistogram h;
  EXPECT_THROW(h.SetNumBins(0), std::invalid_argument);
  EXPECT_THROW(h.SetNumBins(MaxBins + 1), std::invalid_argument);
  EXPECT_EQ(h.NumBins, 10);
  h.SetNumBins(MaxBins);
  EXPECT_EQ(h.Bins[MaxBins + 1].LowerEdge, 1.0);
}

TEST(HistogramTest, ClosingAppFreezesPlacement) {
  THistogram h = Make(4, 0.0, 1.0, {10, 10, 50, 50});
  const THistogram before = h;
  AppClosing = true;
  h.SetDrawRect({0, 0, 400, 400});
  AppClosing = false;
  EXPECT_EQ(h.PlotRect, before.PlotRect);
  EXPECT_EQ(h.FrameLeft, before.FrameLeft);
  EXPECT_EQ(h.FrameBottom, before.FrameBottom);
  for (int i = 0; i < MaxBins + 2; ++i) EXPECT_EQ(h.Bins[i].X, before.Bins[i].X);
}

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
