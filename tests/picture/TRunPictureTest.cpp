#include "picture/TRunPicture.h"

#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "picture/Palette.h"
#include "picture/RunLegend.h"
#include "picture/TCanvas.h"
#include "picture/THistogramPainter.h"
#include "picture/TRunGeometry.h"
#include "platform/FloatMath.h"
#include "prob/TStatisticTheory.h"
#include "prob/theory/TWorkBudget.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"
#include "tests/MakeDist.h"

namespace {

// QImage::pixel returns the alpha byte too, and the palette colours are given one here so that
// they can be compared with it directly.
constexpr QRgb Crimson = 0xFF000000u | ColorCrimson;
constexpr QRgb Orange = 0xFF000000u | ColorOrange;

bool Inside(const THistogramGeometry& h, int x, int y) {
  return x >= h.FrameLeft && x <= h.FrameRight && y >= h.FrameTop && y < h.FrameBottom;
}

bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// A pixel of black text, which is antialiased: the darker half of its greys.
bool Ink(QRgb pixel) { return qGray(pixel) < 128; }

// A run at iteration k, shown as `shape` says, laid out and drawn as the
// main window does it, on an image of the given size.
class TPictureFixture {
 public:
  TPictureFixture(const TProbDist& dist, int observations, int bins, int k, int width = 663, int height = 426,
                  const TRunShape& shape = {})
      : image(width, height, QImage::Format_RGB32), canvas(&image) {
    image.fill(0xFFFFFFFFu);
    run.Reset(dist, observations, MaxIterations, bins, 10, stream, shape);
    layout = TRunGeometry(run, width, height);
    run.StepTo(k, stream);
    PaintBars();
  }

  // Paints the three histograms and keeps the result as `bars`.
  void PaintBars() {
    for (auto [hist, at, color] : {std::tuple{&run.IndHist, &layout.IndHist, ColorYellow},
                                   std::tuple{&run.CumHist, &layout.CumHist, ColorGreen},
                                   std::tuple{&run.StatHist, &layout.StatHist, ColorBlue}})
      THistogramPainter(*hist, *at, canvas, color).Draw();
    bars = image.copy();
  }

  // Assigns to the existing `image` because the canvas holds its address. The returned QImage
  // keeps its pixels when `image` is drawn on again, so a test can hold several results side by
  // side.
  QImage Drawn(const TPictureOptions& options) {
    image = bars.copy();
    TRunPicture(run, canvas).Draw(options);
    return image;
  }

  QImage image;
  TCanvas canvas;
  uint32_t stream = 12345;  // the run's random stream
  TRun run;
  TRunGeometry layout{run, 0, 0};  // where the picture puts the histograms, at the image's size
  QImage bars;  // the histograms alone
};

TPictureOptions Only(bool statistics, bool theory, bool population) {
  TPictureOptions options;
  options.Statistics = statistics;
  options.TheoryCurve = theory;
  options.PopulationCurve = population;
  return options;
}

TEST(RunPictureTest, StartsWithStatisticsOnlyAndDrawsNothingWithAllOff) {
  const TPictureOptions start;
  EXPECT_TRUE(start.Statistics);
  EXPECT_FALSE(start.TheoryCurve);
  EXPECT_FALSE(start.PopulationCurve);
  EXPECT_FALSE(start.Caption);
  EXPECT_EQ(start.Scale, 1.0);

  TPictureFixture f(MakeDist(dtUniform, {{1, 0}, {2, 1}}), 10, 10, 50);
  EXPECT_EQ(f.Drawn(Only(false, false, false)), f.bars);
}

TEST(RunPictureTest, DrawAllPaintsTheHistogramsInTheirColoursAtTheZoomThenTheOverlays) {
  TPictureFixture f(MakeDist(dtNormal, {{5, 0}, {6, 1}}), 10, 10, 200);
  TPictureOptions options = Only(true, true, true);
  // The bars at the scales that hold the curves too.
  f.image.fill(0xFFFFFFFFu);
  const TCountScales scales = TRunPicture(f.run, f.canvas).Scales(options);
  THistogramPainter(f.run.IndHist, f.layout.IndHist, f.canvas, ColorYellow, 1.0, scales.Ind).Draw();
  THistogramPainter(f.run.CumHist, f.layout.CumHist, f.canvas, ColorGreen, 1.0, scales.Cum).Draw();
  THistogramPainter(f.run.StatHist, f.layout.StatHist, f.canvas, ColorBlue, 1.0, scales.Stat).Draw();
  f.bars = f.image.copy();
  const QImage expected = f.Drawn(options);
  f.image.fill(0xFFFFFFFFu);
  TRunPicture(f.run, f.canvas).DrawAll(options);
  EXPECT_TRUE(f.image == expected);

  // The fullest cumulative bar's left border: one pixel at 100 %, two at 200 %.
  const THistogram& cum = f.run.CumHist;
  const THistogramGeometry& cumAt = f.layout.CumHist;
  int fullest = 1;
  for (int i = 1; i <= cum.NumBins; ++i)
    if (cum.Bins[i].Count > cum.Bins[fullest].Count) fullest = i;
  const int x = cumAt.X(fullest) + 1, y = cumAt.Plot.Bottom - 20;
  EXPECT_EQ(f.image.pixel(x, y), 0xFF000000u | ColorGreen);
  options.Scale = 2.0;
  f.image.fill(0xFFFFFFFFu);
  TRunPicture(f.run, f.canvas).DrawAll(options);
  EXPECT_EQ(f.image.pixel(x, y), 0xFF000000u);
}

TEST(RunPictureTest, CrimsonAppearsOnlyOverTheHistogramsOfEachCurve) {
  TPictureFixture f(MakeDist(dtNormal, {{5, 0}, {6, 1}}), 10, 10, 200);
  const THistogramGeometry* hists[] = {&f.layout.IndHist, &f.layout.CumHist, &f.layout.StatHist};
  const struct {
    const char* name;
    TPictureOptions options;
    bool expected[3];  // crimson over individual, cumulative, x-mean
  } cases[] = {
      {"normal curve", Only(true, true, false), {false, false, true}},
      {"population curve", Only(true, false, true), {true, true, false}},
      {"both", Only(false, true, true), {true, true, true}},
      {"neither", Only(true, false, false), {false, false, false}},
  };
  for (const auto& c : cases) {
    const QImage image = f.Drawn(c.options);
    int counts[3] = {}, outside = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != Crimson) continue;
        bool found = false;
        for (int h = 0; h < 3; ++h) {
          if (Inside(*hists[h], x, y)) {
            ++counts[h];
            found = true;
          }
        }
        if (!found) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << c.name;
    for (int h = 0; h < 3; ++h) EXPECT_EQ(counts[h] > 50, c.expected[h]) << c.name << " histogram " << h;
  }
}

