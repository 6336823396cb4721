#include "picture/THistogramPainter.h"

#include <QFontMetrics>
#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "histogram/THistogram.h"
#include "picture/Palette.h"
#include "picture/TCanvas.h"
#include "platform/TextConv.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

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
    at_ = THistogramGeometry(hist_, {100, 50, 300, 155});  // drawable bar height 100
  }

  // Lays the histogram out as it is now (bins may have changed), with the
  // axis as it is, and paints it.
  void Draw() {
    const THistogramAxis axis = at_.Axis;
    at_ = THistogramGeometry(hist_, at_.Plot);
    at_.Axis = axis;
    THistogramPainter(hist_, at_, canvas_, ColorYellow).Draw();
  }

  TColor At(int x, int y) const { return image_.pixel(x, y) & 0xFFFFFFu; }

  void Count(int bin, int times) {
    for (int i = 0; i < times; ++i) hist_.AddValue(bin - 0.5);
  }

  // Top row of bin i's bar, found by walking up from the axis.
  int BarTop(int i) const {
    const int x = (at_.X(i) + at_.X(i + 1)) / 2;
    int y = at_.Plot.Bottom;
    while (At(x, y - 1) != ColorWhite) --y;
    return y;
  }

  // True when the box at (x, y) looks exactly like `text` written alone with a white brush.
  bool LabelAt(int x, int y, const std::string& text, bool bold = false) const {
    QImage expected(image_.size(), QImage::Format_RGB32);
    expected.fill(0xFF808080u);
    TCanvas reference(&expected);
    reference.Brush.Color = ColorWhite;
    reference.Font.setBold(bold);
    reference.TextOut(x, y, text);
    const int w = reference.TextWidth(text), h = reference.TextHeight();
    for (int yy = y; yy < y + h; ++yy) {
      for (int xx = x; xx < x + w; ++xx) {
        if (image_.pixel(xx, yy) != expected.pixel(xx, yy)) return false;
      }
    }
    return true;
  }

  // True when `text` stands centred under value's column with a tick above it.
  bool ValueLabelAt(double value, const std::string& text, bool bold = false) const {
    const TAxisSpan span{hist_.MinValue, hist_.MaxValue, at_.X(1), at_.X(hist_.NumBins + 1)};
    const int column = AxisColumn(span, value);
    QFont font = canvas_.Font;
    font.setBold(bold);
    const int width = QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
    return At(column, at_.Plot.Bottom + 1) == Black && LabelAt(column - width / 2, at_.FrameBottom, text, bold);
  }

  QImage image_;
  TCanvas canvas_;
  THistogram hist_;
  THistogramGeometry at_;
};

TEST_F(HistogramDrawTest, BarsScaleToTheFullestBinWithSharedBorders) {
  Count(1, 3);
  Count(2, 1);
  for (int i = 0; i < 6; ++i) hist_.AddValue(5.0);  // overflow: neither total nor maxCount
  Draw();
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
  // The labels: round values centred under the bars, the fullest bin's share at the top left.
  EXPECT_TRUE(ValueLabelAt(0.5, "0.5"));
  EXPECT_TRUE(ValueLabelAt(1.0, "1.0"));
  EXPECT_TRUE(ValueLabelAt(2.0, "2.0"));
  const int shareLeft = at_.FrameLeft - canvas_.TextWidth("0.75") - 2;
  EXPECT_TRUE(LabelAt(shareLeft, 50, "0.75"));
  EXPECT_TRUE(LabelAt(shareLeft, bottom - canvas_.TextHeight() / 2, "0.00"));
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
    Draw();
    EXPECT_EQ(155 - BarTop(1), c.heightA) << c.a << "/" << c.b;
    EXPECT_EQ(155 - BarTop(2), c.heightB) << c.a << "/" << c.b;
  }
}

