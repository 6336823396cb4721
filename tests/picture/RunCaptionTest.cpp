/*
 * Checks the caption as text and as pixels. The first test steps a run to an iteration, builds its
 * caption under a chosen default locale and compares the whole string. The second puts a caption
 * under a plain filled image at several device pixel ratios, then measures the added band: its
 * lines of text, height, white edges and resolution. It works in device pixels, so sizes known at
 * ratio 1 are multiplied by the ratio first.
 */
#include "picture/RunCaption.h"

#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "picture/TCanvas.h"
#include "sim/TRun.h"
#include "tests/MakeDist.h"

namespace {

TEST(RunCaptionTest, NamesTheDistributionItsParametersTheSamplesShownAndTheSeed) {
  const struct {
    TProbDist dist;
    // One observation and iteration 1 take the singular wording, "1 observation" and "sample 1 of
    // 500"; larger values give the plural and a range from 1.
    int observations, iteration;
    uint32_t seed;
    bool german;
    const char* caption;
  } cases[] = {
      {MakeDist(dtExponential, {{SlotLambda, 1}}), 30, 500, 12345, false,
       "Exponential (lambda), \u03bb = 1; 30 observations per sample; samples 1\u2013500 of 500; seed 12345"},
      {MakeDist(dtNormal, {{SlotMu, -1.5}, {SlotSigmaSq, 0.25}}), 1, 1, 4294967295u, true,
       "Normal (mu, sigma^2), \u03bc = -1,5, \u03c3\u00b2 = 0,25; 1 observation per sample; sample 1 of 500; "
       "seed 4294967295"},
      {MakeDist(dtUniform, {{SlotA, 0}, {SlotB, 2.5}}), 10, 7, 0, false,
       "Uniform (a,b), a = 0, b = 2.5; 10 observations per sample; samples 1\u20137 of 500; seed 0"},
      {MakeDist(dtBinomial, {{SlotN, 10}, {SlotP, 0.3}}), 5, 2, 99, true,
       "Binomial (n, p), n = 10, p = 0,3; 5 observations per sample; samples 1\u20132 of 500; seed 99"},
  };
  for (const auto& c : cases) {
    TRun run;
    // The expected text holds the seed as given, so the caption must not show a state that
    // stepping has moved on.
    uint32_t stream = c.seed;
    run.Reset(c.dist, c.observations, 500, 10, 10, stream);
    run.StepTo(c.iteration, stream);
    if (c.german) QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string caption = RunCaption(run);
    // The default locale is shared by the whole process, so it goes back to C before the next
    // case, which may expect a decimal point.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(caption, c.caption);
  }
}

// Rows of `image` from `top` down holding dark (text) pixels, as runs: one per line of text.
int TextLines(const QImage& image, int top) {
  int lines = 0;
  bool above = false;
  // A line is counted where an inked row follows a blank one: blank, ink, ink, blank, ink gives 2.
  // `top` must lie below the picture, whose fill has a grey of 92 and would itself count as ink.
  for (int y = top; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
    lines += ink && !above;
    above = ink;
  }
  return lines;
}

TEST(RunCaptionTest, CaptionedPictureAddsAWhiteBandWithTheCaptionAtThePicturesRatioAndResolution) {
  const std::string caption =
      "Exponential (lambda), \u03bb = 1; 30 observations per sample; samples 1\u2013500 of 500; seed 12345";
  for (const double ratio : {1.0, 1.25, 2.0}) {
    for (const int width : {700, 250}) {
      SCOPED_TRACE(std::to_string(width) + " at ratio " + std::to_string(ratio));
      // Rounding matters at ratio 1.25, where a width of 250 gives 312.5 and so 313 device pixels.
      QImage picture(int(std::lround(width * ratio)), int(std::lround(100 * ratio)), QImage::Format_RGB32);
      picture.setDevicePixelRatio(ratio);
      picture.fill(0xFF336699u);
      const QImage captioned = CaptionedPicture(picture, caption);

      EXPECT_EQ(captioned.devicePixelRatio(), ratio);
      EXPECT_EQ(captioned.width(), picture.width());
      EXPECT_TRUE(captioned.copy(0, 0, picture.width(), picture.height()) == picture.copy());
      // One line when the caption fits, more when the picture is narrow; the
      // letters at the 100 % size, in whole device pixels of the ratio.
      const int lines = TextLines(captioned, picture.height());
      EXPECT_EQ(lines == 1, width == 700) << lines << " lines";
      QImage probe(1, 1, QImage::Format_RGB32);
      const double textHeight = lines * TCanvas(&probe).TextHeight() * ratio;
      const int band = captioned.height() - picture.height();
      EXPECT_GE(band, textHeight);
      // The margin allowance grows with the ratio too: 12 device pixels at 1, 15 at 1.25, 24 at 2.
      EXPECT_LE(band, textHeight + 12 * ratio) << "a narrow margin";
      for (int y = picture.height(); y < captioned.height(); ++y) {
        ASSERT_EQ(captioned.pixel(0, y), 0xFFFFFFFFu) << "the band's margin is white";
        ASSERT_EQ(captioned.pixel(captioned.width() - 1, y), 0xFFFFFFFFu);
      }
      // 96 dpi at ratio 1: a picture twice as fine pastes at the same size.
      EXPECT_EQ(captioned.dotsPerMeterX(), std::lround(96 * ratio / 0.0254));
      // At ratio 1 both are 3780 (3779.53 rounded), at ratio 2 they are 7559.
      EXPECT_EQ(captioned.dotsPerMeterY(), captioned.dotsPerMeterX());
    }
  }
}

}  // namespace