TEST(RunPictureTest, NormalCurveTicksMarkMuAndOneAndTwoStandardErrorsBelowTheAxis) {
  TPictureFixture f(MakeDist(dtUniform, {{1, 0}, {2, 1}}), 12, 10, 100);
  const QImage image = f.Drawn(Only(false, true, false));
  const THistogram& h = f.run.StatHist;
  const THistogramGeometry& hAt = f.layout.StatHist;
  std::vector<int> columns;  // first column of each run of tick pixels
  for (int x = hAt.FrameLeft; x <= hAt.FrameRight; ++x) {
    bool tick = false;
    for (int y = hAt.Plot.Bottom + 1; y < hAt.FrameBottom; ++y) tick = tick || image.pixel(x, y) == Crimson;
    if (tick && (columns.empty() || image.pixel(x - 1, hAt.Plot.Bottom + 3) != Crimson)) columns.push_back(x);
  }
  ASSERT_EQ(columns.size(), 5u);
  // The range is mu +- 3 standard errors: the ticks split it in sixths.
  const double sixth = (hAt.X(h.NumBins + 1) - hAt.X(1)) / 6.0;
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(columns[j], hAt.X(1) + (j + 1) * sixth, 2.0) << j;
}

TEST(RunPictureTest, PopulationOutlineStaysOnTheAxisOverBinsHoldingNoInteger) {
  // Bins about 0.2 wide over [0, 4.01): bin 1 holds 0, bin 10 holds 2, bins 2
  // and 11 hold no whole number.
  TPictureFixture f(MakeDist(dtBinomial, {{7, 4}, {8, 0.5}}), 200, 20, 3);
  const QImage image = f.Drawn(Only(false, false, true));
  for (const THistogramGeometry* hAt : {&f.layout.IndHist, &f.layout.CumHist}) {
    const auto highestCrimson = [&](int bin) {
      const int x = (hAt->X(bin) + hAt->X(bin + 1)) / 2;
      for (int y = hAt->FrameTop; y < hAt->FrameBottom; ++y)
        if (image.pixel(x, y) == Crimson) return y;
      return hAt->FrameBottom;
    };
    EXPECT_GE(highestCrimson(2), hAt->Plot.Bottom - 1);
    EXPECT_GE(highestCrimson(11), hAt->Plot.Bottom - 1);
    EXPECT_LT(highestCrimson(1), hAt->Plot.Bottom - 10);
    EXPECT_LT(highestCrimson(10), hAt->Plot.Bottom - 10);
  }
}

TEST(RunPictureTest, StatisticsFillTheBandAboveTheMeanHistogramAndNothingElse) {
  for (const auto& [width, height] : {std::pair{663, 426}, std::pair{620, 330}}) {
    TPictureFixture f(MakeDist(dtExponential, {{9, 1}}), 1000, 50, 500, width, height);
    const TRect band = TRunPicture(f.run, f.canvas).StatisticsBand();
    EXPECT_EQ(band, (TRect{f.layout.StatHist.FrameLeft, 0, width, f.layout.StatHist.FrameTop}));
    // Stale marks in the band must go; their colour is no grey of the text's.
    constexpr QRgb Stale = 0xFF80C0FFu;
    f.image.fill(Stale);
    f.PaintBars();
    const QImage image = f.Drawn(Only(true, false, false));
    int outsideChanges = 0, stale = 0, rightmost = -1, textLines = 0;
    bool inkAbove = false;
    for (int y = 0; y < height; ++y) {
      bool ink = false;
      for (int x = 0; x < width; ++x) {
        const bool inBand = Inside(band, x, y);
        if (!inBand && image.pixel(x, y) != f.bars.pixel(x, y)) ++outsideChanges;
        if (inBand && image.pixel(x, y) == Stale) ++stale;
        if (inBand && Ink(image.pixel(x, y))) {
          rightmost = std::max(rightmost, x);
          ink = true;
        }
      }
      textLines += ink && !inkAbove;
      inkAbove = ink;
    }
    EXPECT_EQ(outsideChanges, 0) << width;
    EXPECT_EQ(stale, 0) << width;
    // All six lines are there (each a run of rows with ink, whatever the
    // font), and none runs into the image's edge.
    EXPECT_EQ(textLines, 6) << width;
    EXPECT_LT(rightmost, band.Right - 2) << width;
  }
}

// The number of runs of rows holding ink in `band`: one per text line.
int InkLines(const QImage& image, const TRect& band) {
  int lines = 0;
  bool above = false;
  for (int y = band.Top; y < band.Bottom; ++y) {
    bool ink = false;
    // Stops at the first dark pixel, since one is enough to mark the row.
    for (int x = band.Left; x < band.Right && !ink; ++x) ink = Ink(image.pixel(x, y));
    lines += ink && !above;
    above = ink;
  }
  return lines;
}

// How much ink the text in `band` holds: it grows with the font's size.
int64_t InkAmount(const QImage& image, const TRect& band) {
  // White adds 0 and black 255, so the pale edges of antialiased letters count in proportion,
  // which a plain threshold would miss.
  int64_t amount = 0;
  for (int y = band.Top; y < band.Bottom; ++y)
    for (int x = band.Left; x < band.Right; ++x) amount += 255 - qGray(image.pixel(x, y));
  return amount;
}