TEST_F(HistogramDrawTest, FrameIsClearedAndAxesLeaveOutTheirEndPoints) {
  hist_.SetNumBins(3);  // w = 66: the bars end at 298, short of the axis end
  Count(1, 1);
  Draw();
  EXPECT_EQ(At(at_.FrameLeft, 155), Black);  // x-axis from the frame's left
  EXPECT_EQ(At(299, 155), Black);
  EXPECT_EQ(At(300, 155), ColorWhite);  // not its end point
  EXPECT_EQ(At(100, 50), Black);        // y-axis from the plot's top
  EXPECT_EQ(At(100, at_.FrameBottom - 1), Black);
  EXPECT_EQ(At(at_.FrameRight, 60), ColorWhite);  // the frame includes FrameRight
  EXPECT_EQ(At(at_.FrameRight + 1, 60), Grey);
  EXPECT_EQ(At(150, 49), Grey);                     // nothing above the frame
}

TEST_F(HistogramDrawTest, BrushIsRestoredAndRefreshCalled) {
  int refreshes = 0;
  canvas_.OnRefresh = [&] { ++refreshes; };
  canvas_.Brush = {0xFEFEFE, TBrushStyle::Solid};
  Count(1, 2);
  Draw();
  EXPECT_EQ(canvas_.Brush, (TBrush{0xFEFEFE, TBrushStyle::Solid}));
  EXPECT_EQ(refreshes, 1);
}

TEST_F(HistogramDrawTest, EmptyHistogramDrawsFlatBarsAndZeroShare) {
  hist_.AddValue(-1.0);  // only out of range
  hist_.AddValue(9.0);
  canvas_.Brush = {0xFEFEFE, TBrushStyle::Solid};
  ASSERT_NO_THROW(Draw());
  EXPECT_EQ(canvas_.Brush.Color, 0xFEFEFEu);
  for (int x = 100; x <= 300; x += 25) {
    EXPECT_EQ(At(x, 155), Black) << x;
    EXPECT_NE(At(x == 100 ? 101 : x, 154), Black) << x;
  }
  const int shareLeft = at_.FrameLeft - canvas_.TextWidth("0.00") - 2;
  EXPECT_TRUE(LabelAt(shareLeft, 50, "0.00"));
  EXPECT_TRUE(ValueLabelAt(1.0, "1.0"));
}

TEST_F(HistogramDrawTest, EveryLabelUsesTheUsersDecimalSeparator) {
  struct TGermanLocale {
    TGermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~TGermanLocale() { QLocale::setDefault(QLocale::c()); }
  } german;
  Count(1, 3);
  Count(2, 1);
  Draw();
  const int shareLeft = at_.FrameLeft - canvas_.TextWidth("0,75") - 2;
  EXPECT_TRUE(LabelAt(shareLeft, 50, "0,75"));
  EXPECT_TRUE(LabelAt(shareLeft, 155 - canvas_.TextHeight() / 2, "0,00"));  // zero at the axis
  EXPECT_TRUE(ValueLabelAt(0.5, "0,5"));
  EXPECT_TRUE(ValueLabelAt(1.5, "1,5"));
}

// The range of means of a normal of mu = 1000 and sigma = 0.01 at m = 100
// once read "1000.00 ... 1000.00": mu is labelled in bold and, where no other
// round value has room, the ends with the digits that tell them apart.
TEST_F(HistogramDrawTest, LabelsOfANarrowRangeFarFromZeroDifferAndMarkTheCentre) {
  hist_.SetMinValue(999.997);
  hist_.SetMaxValue(1000.003);
  at_.Axis.Centre = 1000.0;
  Count(1, 3);
  Draw();
  EXPECT_TRUE(ValueLabelAt(1000.0, "1000.000", true));
  EXPECT_TRUE(LabelAt(100, at_.FrameBottom, "999.997"));
  EXPECT_TRUE(LabelAt(300 - canvas_.TextWidth("1000.003"), at_.FrameBottom, "1000.003"));
}

