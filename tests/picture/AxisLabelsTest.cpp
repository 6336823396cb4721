#include "picture/AxisLabels.h"

#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "picture/TCanvas.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// A canvas of the picture's font at `pixels`, on an image 800 wide.
class TLabelCanvas {
 public:
  explicit TLabelCanvas(int pixels = TCanvas::FontPixels) : image_(800, 100, QImage::Format_RGB32), canvas(&image_) {
    canvas.Font.setPixelSize(pixels);
  }

 private:
  QImage image_;

 public:
  TCanvas canvas;
};

// The span over columns 100 .. 100 + width, its labels anywhere in the image.
TAxisSpan Span(double lower, double upper, int width) { return {lower, upper, 100, 100 + width, 0, 800}; }

// The value a label's text reads.
double Read(const std::string& text) { return std::stod(text); }

std::vector<std::string> Texts(const std::vector<TAxisLabel>& labels) {
  std::vector<std::string> texts;
  for (const TAxisLabel& label : labels) texts.push_back(label.Text);
  return texts;
}

const TAxisLabel* Find(const std::vector<TAxisLabel>& labels, const std::string& text) {
  for (const TAxisLabel& label : labels)
    if (label.Text == text) return &label;
  return nullptr;
}

// Ranges from the pictures that misled: a normal of mu = 1000 and sigma^2 =
// 0.0001 at m = 100, the range of 1000 beta values, the start picture's
// means, two gamma values' mean, and ranges of other sizes and signs.
TEST(AxisLabelsTest, EveryAxisGetsSeveralDistinctLabelsThatKeepApartAndInsideTheImage) {
  const struct {
    const char* name;
    double lower, upper;
    THistogramAxis axis;
  } cases[] = {
      {"normal mu 1000", 999.997, 1000.003, {-Inf, Inf, 1000.0}},
      {"beta range", 0.9999441, 1.0, {0.0, 1.0, 0.9999902}},
      {"start means", 0.22613, 0.77387, {0.0, 1.0, 0.5}},
      {"gamma mean", -2.0, 10.0, {0.0, Inf, 4.0}},
      {"Bernoulli mean", -0.56, 1.56, {0.0, 1.0, 0.5}},
      {"lognormal mean", -3.1, 6.3, {0.0, Inf, 1.6487}},
      {"narrow", 0.0, 1e-9, {}},
      {"large", 1e6, 3.5e6, {-Inf, Inf, 2.2e6}},
      {"negative", -3.02, -1.01, {-Inf, -1.5, -2.0}},
      {"wide", -1234.5, 987.6, {}},
      {"huge", -1e300, 1e300, {0.0, Inf, 0.0}},
      {"tiny", 1e-300, 3e-300, {}},
      {"far and narrow", 1e12, 1e12 + 3, {-Inf, Inf, 1e12 + 1.5}},
  };
  for (const auto& c : cases) {
    for (const int pixels : {11, 22, 33}) {
      for (const int width : {96, 265, 640}) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(pixels) + " px over " + std::to_string(width));
        TLabelCanvas f(pixels);
        const TAxisSpan span = Span(c.lower, c.upper, width);
        const std::vector<TAxisLabel> labels = AxisLabels(f.canvas, span, c.axis);
        // One label at least; two wherever the picture's own font has room.
        EXPECT_GE(labels.size(), pixels == 11 && width >= 265 ? 2u : 1u);
        const std::vector<std::string> texts = Texts(labels);
        EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size()) << "texts repeat";
        const int room = 2 * f.canvas.TextWidth("0");
        for (size_t i = 0; i < labels.size(); ++i) {
          const TAxisLabel& label = labels[i];
          EXPECT_EQ(label.Column, AxisColumn(span, label.Value)) << label.Text;
          EXPECT_GE(label.TextLeft, span.TextLeft) << label.Text;
          EXPECT_LE(label.TextLeft + label.Width, span.TextRight) << label.Text;
          if (i > 0) {
            EXPECT_LT(labels[i - 1].Column, label.Column);
            EXPECT_GE(label.TextLeft, labels[i - 1].TextLeft + labels[i - 1].Width + room)
                << labels[i - 1].Text << " crowds " << label.Text;
          }
          // Each text reads as its value to within a hundredth of the span's
          // width; consecutive texts read in order.
          EXPECT_NEAR(Read(label.Text), label.Value, (c.upper - c.lower) / 100) << label.Text;
          if (i > 0) {
            EXPECT_LT(Read(labels[i - 1].Text), Read(label.Text));
          }
        }
      }
    }
  }
}