// At 300 % on the smallest window the statistics once shrank to 8 pixels,
// below their 11 at 100 %; and on the start window they stayed at 100 %
// whatever the zoom, as the band above the histogram holds no larger table.
TEST(RunPictureTest, ZoomGrowsTheStatisticsWithEveryLineShownAndNeverBelow100Percent) {
  const struct {
    const char* name;
    int width, height;
    int bandWidth;  // 0: the band reaches the image's right edge
    bool theory;    // theory's column at every zoom
    int grownAt300;  // font pixels at 300 % at least this
    bool labelsTakeRoom;
  } cases[] = {
      {"start window", 663, 426, 0, true, 14, false},
      {"smallest window", 618, 338, 0, true, 12, true},
      {"narrow band", 663, 426, 250, false, 11, false},
      {"large window", 1280, 900, 0, true, 24, false},
  };
  for (const auto& c : cases) {
    TPictureFixture f(MakeDist(dtExponential, {{9, 1}}), 30, 20, 500, c.width, c.height);
    const TRunPicture picture(f.run, f.canvas);
    TPictureOptions options = Only(true, false, false);
    options.ShownWidth = c.bandWidth > 0 ? picture.StatisticsBand().Left + c.bandWidth : 0;
    const TRect band = picture.StatisticsBand(options.ShownWidth);
    int64_t inkAt100 = 0;
    int pixels = 0;
    for (const double scale : {1.0, 1.25, 1.5, 2.0, 3.0}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
      const TStatisticsFit fit = picture.FitStatistics(scale, options.ShownWidth);
      // Where the zoomed range labels take the room under the histogram the
      // text may lose the size the step before had, never the 100 % size.
      EXPECT_GE(fit.FontPixels, c.labelsTakeRoom ? TCanvas::FontPixels : pixels) << "smaller at a larger zoom";
      pixels = fit.FontPixels;
      if (c.theory) {
        EXPECT_TRUE(fit.Theory);
      }
      EXPECT_GE(fit.Lines, 6);

      options.Scale = scale;
      const QImage image = f.Drawn(options);
      EXPECT_EQ(InkLines(image, fit.Band) + (fit.Overflow ? InkLines(image, fit.Under) : 0), fit.Lines);
      if (scale == 1.0) {
        EXPECT_EQ(fit.Band, band);
        inkAt100 = InkAmount(image, band);
      }
      EXPECT_GE(InkAmount(image, fit.Band) + (fit.Overflow ? InkAmount(image, fit.Under) : 0), inkAt100)
          << "smaller letters than at 100 %";
    }
    EXPECT_GE(pixels, c.grownAt300) << c.name;
  }
}

TEST(RunPictureTest, CaptionOptionWritesTheWholeCaptionUnderTheMeanHistogramAndNothingElse) {
  const struct {
    int width, height;
    double scale;
    int lines;  // of the whole caption: larger with the zoom where there is room
  } cases[] = {{663, 426, 1.0, 2}, {663, 426, 3.0, 3}, {618, 338, 1.0, 2}, {618, 338, 3.0, 2}};
  for (const auto& [width, height, scale, lines] : cases) {
    SCOPED_TRACE(std::to_string(width) + " at " + std::to_string(scale));
    TPictureFixture f(MakeDist(dtExponential, {{9, 1}}), 30, 20, 500, width, height);
    const TRunPicture picture(f.run, f.canvas);
    const TRect band = picture.CaptionBand(scale);
    EXPECT_GT(band.Top, f.layout.StatHist.FrameBottom) << "below the range labels";
    EXPECT_EQ(band.Bottom, height);
    EXPECT_GT(band.Left, f.layout.CumHist.FrameRight + 2);
    EXPECT_LE(band.Left, f.layout.StatHist.FrameLeft);
    EXPECT_EQ(band.Right, width);

    TPictureOptions options = Only(true, true, true);
    options.Scale = scale;
    const QImage without = f.Drawn(options);
    options.Caption = true;
    const QImage with = f.Drawn(options);
    // Besides its band only the statistics change: the caption takes the
    // room under the histogram they may otherwise go on in.
    const TStatisticsFit free = picture.FitStatistics(scale, 0, false), captioned = picture.FitStatistics(scale, 0, true);
    EXPECT_FALSE(captioned.Overflow);
    const auto statistics = [&](int x, int y) {
      return Inside(free.Band, x, y) || Inside(captioned.Band, x, y) || (free.Overflow && Inside(free.Under, x, y));
    };
    int outsideChanges = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        outsideChanges += !Inside(band, x, y) && !statistics(x, y) && with.pixel(x, y) != without.pixel(x, y);
    EXPECT_EQ(outsideChanges, 0);
    EXPECT_EQ(InkLines(with, band), lines);

    // The next iteration's caption over this one leaves nothing of it.
    f.run.StepTo(499, f.stream);
    f.PaintBars();
    const QImage over = f.Drawn(options);
    f.image.fill(0xFFFFFFFFu);
    f.PaintBars();
    EXPECT_TRUE(f.Drawn(options) == over);
  }
}

TEST(RunPictureTest, StatisticsLineUsesTheDecimalSeparatorAndDashesForUnknownValues) {
  TRunStats s;
  s.Iteration = 1;
  s.Iterations = 500;
  s.Mu = 2.5;
  s.StandardError = 0.05;
  s.Summary.Mean = 2.50312;
  s.Summary.Sd = std::numeric_limits<double>::quiet_NaN();
  s.Within1 = 1.0;
  s.Within2 = 0.9543;
  s.ValuesOutside = 12;
  s.MeansOutside = 0;
  s.Seed = 4294967295u;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::string german = TRunPicture::StatisticsLine(s);
  s.Mu = 1e300;
  s.StandardError = std::numeric_limits<double>::infinity();
  const std::string infinite = TRunPicture::StatisticsLine(s);
  QLocale::setDefault(QLocale::c());

  EXPECT_EQ(german,
            "Iteration 1 of 500; mean of sample means 2,5031 (\u03bc = 2,5000); SD of sample means "
            "\u2013 (\u03c3/\u221am = 0,0500); within \u00b11 SE 100,0 % (normal 68,3 %); within \u00b12 SE "
            "95,4 % (normal 95,4 %); outside the range: 12 values, 0 means; seed 4294967295");
  EXPECT_EQ(infinite,
            "Iteration 1 of 500; mean of sample means 2,503 (\u03bc = \u2013); SD of sample means "
            "\u2013 (\u03c3/\u221am = \u2013); within \u00b11 SE \u2013 (normal 68,3 %); within \u00b12 SE "
            "\u2013 (normal 95,4 %); outside the range: 12 values, 0 means; seed 4294967295");
}