// The means of two gamma values over mu +- 3 SE = -2 .. 10: grey left of 0,
// where no mean can lie, and 0 a labelled tick; nothing grey without an
// end inside the range.
TEST_F(HistogramDrawTest, ThePlotIsShadedBeyondTheValuesItsQuantityCanTake) {
  hist_.SetNumBins(12);
  hist_.SetMinValue(-2.0);
  hist_.SetMaxValue(10.0);
  for (int i = 0; i < 4; ++i) hist_.AddValue(4.5);
  at_.Axis = {0.0, Inf, 4.0};
  Draw();
  // Bins are 16 px wide: value v is at column 100 + 16 (v + 2).
  const int zero = 100 + 32, top = at_.Plot.Top + 2;
  EXPECT_EQ(At(zero - 20, top), ColorOutside);
  EXPECT_EQ(At(zero - 1, top), ColorOutside);
  EXPECT_EQ(At(zero + 1, top), ColorWhite);
  EXPECT_EQ(At(zero - 20, at_.Plot.Bottom - 1), ColorOutside) << "down to the axis";
  EXPECT_EQ(At(zero - 20, at_.Plot.Bottom), Black) << "the axis over it";
  EXPECT_EQ(At(zero - 20, at_.Plot.Top - 1), Grey) << "nothing above the plot";
  EXPECT_EQ(At(at_.FrameLeft + 2, top), ColorWhite) << "the frame's margin stays white";
  EXPECT_EQ(At(zero, at_.Plot.Bottom + 1), Black) << "0 is a tick";
  EXPECT_TRUE(LabelAt(zero - canvas_.TextWidth("0") / 2, at_.FrameBottom, "0"));

  // Values up to 7.5 only: grey from there to the bars' right end.
  at_.Axis = {-Inf, 7.5, 4.0};
  Draw();
  const int end = 100 + 16 * 12, upper = 100 + static_cast<int>(std::lround(16 * 9.5));
  EXPECT_EQ(At(zero - 20, top), ColorWhite);
  EXPECT_EQ(At(upper - 1, top), ColorWhite);
  EXPECT_EQ(At(upper + 1, top), ColorOutside);
  EXPECT_EQ(At(end, top), ColorOutside);
  EXPECT_EQ(At(end + 1, top), ColorWhite);

  at_.Axis = {-2.0, 10.0, 4.0};
  Draw();
  for (int x = 101; x < end; x += 7) EXPECT_EQ(At(x, top), ColorWhite) << x;

  // Bars of separate values reaching half a unit either side: the half unit
  // below 0 belongs to 0's bar, not to the shading; 0 stays the tick.
  at_.Axis = {0.0, Inf, 4.0, 0.5};
  Draw();
  EXPECT_EQ(At(zero - 9, top), ColorOutside);
  EXPECT_EQ(At(zero - 7, top), ColorWhite);
  EXPECT_TRUE(LabelAt(zero - canvas_.TextWidth("0") / 2, at_.FrameBottom, "0"));
}