TEST(AxisLabelsTest, RoundValuesStepByOneTwoOrFiveAndTheSpansEndsAreLabelledOnlyWhereTheyAreFew) {
  TLabelCanvas f;
  // The start picture's means over 265 columns: tenths.
  EXPECT_EQ(Texts(AxisLabels(f.canvas, Span(0.22613, 0.77387, 265), {})),
            (std::vector<std::string>{"0.3", "0.4", "0.5", "0.6", "0.7"}));
  // A thousandth of a thousand: all the digits that tell the ticks apart.
  EXPECT_EQ(Texts(AxisLabels(f.canvas, Span(999.997, 1000.003, 265), {})),
            (std::vector<std::string>{"999.998", "1000.000", "1000.002"}));
  EXPECT_EQ(Texts(AxisLabels(f.canvas, Span(-2.0, 10.0, 320), {})),
            (std::vector<std::string>{"-2", "0", "2", "4", "6", "8", "10"}));
  // Values too large or too small for fixed decimals carry an exponent.
  EXPECT_EQ(Texts(AxisLabels(f.canvas, Span(1e-300, 3e-300, 320), {})),
            (std::vector<std::string>{"1e-300", "1.5e-300", "2e-300", "2.5e-300", "3e-300"}));
  EXPECT_EQ(Texts(AxisLabels(f.canvas, Span(-2.5e12, 2.5e12, 320), {})),
            (std::vector<std::string>{"-2e+12", "0", "2e+12"}));
  // One round value alone: the span's ends beside it, flush with its ends.
  const std::vector<TAxisLabel> ends = AxisLabels(f.canvas, Span(0.21, 0.79, 96), {});
  ASSERT_EQ(Texts(ends), (std::vector<std::string>{"0.21", "0.5", "0.79"}));
  EXPECT_EQ(ends[0].TextLeft, 100);
  EXPECT_EQ(ends[2].TextLeft + ends[2].Width, 196);
  EXPECT_EQ(Texts(AxisLabels(f.canvas, Span(0.21, 0.79, 96), {}, false)), (std::vector<std::string>{"0.5"}));
}

TEST(AxisLabelsTest, TheValuesEndsAndTheCentreAreLabelledFirstWithTheDigitsTheyNeed) {
  TLabelCanvas f;
  const struct {
    const char* name;
    double lower, upper;
    THistogramAxis axis;
    std::vector<std::string> texts;  // in order; the centre's marked by *
  } cases[] = {
      // Two gamma values' mean: 0 is where its values end, mu = 4.
      {"gamma mean", -2.0, 10.0, {0.0, Inf, 4.0}, {"-2", "0", "2", "*4", "6", "8", "10"}},
      // A centre between round values gets a digit more, and its neighbours make way.
      {"third", 0.0, 1.0, {-Inf, Inf, 1.0 / 3}, {"0.0", "0.2", "*0.33", "0.6", "0.8", "1.0"}},
      {"variance of three dice", 0.0, 9.6, {0.0, 25.0 / 3, 35.0 / 12}, {"0", "2", "*2.9", "4", "6", "8.3"}},
      // A centre that is a rounding error below zero reads as zero.
      {"z", -3.0, 3.0, {-Inf, Inf, -1e-17}, {"-3", "-2", "-1", "*0", "1", "2", "3"}},
      // An end on the span's own end is not inside it: no label of its own;
      // both neighbours make way for the centre.
      {"beta range", 0.9999441, 1.0, {0.0, 1.0, 0.9999902}, {"0.99996", "*0.99999"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> texts;
    for (const TAxisLabel& label : AxisLabels(f.canvas, Span(c.lower, c.upper, 320), c.axis))
      texts.push_back((label.Bold ? "*" : "") + label.Text);
    EXPECT_EQ(texts, c.texts) << c.name;
  }
  // The end of the values is labelled on its column, even where it is no round value.
  const TAxisSpan span = Span(0.0, 9.6, 320);
  const std::vector<TAxisLabel> labels = AxisLabels(f.canvas, span, {0.0, 25.0 / 3});
  const TAxisLabel* end = Find(labels, "8.3");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->Column, AxisColumn(span, 25.0 / 3));
}

TEST(AxisLabelsTest, LabelsUseTheUsersDecimalSeparator) {
  struct TGermanLocale {
    TGermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~TGermanLocale() { QLocale::setDefault(QLocale::c()); }
  } german;
  TLabelCanvas f;
  std::vector<std::string> texts;
  for (const TAxisLabel& label : AxisLabels(f.canvas, Span(0.22613, 0.77387, 265), {0.0, 1.0, 0.4973}))
    texts.push_back(label.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"0,3", "0,4", "0,5", "0,6", "0,7"}));
}

}  // namespace