TEST(RunPictureTest, WithoutAMeanOrAFiniteSigmaTheStatisticsSaySoAndOnlyTheCauchyKeepsACurve) {
  const struct {
    TProbDist dist;
    std::vector<std::string> said, unsaid;
  } cases[] = {
      {MakeDist(dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1}}),
       {"\u03bc: does not exist \u2014 the sample mean does not settle", "\u03c3: infinite"},
       {"\u03bc =", "SE"}},
      {MakeDist(dtStudentT, {{SlotNu, 2}}), {"(\u03bc = 0", "\u03c3: infinite"}, {"does not exist", "SE"}},
      {MakeDist(dtStudentT, {{SlotNu, 3}}), {"(\u03bc = 0", "\u03c3/\u221am = ", "within \u00b11 SE"}, {"infinite"}},
  };
  for (const auto& c : cases) {
    TPictureFixture f(c.dist, 100, 10, 200);
    const std::string text = TRunPicture(f.run, f.canvas).StatisticsText();
    SCOPED_TRACE(text);
    for (const std::string& words : c.said) EXPECT_NE(text.find(words), std::string::npos) << words;
    for (const std::string& words : c.unsaid) EXPECT_EQ(text.find(words), std::string::npos) << words;
    // The observed mean of the means is shown whatever theory says.
    EXPECT_TRUE(std::isfinite(f.run.Stats().Summary.Mean));
    // A curve where theory has a law of the means: the normal where sigma is
    // finite, the Cauchy's own law for the Cauchy; none for t with nu = 2.
    const bool curve = c.dist.HasFiniteVariance() || c.dist.DistType == dtCauchy;
    const QImage drawn = f.Drawn(Only(false, true, false));
    EXPECT_EQ(drawn != f.bars, curve) << "a Theory Curve is drawn only where theory has a law";
  }
}

// A Compare of 0 means that the run makes no comparison.
TRunShape ShapeOf(TStatistic statistic, int compare = 0) {
  TRunShape shape;
  shape.Statistic = statistic;
  shape.Compare = compare;
  return shape;
}

bool Contains(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

TEST(RunPictureTest, EachStatisticIsNamedInTheStatisticsTheDescriptionAndTheLegend) {
  const struct {
    TProbDist dist;
    TStatistic statistic;
    const char *meanLabel, *sdLabel, *plural, *histogram, *legend;
  } cases[] = {
      {MakeDist(dtExponential, {{SlotLambda, 1}}), TStatistic::Median, "mean of sample medians", "SD of sample medians",
       "medians", "Median histogram", "Median Histogram"},
      {MakeDist(dtNormal, {{SlotMu, 0}, {SlotSigmaSq, 1}}), TStatistic::Sd, "mean of sample SDs", "SD of sample SDs", "SDs",
       "SD histogram", "SD Histogram"},
      {MakeDist(dtUniform, {{SlotA, 0}, {SlotB, 1}}), TStatistic::Min, "mean of sample minima", "SD of sample minima",
       "minima", "Minimum histogram", "Minimum Histogram"},
      {MakeDist(dtExponential, {{SlotLambda, 1}}), TStatistic::Sum, "mean of sample sums", "SD of sample sums", "sums",
       "Sum histogram", "Sum Histogram"},
      {MakeDist(dtNormal, {{SlotMu, 0}, {SlotSigmaSq, 1}}), TStatistic::T, "mean of sample t values",
       "SD of sample t values", "t values", "t histogram", "t Histogram"},
  };
  for (const auto& c : cases) {
    TPictureFixture f(c.dist, 10, 10, 200, 663, 426, ShapeOf(c.statistic));
    const TRunPicture picture(f.run, f.canvas);
    const std::string text = picture.StatisticsText();
    const std::string description = picture.Description();
    SCOPED_TRACE(text);
    EXPECT_EQ(text.rfind(std::string("Iteration 200 of 500; ") + c.meanLabel + " ", 0), 0u);
    EXPECT_TRUE(Contains(text, std::string("; ") + c.sdLabel + " "));
    EXPECT_TRUE(Contains(text, "; skewness "));
    EXPECT_TRUE(Contains(text, std::string(" ") + c.plural + "; seed 12345")) << "the outside line ends the text";
    EXPECT_FALSE(Contains(text, "sample means") || Contains(text, "SE"));
    EXPECT_TRUE(Contains(description, std::string(c.histogram) + " from ")) << description;
    EXPECT_TRUE(Contains(description, std::string(" ") + c.plural + ".")) << description;
    EXPECT_FALSE(Contains(description, "x-Mean")) << description;
    EXPECT_EQ(RunLegend(f.run.Shape())[2].Text, c.legend);
    // The iteration, mean, SD, skewness and outside lines, and for a sum of
    // exponentials the line that says its normal law is approximate.
    const bool approximate = c.statistic == TStatistic::Sum;
    EXPECT_EQ(Contains(text, "approximate"), approximate);
    EXPECT_EQ(InkLines(f.Drawn(Only(true, false, false)), picture.StatisticsBand()), approximate ? 6 : 5);
  }
}

TEST(RunPictureTest, StatisticsLineOfAnotherStatisticMarksApproximateTheoryAndCountsValuesThatAreNotFinite) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  TRunStats s;
  s.Iteration = 3;
  s.Iterations = 500;
  s.Seed = 7;
  s.Statistic = TStatistic::T;
  s.Observations = 10;
  s.Summary = {0.1234, 1.25, nan, 2, 0.0, 1.1339, 0.0};
  s.ValuesOutside = 4;
  s.MeansOutside = 3;
  s.Compare = 3;
  s.CompareSummary = {-0.5, 2.5, 0.1, 0, 0.0, inf, nan};
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::string approximate = TRunPicture::StatisticsLine(s, {false, false, false, {}, false, false, false, false, false, false});
  QLocale::setDefault(QLocale::c());
  const std::string exact = TRunPicture::StatisticsLine(s);
  s.ValuesOutside = 1;
  s.MeansOutside = 1;
  s.Summary.NonFinite = 0;
  const std::string single = TRunPicture::StatisticsLine(s);

  // Each approximate theory value is marked where it is written; a dash has no mark.
  EXPECT_EQ(approximate,
            "Iteration 3 of 500; mean of sample t values 0,12 (theory \u2248 0,00); SD of sample t values 1,25 "
            "(theory \u2248 1,13); skewness \u2013 (theory \u2013); first 3 values: mean -0,50 (theory \u2248 0,00); "
            "first 3 values: SD 2,50 (theory \u2013); first 3 values: skewness 0,10 (theory \u2013); theory's law is "
            "approximate (dashed curve); outside the range: 4 values, 3 t values (2 not finite); seed 7");
  EXPECT_EQ(exact,
            "Iteration 3 of 500; mean of sample t values 0.12 (theory 0.00); SD of sample t values 1.25 (theory 1.13); "
            "skewness \u2013 (theory 0.00); first 3 values: mean -0.50 (theory 0.00); first 3 values: SD 2.50 (theory "
            "\u2013); first 3 values: skewness 0.10 (theory \u2013); outside the range: 4 values, 3 t values (2 not "
            "finite); seed 7");
  EXPECT_TRUE(Contains(single, "outside the range: 1 value, 1 t value; seed 7")) << single;
}