// Labels grow with the zoom where there is room and shrink where there is
// none, but never below their size at 100 %.
TEST(HistogramDrawZoomTest, ZoomNeverMakesTheLabelsSmallerThanAt100Percent) {
  const struct {
    const char* name;
    int width, height;
    TRect rect;
  } cases[] = {{"roomy", 500, 300, {100, 50, 300, 155}}, {"cramped", 200, 150, {34, 20, 130, 110}}};
  for (const auto& c : cases) {
    THistogram hist;
    hist.SetNumBins(5);
    hist.SetMinValue(0.0);
    hist.SetMaxValue(2.0);
    const THistogramGeometry at(hist, c.rect);
    for (int i = 0; i < 5; ++i) hist.AddValue(0.4 * i + 0.2 * (i % 2));
    // Ink left of the frame (the shares), and the rows below it that hold
    // ink (the value labels' height: larger labels may be fewer).
    const auto ink = [&](double scale) {
      QImage image(c.width, c.height, QImage::Format_RGB32);
      image.fill(0xFFFFFFFFu);
      TCanvas canvas(&image);
      THistogramPainter(hist, at, canvas, ColorYellow, scale).Draw();
      std::pair<int64_t, int64_t> amount{0, 0};
      for (int y = 0; y < c.height; ++y) {
        bool inked = false;
        for (int x = 0; x < c.width; ++x) {
          const int64_t dark = 255 - qGray(image.pixel(x, y));
          if (x < at.FrameLeft) amount.first += dark;
          else if (y >= at.FrameBottom) inked = inked || dark > 128;
        }
        amount.second += inked;
      }
      return amount;
    };
    const auto at100 = ink(1.0);
    for (const double scale : {1.25, 1.5, 2.0, 3.0}) {
      const auto zoomed = ink(scale);
      EXPECT_GE(zoomed.first, at100.first) << c.name << " shares at " << scale;
      EXPECT_GE(zoomed.second, at100.second) << c.name << " range at " << scale;
    }
  }
}

// The same histogram on images of more device pixels per logical pixel.
TEST(HistogramDrawRatioTest, EveryBarAndAxisHasOneDeviceWidthAndTextIsRenderedAtDeviceSize) {
  for (double ratio : {1.25, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    QImage image(int(std::lround(500 * ratio)), int(std::lround(300 * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(0xFFFFFFFFu);
    TCanvas canvas(&image);
    THistogram hist;
    hist.SetNumBins(7);
    const THistogramGeometry layout(hist, {100, 50, 300, 155});
    for (int i = 0; i < 7; ++i) hist.AddValue((i + 0.5) / 7);
    THistogramPainter(hist, layout, canvas, ColorYellow).Draw();
    ASSERT_EQ(canvas.Width(), 500);
    const auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; };
    const auto d = [&](double v) { return int(std::floor(v * ratio + 0.5)); };
    const int line = std::max(1, int(std::lround(ratio)));

    // Every border column, shared or outer, at mid-height of the bars.
    const int row = d(100);
    for (int i = 1; i <= 8; ++i) {
      int x = d(layout.X(i)), run = 0;
      EXPECT_NE(at(x - 1, row), 0u) << "border " << i;
      while (at(x + run, row) == 0) ++run;
      EXPECT_EQ(run, line) << "border " << i;
    }
    // The x-axis where no bar stands (the frame's left margin).
    int run = 0;
    while (at(d(97), d(155) + run) == 0) ++run;
    EXPECT_EQ(run, line);
    EXPECT_EQ(at(d(97), d(155) - 1), ColorWhite);

    // The share label "1.00" left of the frame: ink as tall as the logical
    // font times the ratio, and finer than whole logical pixels (not a small
    // bitmap scaled up).
    const int left = d(layout.FrameLeft - canvas.TextWidth("0.14") - 2), top = d(50);
    int inkTop = -1, inkBottom = -1;
    bool finer = false;
    for (int y = top; y < top + d(canvas.TextHeight()); ++y)
      for (int x = left; x < d(layout.FrameLeft); ++x) {
        if (at(x, y) != 0) continue;
        if (inkTop < 0) inkTop = y;
        inkBottom = y;
        // A logical pixel's block holding ink and paper: drawn at device size.
        const int bx = int(x / ratio), by = int(y / ratio);
        for (int yy = d(by); yy < d(by + 1); ++yy)
          for (int xx = d(bx); xx < d(bx + 1); ++xx) finer = finer || at(xx, yy) != 0;
      }
    ASSERT_GE(inkTop, 0) << "no label drawn";
    EXPECT_GE(inkBottom - inkTop + 1, int(7 * ratio)) << "the digits are as tall as at ratio 1";
    if (ratio >= 2) {
      EXPECT_TRUE(finer) << "the digits are blocks of whole logical pixels";
    }
  }
}

}  // namespace