// A value rounding to zero once read "-0.0000", a Cauchy run's mean and SD
// "0.02721" beside "4.6", and a single value "1 values".
TEST(RunPictureTest, NumbersOfAColumnShareTheirDecimalsAndZeroHasNoSign) {
  EXPECT_EQ(TStatisticsText::Number(-0.00001, 4), "0.0000");
  EXPECT_EQ(TStatisticsText::Number(-0.0, 2), "0.00");
  EXPECT_EQ(TStatisticsText::Number(-0.4, 0), "0");
  EXPECT_EQ(TStatisticsText::Number(-0.00005, 4), "-0.0001");
  EXPECT_EQ(TStatisticsText::Number(-0.0012, -1), "-0.0012");

  TRunStats s;
  s.Iteration = 500;
  s.Iterations = 500;
  s.HasMean = false;
  s.SigmaFinite = false;
  s.StandardError = std::numeric_limits<double>::infinity();
  s.Summary.Mean = 0.02721;
  s.Summary.Sd = 4.6;
  s.ValuesOutside = 1;
  s.MeansOutside = 1;
  const std::string cauchy = TRunPicture::StatisticsLine(s);
  EXPECT_TRUE(Contains(cauchy, "mean of sample means 0.027 (")) << cauchy;
  EXPECT_TRUE(Contains(cauchy, "SD of sample means 4.600 (")) << cauchy;
  EXPECT_TRUE(Contains(cauchy, "outside the range: 1 value, 1 mean;")) << cauchy;
  s.Summary.Mean = -0.000012;
  s.Summary.Sd = 0.25;
  EXPECT_TRUE(Contains(TRunPicture::StatisticsLine(s), "mean of sample means 0.0000 ("));
}

// At the start window a comparison of the mean once lost theory's column,
// the seed, the skewness and the shares, and the compared skewness never showed.
TEST(RunPictureTest, ComparedRunsShowEveryLineWithTheoryOnTheStartWindow) {
  const TProbDist exponential = MakeDist(dtExponential, {{SlotLambda, 1}});
  const struct {
    const char* name;
    TProbDist dist;
    TStatistic statistic;
    int m, compare;
  } cases[] = {
      {"mean, 5 of 30", exponential, TStatistic::Mean, 30, 5},
      {"median, 5 of 10", exponential, TStatistic::Median, 10, 5},
      {"sd, 5 of 30", exponential, TStatistic::Sd, 30, 5},
      {"variance of t, 3 of 20", MakeDist(dtStudentT, {{SlotNu, 3.5}}), TStatistic::Variance, 20, 3},
  };
  for (const auto& [width, height] : {std::pair{663, 426}, std::pair{618, 338}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
      TPictureFixture f(c.dist, c.m, 10, 500, width, height, ShapeOf(c.statistic, c.compare));
      const TRunPicture picture(f.run, f.canvas);
      const std::string text = picture.StatisticsText();
      EXPECT_TRUE(Contains(text, "; first " + std::to_string(c.compare) + " values: skewness ")) << text;
      const size_t lines = TStatisticsText(f.run.Stats(), TStatisticsText::NotesOf(f.run)).Lines().size();
      const TStatisticsFit fit = picture.FitStatistics(1.0);
      EXPECT_TRUE(fit.Theory);
      EXPECT_FALSE(fit.Wrapped);
      EXPECT_EQ(fit.Lines, static_cast<int>(lines));
      const QImage image = f.Drawn(Only(true, false, false));
      EXPECT_EQ(fit.Band, picture.StatisticsBand());
      EXPECT_EQ(InkLines(image, fit.Band) + (fit.Overflow ? InkLines(image, fit.Under) : 0), fit.Lines);
    }
  }
}

// The topmost row of each column of hist's bars that a curve drawn over
// `bars` changed, between the frame's top and the axis; PlotRect.Bottom + 1
// where the column has none.
std::vector<int> CurveRows(const QImage& image, const QImage& bars, const THistogram& hist,
                           const THistogramGeometry& histAt) {
  std::vector<int> rows;
  for (int x = histAt.X(1); x <= histAt.X(hist.NumBins + 1); ++x) {
    int row = histAt.Plot.Bottom + 1;
    for (int y = histAt.FrameTop; y <= histAt.Plot.Bottom && row > histAt.Plot.Bottom; ++y)
      if (image.pixel(x, y) != bars.pixel(x, y)) row = y;
    rows.push_back(row);
  }
  return rows;
}

TEST(RunPictureTest, TheoryCurveOfAStatisticFollowsItsBarsSolidWhereExactDashedWhereApproximate) {
  const struct {
    const char* name;
    TProbDist dist;
    TStatistic statistic;
    int m;
    bool approximate;
  } cases[] = {
      {"median of exponentials", MakeDist(dtExponential, {{SlotLambda, 1}}), TStatistic::Median, 9, false},
      {"SD of normals", MakeDist(dtNormal, {{SlotMu, 0}, {SlotSigmaSq, 1}}), TStatistic::Sd, 10, false},
      {"median of binomials, in steps", MakeDist(dtBinomial, {{SlotN, 10}, {SlotP, 0.3}}), TStatistic::Median, 9, false},
      {"variance of exponentials", MakeDist(dtExponential, {{SlotLambda, 1}}), TStatistic::Variance, 10, true},
      {"t of exponentials", MakeDist(dtExponential, {{SlotLambda, 1}}), TStatistic::T, 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPictureFixture f(c.dist, c.m, 10, 500, 663, 426, ShapeOf(c.statistic));
    const QImage image = f.Drawn(Only(false, true, false));
    const THistogram& h = f.run.StatHist;
    const THistogramGeometry& hAt = f.layout.StatHist;
    EXPECT_EQ(Contains(TRunPicture(f.run, f.canvas).StatisticsText(), "approximate"), c.approximate);

    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) outside += image.pixel(x, y) == Crimson && !Inside(hAt, x, y);
    EXPECT_EQ(outside, 0);
    // A tick under the axis at theory's mean.
    const double mean = f.run.Theory().Mean();
    const int tick = static_cast<int>(hAt.X(1) + (mean - h.MinValue) / (h.MaxValue - h.MinValue) *
                                                        (hAt.X(h.NumBins + 1) - hAt.X(1)));
    bool ticked = false;
    for (int x = tick - 2; x <= tick + 2; ++x) ticked = ticked || image.pixel(x, hAt.Plot.Bottom + 4) == Crimson;
    EXPECT_TRUE(ticked);

    // Columns the curve leaves out between its ends: the dashes' gaps.
    const std::vector<int> rows = CurveRows(image, f.bars, h, hAt);
    const auto first = std::find_if(rows.begin(), rows.end(), [&](int row) { return row <= hAt.Plot.Bottom; });
    const auto last = std::find_if(rows.rbegin(), rows.rend(), [&](int row) { return row <= hAt.Plot.Bottom; });
    ASSERT_TRUE(first != rows.end());
    const int gaps = static_cast<int>(std::count(first, last.base(), hAt.Plot.Bottom + 1));
    if (c.approximate) {
      EXPECT_GT(gaps, 20);
      continue;
    }
    EXPECT_EQ(gaps, 0);
    // Expected counts at the bars' scale: under the curve lies about as much
    // as under the bars.
    int64_t underCurve = 0, underBars = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const int x = hAt.X(1) + static_cast<int>(i);
      int top = hAt.Plot.Bottom;
      while (top > hAt.FrameTop && f.bars.pixel(x, top - 1) != 0xFFFFFFFFu) --top;
      underBars += hAt.Plot.Bottom - top;
      underCurve += hAt.Plot.Bottom - std::min(rows[i], hAt.Plot.Bottom);
    }
    EXPECT_NEAR(double(underCurve) / underBars, 1.0, 0.1);
  }
}

// The mean and the sum follow one rule: their exact law where theory has one
// (two dice's sums in steps on their bars, the Cauchy's mean smooth), the
// normal dashed where it is the central limit theorem's approximation (the
// means of gamma k = 0.3), the first kinds' solid bell as it always was; and
// with the Theory Curve on the statistics say which, on a line of their own.
TEST(RunPictureTest, MeanAndSumCurvesAreTheirExactLawOrADashedNormalTheStatisticsName) {
  const struct {
    const char* name;
    TProbDist dist;
    TStatistic statistic;
    int m;
    bool wholeNumberBins, dashed;
    const char* note;
  } cases[] = {
      {"sum of two dice", MakeDist(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}}), TStatistic::Sum, 2, true, false,
       "Curve: exact law"},
      {"mean of two dice", MakeDist(dtDiscreteUniform, {{SlotDieA, 1}, {SlotDieB, 6}}), TStatistic::Mean, 2, true,
       false, "Curve: exact law"},
      {"mean of Cauchy", MakeDist(dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1}}), TStatistic::Mean, 10, false, false,
       "Curve: exact law"},
      {"mean of gamma", MakeDist(dtGamma, {{SlotGammaK, 0.3}, {SlotGammaTheta, 1}}), TStatistic::Mean, 5, false, true,
       "Curve: normal approximation, dashed"},
      {"mean of uniforms", MakeDist(dtUniform, {{SlotA, 0}, {SlotB, 1}}), TStatistic::Mean, 5, false, false,
       "Curve: normal approximation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRunShape shape = ShapeOf(c.statistic);
    shape.WholeNumberBins = c.wholeNumberBins;
    TPictureFixture f(c.dist, c.m, 10, 500, 663, 426, shape);
    const THistogram& h = f.run.StatHist;
    const THistogramGeometry& hAt = f.layout.StatHist;
    const std::vector<int> rows = CurveRows(f.Drawn(Only(false, true, false)), f.bars, h, hAt);
    // Where the curve stands clear of the axis, a dashed one leaves gaps.
    const auto high = [&](int row) { return row < hAt.Plot.Bottom - 8; };
    const auto first = std::find_if(rows.begin(), rows.end(), high);
    const auto last = std::find_if(rows.rbegin(), rows.rend(), high);
    ASSERT_TRUE(first != rows.end()) << "no curve";
    // Runs of columns without the curve; a solid curve has at most one, where
    // it rises above the frame.
    int gaps = 0;
    for (auto it = first; it != last.base(); ++it)
      gaps += *it == hAt.Plot.Bottom + 1 && *std::prev(it) != hAt.Plot.Bottom + 1;
    if (c.dashed)
      EXPECT_GT(gaps, 5);
    else
      EXPECT_LE(gaps, 1);
    if (c.wholeNumberBins) {
      // A step per bar, on the bar's top within a row or two: each value's
      // expected count is its exact probability times the samples.
      for (int i = 1; i <= h.NumBins; ++i) {
        const int middle = (hAt.X(i) + hAt.X(i + 1)) / 2 - hAt.X(1);
        int top = hAt.Plot.Bottom;
        // Above the bar: the white background, or the grey where the
        // statistic cannot reach (a bar reaching past the largest sum).
        const auto above = [&](int y) {
          const QRgb p = f.bars.pixel(hAt.X(1) + middle, y);
          return p == 0xFFFFFFFFu || p == (0xFF000000u | ColorOutside);
        };
        while (top > hAt.FrameTop && !above(top - 1)) --top;
        EXPECT_NEAR(rows[size_t(middle)], top, 12) << "bar " << i;
        EXPECT_EQ(rows[size_t(middle)], rows[size_t(middle) - 2]) << "bar " << i;
      }
    }
    // On a picture tall enough for every line of the statistics.
    TPictureFixture tall(c.dist, c.m, 10, 500, 1400, 1000, shape);
    const TRunPicture picture(tall.run, tall.canvas);
    const int without = InkLines(tall.Drawn(Only(true, false, false)), picture.StatisticsBand());
    EXPECT_EQ(InkLines(tall.Drawn(Only(true, true, false)), picture.StatisticsBand()), without + 1);
    const std::vector<std::string> lines = TStatisticsText::NotesOf(f.run, true, false).CurveLines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.note);
  }
}

// The curves' lines are short enough that at the start size the statistics
// keep their table, theory's column and every line, the curves' too.
TEST(RunPictureTest, CurvesLinesKeepTheStartSizesStatisticsWhole) {
  const struct {
    const char* name;
    TProbDist dist;
    bool theory, population;
  } cases[] = {
      {"uniform, the start kind", MakeDist(dtUniform, {{SlotA, 0}, {SlotB, 1}}), true, true},
      {"geometric", MakeDist(dtGeometric, {{SlotP, 0.5}}), false, true},
      {"geometric, its mean's bell", MakeDist(dtGeometric, {{SlotP, 0.5}}), true, false},
      {"Student t, nu = 1.5", MakeDist(dtStudentT, {{SlotNu, 1.5}}), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPictureFixture f(c.dist, 10, 10, 100);
    const TPictureOptions curves = Only(true, c.theory, c.population);
    const TStatisticsFit fit = TRunPicture(f.run, f.canvas).FitStatistics(1.0, 0, false, curves);
    const TStatisticsNotes notes = TStatisticsText::NotesOf(f.run, c.theory, c.population);
    EXPECT_EQ(notes.CurveLines.size(), size_t(c.theory) + size_t(c.population && c.dist.DistType == dtGeometric));
    EXPECT_FALSE(fit.Wrapped);
    EXPECT_TRUE(fit.Theory);
    EXPECT_EQ(fit.Lines, int(TStatisticsText(f.run.Stats(), notes).Lines().size()));
  }
}

// A curve higher than the fullest bar: every bar of its histogram makes
// room, so that the curve's highest point lies inside the frame, no higher
// than the fullest bar would reach, instead of being cut off at its top.
TEST(RunPictureTest, CurvesRisingAboveTheBarsAreNeverCutOff) {
  const struct {
    const char* name;
    TProbDist dist;
    TStatistic statistic;
    int m;
    bool population;  // the population curve over all values drawn, else theory's
  } cases[] = {
      {"maximum of 20 exponentials", MakeDist(dtExponential, {{SlotLambda, 1}}), TStatistic::Max, 20, false},
      {"maximum of 20 exponentials, 15 bins", MakeDist(dtExponential, {{SlotLambda, 3}}), TStatistic::Max, 20, false},
  };
  const auto red = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 130; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPictureFixture f(c.dist, c.m, 20, 500, 663, 426, ShapeOf(c.statistic));
    const TPictureOptions options = Only(false, !c.population, c.population);
    f.image.fill(0xFFFFFFFFu);
    const TRunPicture picture(f.run, f.canvas);
    picture.DrawAll(options);
    const THistogram& h = c.population ? f.run.CumHist : f.run.StatHist;
    const THistogramGeometry& at = c.population ? f.layout.CumHist : f.layout.StatHist;
    const TCountScales scales = picture.Scales(options);
    int32_t fullest = 0;
    for (int i = 1; i <= h.NumBins; ++i) fullest = std::max(fullest, h.Bins[i].Count);
    ASSERT_GT(c.population ? scales.Cum : scales.Stat, fullest) << "the curve does not rise above the bars";
    int curve = 0, cut = 0;
    for (int y = at.FrameTop; y < at.Plot.Bottom; ++y)
      for (int x = at.FrameLeft + 1; x < at.FrameRight; ++x) {
        if (!red(f.image.pixel(x, y))) continue;
        ++curve;
        cut += y < at.Plot.Top + THistogramPainter::BarTopGap - 2;
      }
    EXPECT_GT(curve, 20);
    EXPECT_EQ(cut, 0);
  }
}

// The curve's values are worked out once per run and shape: repaints of
// other samples, or of the same one, evaluate no integral.
TEST(RunPictureTest, RepaintingATheoryCurveEvaluatesNoIntegral) {
  TPictureFixture f(MakeDist(dtExponential, {{SlotLambda, 1}}), 12, 10, 300, 663, 426, ShapeOf(TStatistic::Median));
  const TPictureOptions options = Only(true, true, true);
  f.image.fill(0xFFFFFFFFu);
  TRunPicture(f.run, f.canvas).DrawAll(options);
  const QImage first = f.image.copy();
  const TWorkBudget none(0);
  f.run.StepTo(200, f.stream);
  TRunPicture(f.run, f.canvas).DrawAll(options);
  f.run.StepTo(300, f.stream);
  f.image.fill(0xFFFFFFFFu);
  TRunPicture(f.run, f.canvas).DrawAll(options);
  EXPECT_FALSE(none.Spent());
  EXPECT_TRUE(f.image == first);
}

TEST(RunPictureTest, CompareOutlineIsOrangeOnTheStatisticsBarsOnlyWhenTheRunCompares) {
  const struct {
    TStatistic statistic;
    int m, compare;
    const char* described;
  } cases[] = {
      {TStatistic::Mean, 5, 0, nullptr},
      {TStatistic::Mean, 5, 2, "Histogram of the first 2 values' means from "},
      {TStatistic::Median, 9, 3, "Histogram of the first 3 values' medians from "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.compare);
    TPictureFixture f(MakeDist(dtExponential, {{SlotLambda, 1}}), c.m, 10, 500, 663, 426,
                      ShapeOf(c.statistic, c.compare));
    f.image.fill(0xFFFFFFFFu);
    const TRunPicture picture(f.run, f.canvas);
    picture.DrawAll(Only(false, false, false));
    const THistogram& h = f.run.StatHist;
    const THistogramGeometry& hAt = f.layout.StatHist;
    int inside = 0, outside = 0;
    for (int y = 0; y < f.image.height(); ++y)
      for (int x = 0; x < f.image.width(); ++x)
        if (f.image.pixel(x, y) == Orange) ++(Inside(hAt, x, y) ? inside : outside);
    EXPECT_EQ(outside, 0);
    const std::string text = picture.StatisticsText(), description = picture.Description();
    if (c.compare == 0) {
      EXPECT_EQ(inside, 0);
      EXPECT_FALSE(Contains(text, "first") || Contains(description, "first")) << text << description;
      continue;
    }
    EXPECT_GT(inside, 100);
    EXPECT_TRUE(Contains(text, "; first " + std::to_string(c.compare) + " values: mean ")) << text;
    EXPECT_TRUE(Contains(description, c.described)) << description;
    // Each bin's outline at its count on the bars' scale (where the bars' frame holds it).
    const THistogram& compared = f.run.CompareHist;
    const int drawable = hAt.Plot.Bottom - hAt.Plot.Top - THistogramPainter::BarTopGap;
    int32_t fullest = 0;
    for (int i = 1; i <= h.NumBins; ++i) fullest = std::max(fullest, h.Bins[i].Count);
    for (int i = 1; i <= h.NumBins; ++i) {
      const int32_t count = compared.Bins[i].Count;
      if (count == 0 || count > fullest) continue;
      const int x = (hAt.X(i) + hAt.X(i + 1)) / 2;
      int top = hAt.FrameTop;
      while (top < hAt.FrameBottom && f.image.pixel(x, top) != Orange) ++top;
      EXPECT_NEAR(top, hAt.Plot.Bottom - double(count) / fullest * drawable, 2.0) << "bin " << i;
    }
  }
}

// Away from the start shape the mean keeps every line and adds the comparison
// and the skewness before the shares, which a small band drops first.
TEST(RunPictureTest, MeanAwayFromItsStartShapeKeepsItsLinesAndPutsComparisonAndSkewnessBeforeTheShares) {
  const TProbDist exponential = MakeDist(dtExponential, {{SlotLambda, 1}});
  TPictureFixture start(exponential, 5, 20, 500, 1280, 900);
  const std::string startText = TRunPicture(start.run, start.canvas).StatisticsText();
  const std::string startLines = startText.substr(0, startText.rfind("; seed"));
  EXPECT_FALSE(Contains(startText, "skewness"));

  TRunShape wholeNumbers;  // no other bins for a continuous population: the same counts
  wholeNumbers.WholeNumberBins = true;
  TRunShape sameAxis;
  sameAxis.SameAxis = true;
  const struct {
    const char* name;
    TRunShape shape;
    std::vector<std::string> added;
    int lines;
  } cases[] = {
      {"start", {}, {}, 6},
      {"whole-number bins", wholeNumbers, {"; skewness ", " (\u03b3/\u221am = 0.89)"}, 7},
      {"same axis", sameAxis, {"; skewness ", " (\u03b3/\u221am = 0.89)"}, 7},
      {"compare", ShapeOf(TStatistic::Mean, 2),
       {"; skewness ", "; first 2 values: mean 1.0", " (\u03bc = 1.000)", " (\u03c3/\u221a2 = 0.707)",
        "; first 2 values: skewness ", " (\u03b3/\u221a2 = 1.41)"},
       10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPictureFixture f(exponential, 5, 20, 500, 1280, 900, c.shape);
    const TRunPicture picture(f.run, f.canvas);
    const std::string text = picture.StatisticsText();
    // Every line of the start's but the count outside: a comparison widens the range.
    for (size_t from = 0, to = 0; from < startLines.size(); from = to + 2) {
      to = std::min(startLines.find("; ", from), startLines.size());
      const std::string line = startLines.substr(from, to - from);
      if (line.rfind("outside the range", 0) != 0) {
        EXPECT_TRUE(Contains(text, line)) << text;
      }
    }
    for (const std::string& words : c.added) {
      EXPECT_TRUE(Contains(text, words)) << words << " in " << text;
      EXPECT_LT(text.find(words), text.find("within \u00b11 SE")) << words << " after the shares";
    }
    // Every line is shown, at 100 % and at 200 %, above the histogram and
    // where that has no room under it.
    for (const double scale : {1.0, 2.0}) {
      const TStatisticsFit fit = picture.FitStatistics(scale);
      EXPECT_EQ(fit.Lines, c.lines) << scale;
      TPictureOptions options = Only(true, false, false);
      options.Scale = scale;
      const QImage image = f.Drawn(options);
      EXPECT_EQ(InkLines(image, fit.Band) + (fit.Overflow ? InkLines(image, fit.Under) : 0), c.lines) << scale;
    }
  }
}

}  // namespace
