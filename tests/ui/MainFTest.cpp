#include "ui/MainF.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifndef _WIN32
#include <unistd.h>
#endif
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "picture/Palette.h"
#include "ui/widgets/FileDialog.h"
#include "tests/HistogramCounts.h"
#include "platform/FloatMath.h"
#include "platform/TextConv.h"
#include "platform/Random.h"
#include "ui/AboutF.h"
#include "ui/WholeNumberF.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/TImage.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTrackBar.h"

namespace {

using Message = std::pair<std::string, std::string>;  // text, caption

const char* const PMsg = "p must be between 0 and 1.";
const char* const NMsg = "n must be an integer between 1 and 1000.";
const char* const ObsMsg = "# Observations must be an integer between 1 and 1000.";

// The mean as stepping computes it: partial sums rounded to double.
double MeanOf(const double* row, int m) {
  double sum = 0.0;
  for (int j = 0; j < m; ++j) sum = static_cast<double>(static_cast<long double>(sum) + row[j]);
  return sum / m;
}

int CountPixels(const QImage& image, const TRect& r, QRgb colour) {
  int n = 0;
  for (int y = r.Top; y <= r.Bottom; ++y)
    for (int x = r.Left; x <= r.Right; ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

// Before a run the picture holds only the grey first-run hint, centred in
// the part of the bitmap on screen.
bool OnlyTheHint(const QImage& image, QSize shown) {
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y) & 0xFFFFFF;
      if (c == 0xFFFFFF) continue;
      if (c != 0x808080) return false;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  return right > left + 100 && std::abs((left + right) - shown.width()) <= 4 &&
         std::abs((top + bottom) - shown.height()) <= 8;
}

// A shown main window at its start size, with every message box captured.
class MainFormTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageHandler([this](const std::string& text, const std::string& caption) {
      messages.emplace_back(text, caption);
    });
    form.show();
    QApplication::processEvents();
  }
  void TearDown() override { SetMessageHandler(previous_); }

  // Sets the distribution and field texts, then presses Reset.
  void ResetWith(int kind, const std::map<QLineEdit*, const char*>& fields = {}) {
    form.Distrib->setCurrentIndex(kind);
    for (const auto& [edit, text] : fields) edit->setText(text);
    form.Reset->click();
  }

  // A user's scroll to position k (a repeated position is still a notification).
  // A long step's drawing thread is waited for.
  void Scroll(int k) {
    if (form.IterTrackBar->sliderPosition() == k)
      form.IterTrackBar->triggerAction(QAbstractSlider::SliderMove);
    else
      form.IterTrackBar->setSliderPosition(k);
    form.FinishBackgroundWork();
  }

  // The run invariants: CumHist holds iterations 1..k, MeanHist their means,
  // IndHist iteration k, all taken from the stored rows; the label shows the
  // slider's position.
  void ExpectRunAt(int k) {
    SCOPED_TRACE("iteration " + std::to_string(k));
    const int m = form.Run.Observations();
    THistogram ind = EmptyLike(form.Run.IndHist), cum = EmptyLike(form.Run.CumHist), mean = EmptyLike(form.Run.MeanHist);
    ASSERT_GE(form.Run.Generated(), k);
    for (int it = 1; it <= k; ++it) {
      const std::vector<double> row = Row(it);
      for (int j = 0; j < m; ++j) cum.AddValue(row[j]);
      mean.AddValue(MeanOf(row.data(), m));
    }
    for (double x : Row(k)) ind.AddValue(x);
    EXPECT_EQ(form.Run.CurrentIter(), k);
    EXPECT_EQ(form.IterNumLabel->text().toInt(), form.IterTrackBar->value());
    EXPECT_EQ(Counts(form.Run.IndHist), Counts(ind));
    EXPECT_EQ(Counts(form.Run.CumHist), Counts(cum));
    EXPECT_EQ(Counts(form.Run.MeanHist), Counts(mean));
  }

  const QImage& Image() { return form.MainImage->Picture(); }

  // Row k of the run, drawn again from its start state.
  std::vector<double> Row(int k) {
    std::vector<double> values(form.Run.Observations());
    form.Run.RowValues(k, values.data());
    return values;
  }

  TMainForm form;
  std::vector<Message> messages;

 private:
  TMessageHandler previous_;
};

TEST_F(MainFormTest, StartsWithUniformSelectedAndNoRun) {
  EXPECT_EQ(form.windowTitle(), "Samplora Demo");
  EXPECT_EQ(form.Distrib->currentIndex(), 6);
  EXPECT_EQ(form.Distrib->currentText(), "Uniform (a,b)");
  EXPECT_EQ(form.Dist->DistType, dtUniform);
  EXPECT_FALSE(form.IterTrackBar->isEnabled());
  EXPECT_FALSE(form.IterNumLabel->isEnabled());
  EXPECT_FALSE(form.IterNumLabelLabel->isEnabled());
  EXPECT_EQ(form.IterTrackBar->maximum(), MaxIterations);
  EXPECT_EQ(form.IterTrackBar->value(), 1);
  EXPECT_FALSE(form.Run.Ready());

  const std::vector<std::pair<QLineEdit*, const char*>> starts = {
      {form.NumObs, "10"}, {form.NumBin, "10"}, {form.NumXMeanBin, "10"}, {form.aValue, "0"},
      {form.bValue, "1"},  {form.muValue, "0"}, {form.sigmaSqValue, "1"}, {form.nValue, "10"},
      {form.pValue, "0.5"}, {form.lambdaValue, "1"}};
  for (const auto& [edit, text] : starts) EXPECT_EQ(edit->text(), text);

  // The seed label is hidden and holds this run's seed (no draws yet).
  EXPECT_FALSE(form.MyRandSeed->isVisible());
  bool ok = false;
  const qulonglong seed = form.MyRandSeed->text().toULongLong(&ok);
  EXPECT_TRUE(ok);
  EXPECT_LT(seed, 24ull * 60 * 60 * 1000);
  EXPECT_EQ(seed, RandSeed);

  // Start size: the picture area is 663 x 426, the bitmap spans ImagePanel,
  // and the first resize left it blank.
  EXPECT_EQ(form.MainImage->size(), QSize(663, 426));
  EXPECT_EQ(form.MainImage->pos(), QPoint(155, 1));
  EXPECT_EQ(Image().size(), form.ImagePanel->size());
  EXPECT_EQ(Image().format(), QImage::Format_RGB32);
  EXPECT_TRUE(OnlyTheHint(Image(), form.MainImage->size()));
  EXPECT_EQ(form.MainImage->accessibleDescription().toStdString(), TMainForm::FirstRunHint);
  EXPECT_FALSE(form.FirstResize);

  EXPECT_EQ(form.minimumSize().width(), 775);
  EXPECT_GE(form.minimumSize().height(), 420);
  form.resize(500, 300);
  QApplication::processEvents();
  EXPECT_EQ(form.size(), form.minimumSize());
  // Every control of the settings panel is whole at the smallest size.
  EXPECT_LE(form.PlayButton->geometry().bottom(), form.Panel2->height() - 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, DistributionListEnablesExactlyTheKindsFields) {
  const std::map<std::string, QLineEdit*> fields = {
      {"a", form.aValue},  {"b", form.bValue}, {"mu", form.muValue}, {"s2", form.sigmaSqValue},
      {"n", form.nValue},  {"p", form.pValue}, {"l", form.lambdaValue}};
  const std::map<std::string, QLabel*> labels = {
      {"a", form.aLabel},  {"b", form.bLabel}, {"mu", form.muLabel}, {"s2", form.sigmaSqLabel},
      {"n", form.nLabel},  {"p", form.pLabel}, {"l", form.lambdaLabel}};
  const std::vector<std::pair<int, std::set<std::string>>> table = {
      {dtBernoulli, {"p"}},        {dtBinomial, {"n", "p"}},   {dtExponential, {"l"}},
      {dtGeometric, {"p"}},        {dtLognormal, {"mu", "s2"}}, {dtNormal, {"mu", "s2"}},
      {dtUniform, {"a", "b"}}};
  for (const auto& [kind, used] : table) {
    form.Distrib->setCurrentIndex(kind);
    SCOPED_TRACE(form.Distrib->currentText().toStdString());
    EXPECT_EQ(form.Dist->DistType, kind);
    for (const auto& [name, edit] : fields) {
      EXPECT_EQ(edit->isEnabled(), used.count(name) == 1) << name;
      EXPECT_EQ(labels.at(name)->isEnabled(), used.count(name) == 1) << name;
    }
  }
}

TEST_F(MainFormTest, ValidationReportsTheFirstFailureWordForWord) {
  struct Case {
    int kind;
    std::vector<std::pair<QLineEdit*, const char*>> fields;
    std::string text;  // empty: passes
    std::string caption;
  };
  const std::string general = TMainForm::ResetErrorText;
  const std::vector<Case> cases = {
      {dtBernoulli, {{form.pValue, "1.5"}}, PMsg, "Parameter Error"},
      {dtBernoulli, {{form.pValue, "-0.1"}}, PMsg, "Parameter Error"},
      {dtGeometric, {{form.pValue, "2"}}, PMsg, "Parameter Error"},
      {dtBinomial, {{form.pValue, "2"}, {form.nValue, "0"}}, PMsg, "Parameter Error"},
      {dtBinomial, {{form.nValue, "10.5"}}, NMsg, "Parameter Error"},
      {dtBinomial, {{form.nValue, "1001"}}, NMsg, "Parameter Error"},
      {dtBinomial, {{form.nValue, "0"}}, NMsg, "Parameter Error"},
      {dtExponential, {{form.lambdaValue, "0"}}, "lambda must be greater than 0.", "Parameter Error"},
      {dtNormal, {{form.sigmaSqValue, "0"}}, "sigma-squared must be greater than 0.", "Parameter Error"},
      {dtLognormal, {{form.sigmaSqValue, "-1"}}, "sigma-squared must be greater than 0.", "Parameter Error"},
      {dtUniform, {{form.aValue, "1"}, {form.bValue, "1"}}, "a must be less than b.", "Parameter Error"},
      // A failing count stops validation before the bin fields are read.
      {dtUniform, {{form.NumObs, "0"}, {form.NumBin, "x"}}, ObsMsg, "Parameter Error"},
      {dtUniform, {{form.NumObs, "1001"}}, ObsMsg, "Parameter Error"},
      {dtUniform, {{form.NumObs, "2.5"}}, ObsMsg, "Parameter Error"},
      {dtUniform, {{form.NumBin, "51"}}, "# Bins must be an integer between 1 and 50.", "Parameter Error"},
      {dtUniform, {{form.NumXMeanBin, "0"}}, "# x-Mean Bins must be an integer between 1 and 50.", "Parameter Error"},
      {dtUniform, {{form.NumBin, ""}}, general, "Error"},
      {dtUniform, {{form.aValue, "x"}}, general, "Error"},
      {dtNormal, {{form.nValue, "abc"}}, general, "Error"},  // n is normalised whatever the kind
      {dtBinomial, {{form.nValue, "1e30"}}, general, "Error"},  // beyond the 64-bit truncation
      {dtBernoulli, {{form.pValue, "0"}}, "", ""},
      {dtBinomial, {{form.pValue, "1"}, {form.nValue, "1000"}}, "", ""},
      {dtGeometric, {{form.pValue, "1"}}, "", ""},
      {dtGeometric, {{form.pValue, "0"}}, "", ""},
  };
  for (const Case& c : cases) {
    // Valid start texts, then the case's changes.
    const std::vector<std::pair<QLineEdit*, const char*>> defaults = {
        {form.NumObs, "10"}, {form.NumBin, "10"}, {form.NumXMeanBin, "10"}, {form.aValue, "0"},
        {form.bValue, "1"},  {form.sigmaSqValue, "1"}, {form.nValue, "10"}, {form.pValue, "0.5"},
        {form.lambdaValue, "1"}};
    for (const auto& [edit, text] : defaults) edit->setText(text);
    form.Distrib->setCurrentIndex(c.kind);
    std::string trace = form.Distrib->currentText().toStdString();
    for (const auto& [edit, text] : c.fields) {
      edit->setText(text);
      trace += std::string(" ") + text;
    }
    SCOPED_TRACE(trace);
    messages.clear();
    EXPECT_EQ(form.ValidateSettings(), c.text.empty());
    if (c.text.empty()) {
      EXPECT_TRUE(messages.empty());
    } else {
      EXPECT_EQ(messages, (std::vector<Message>{{c.text, c.caption}}));
    }
  }
  EXPECT_EQ(general,
            "An error occured while resetting the histograms.  Please check that the values of the "
            "parameters and the settings are appropriate.");
}

TEST_F(MainFormTest, ValidationRewritesWholeNumberFields) {
  const std::vector<std::pair<QLineEdit*, std::pair<const char*, const char*>>> table = {
      {form.NumObs, {"10.0", "10"}},  {form.NumObs, {"1e2", "100"}},    {form.NumObs, {"007", "7"}},
      {form.NumBin, {"5.0", "5"}},    {form.NumXMeanBin, {"1e1", "10"}}, {form.nValue, {"2.9", "2"}},
  };
  form.Distrib->setCurrentIndex(dtNormal);  // n is rewritten even when unused
  for (const auto& [edit, texts] : table) {
    edit->setText(texts.first);
    EXPECT_TRUE(form.ValidateSettings()) << texts.first;
    EXPECT_EQ(edit->text(), texts.second) << texts.first;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ResetStartsARunAtIterationOne) {
  RandSeed = 4242;
  form.Reset->click();
  ASSERT_TRUE(messages.empty());
  EXPECT_TRUE(form.IterTrackBar->isEnabled());
  EXPECT_TRUE(form.IterNumLabel->isEnabled());
  EXPECT_TRUE(form.IterNumLabelLabel->isEnabled());
  EXPECT_EQ(form.IterTrackBar->value(), 1);
  EXPECT_EQ(form.IterNumLabel->text(), "1");
  EXPECT_EQ(form.Run.Observations(), 10);
  ExpectRunAt(1);
  EXPECT_EQ(Counts(form.Run.IndHist), Counts(form.Run.CumHist));
  EXPECT_LT(form.Run.Generated(), 2);

  // Row 1 holds the first ten draws after the pinned seed.
  TProbDist expected;
  RandSeed = 4242;
  double row[10];
  expected.SampleRow(row, 10);
  EXPECT_TRUE(std::equal(row, row + 10, Row(1).begin()));

  // Ranges, colours, surface and the layout of a 663 x 426 picture.
  EXPECT_EQ(form.Run.IndHist.MinValue, 0.0);
  EXPECT_EQ(form.Run.IndHist.MaxValue, 1.0);
  EXPECT_EQ(form.Run.CumHist.NumBins, 10);
  EXPECT_NEAR(form.Run.MeanHist.MinValue, 0.5 - 3 * std::sqrt(1.0 / 120), 1e-15);
  EXPECT_NEAR(form.Run.MeanHist.MaxValue, 0.5 + 3 * std::sqrt(1.0 / 120), 1e-15);
  EXPECT_EQ(form.Run.IndHist.PlotRect, (TRect{66, 43, 265, 170}));
  EXPECT_EQ(form.Run.CumHist.PlotRect, (TRect{66, 256, 265, 383}));
  EXPECT_EQ(form.Run.MeanHist.PlotRect, (TRect{364, 106, 629, 320}));

  EXPECT_GT(CountPixels(Image(), form.Run.IndHist.PlotRect, 0xFFFF00), 0);
  EXPECT_GT(CountPixels(Image(), form.Run.CumHist.PlotRect, 0x008000), 0);
  EXPECT_GT(CountPixels(Image(), form.Run.MeanHist.PlotRect, 0x0000FF), 0);
}

TEST_F(MainFormTest, ResetTakesRangesFromTheDistribution) {
  ResetWith(dtNormal, {{form.muValue, "10"}, {form.sigmaSqValue, "4"}, {form.NumObs, "4"}});
  ASSERT_TRUE(messages.empty());
  EXPECT_DOUBLE_EQ(form.Run.IndHist.MinValue, 10 - 2 * 2.3263);
  EXPECT_DOUBLE_EQ(form.Run.CumHist.MaxValue, 10 + 2 * 2.3263);
  EXPECT_DOUBLE_EQ(form.Run.MeanHist.MinValue, 10 - 3.0);
  EXPECT_DOUBLE_EQ(form.Run.MeanHist.MaxValue, 10 + 3.0);

  // Zero variance: an empty x-mean histogram is drawn, no error.
  ResetWith(dtBernoulli, {{form.pValue, "0"}});
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(form.Run.Ready());
  EXPECT_EQ(form.Run.MeanHist.MinValue, 0.0);
  EXPECT_EQ(form.Run.MeanHist.MaxValue, 0.0);
}

TEST_F(MainFormTest, SteppingKeepsTheHistogramsInStepWithTheStoredRows) {
  RandSeed = 777;
  ResetWith(dtNormal, {{form.NumObs, "7"}, {form.NumBin, "12"}});
  ASSERT_TRUE(messages.empty());

  Scroll(5);
  ExpectRunAt(5);
  EXPECT_LT(form.Run.Generated(), 6);
  const auto at5 = std::make_tuple(Counts(form.Run.IndHist), Counts(form.Run.CumHist), Counts(form.Run.MeanHist));
  const uint32_t seedAt5 = RandSeed;

  Scroll(3);
  ExpectRunAt(3);
  Scroll(5);
  ExpectRunAt(5);
  EXPECT_EQ(RandSeed, seedAt5) << "stored rows must not be drawn again";
  EXPECT_EQ(std::make_tuple(Counts(form.Run.IndHist), Counts(form.Run.CumHist), Counts(form.Run.MeanHist)), at5);

  // Rows were drawn in order from one stream: rows 1..5 are the first 35 draws.
  TProbDist normal;
  normal.SetDistType(dtNormal);
  normal.Params[SlotSigmaSq] = 1.0;
  RandSeed = 777;
  std::vector<double> expected(35);
  normal.SampleRow(expected.data(), 35);
  for (int it = 1; it <= 5; ++it)
    EXPECT_TRUE(std::equal(expected.begin() + (it - 1) * 7, expected.begin() + it * 7, Row(it).begin()));
  RandSeed = seedAt5;

  // A repeated position changes only the label.
  Scroll(3);
  form.IterNumLabel->setText("x");
  Scroll(3);
  EXPECT_EQ(form.IterNumLabel->text(), "3");
  ExpectRunAt(3);

  // One jump to the end draws rows 6..500 and adds 497 iterations.
  Scroll(500);
  ExpectRunAt(500);
  Scroll(1);
  ExpectRunAt(1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, BatchedStepCountsExactlyWhatOneByOneSamplingGives) {
  const struct {
    TDistType kind;
    const char *n, *p, *obs;
  } cases[] = {{dtBinomial, "1000", "0.5", "300"},
               {dtBinomial, "3", "0.3", "1000"},
               {dtBernoulli, "10", "0.7", "999"},
               {dtBinomial, "2", "1e-9", "7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.n) + " " + c.p + " " + c.obs);
    RandSeed = 4242;
    ResetWith(c.kind, {{form.nValue, c.n}, {form.pValue, c.p}, {form.NumObs, c.obs}});
    Scroll(60);
    ASSERT_TRUE(messages.empty());

    // The same stream drawn one Sample at a time, counted one AddValue at a time.
    TProbDist dist;
    dist.SetDistType(c.kind);
    dist.Params[SlotN] = form.nValue->text().toDouble();
    dist.Params[SlotP] = form.pValue->text().toDouble();
    const int m = form.Run.Observations();
    THistogram ind = EmptyLike(form.Run.IndHist), cum = EmptyLike(form.Run.CumHist), mean = EmptyLike(form.Run.MeanHist);
    RandSeed = 4242;
    std::vector<double> row(m);
    for (int it = 1; it <= 60; ++it) {
      for (double& x : row) {
        x = dist.Sample();
        cum.AddValue(x);
      }
      mean.AddValue(MeanOf(row.data(), m));
    }
    for (double x : row) ind.AddValue(x);
    const uint32_t seedAfter = RandSeed;
    RandSeed = 0;  // nothing below may draw
    EXPECT_EQ(Counts(form.Run.IndHist), Counts(ind));
    EXPECT_EQ(Counts(form.Run.CumHist), Counts(cum));
    EXPECT_EQ(Counts(form.Run.MeanHist), Counts(mean));
    EXPECT_TRUE(std::equal(row.begin(), row.end(), Row(60).begin()));
    Scroll(1);
    Scroll(60);
    EXPECT_EQ(RandSeed, 0u);
    EXPECT_EQ(Counts(form.Run.CumHist), Counts(cum));
    RandSeed = seedAfter;
  }
}

TEST_F(MainFormTest, WithOneObservationTheMeansAreTheValues) {
  // Same range for both so the counts can be compared bin by bin.
  ResetWith(dtUniform, {{form.NumObs, "1"}});
  Scroll(40);
  ExpectRunAt(40);
  THistogram values = EmptyLike(form.Run.MeanHist);
  for (int it = 1; it <= 40; ++it) values.AddValue(Row(it)[0]);
  EXPECT_EQ(Counts(form.Run.MeanHist), Counts(values));
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, KeysOnTheSliderStepAndCodeDoesNot) {
  form.Reset->click();
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(form.IterTrackBar, &right);
  ExpectRunAt(2);
  form.IterTrackBar->setValue(9);
  EXPECT_EQ(form.Run.CurrentIter(), 2);
  EXPECT_EQ(form.IterNumLabel->text(), "2");
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ResizeRedrawsTheSameRun) {
  form.Reset->click();
  Scroll(10);
  const auto before = std::make_tuple(Counts(form.Run.IndHist), Counts(form.Run.CumHist), Counts(form.Run.MeanHist));
  form.resize(1000, 700);
  QApplication::processEvents();
  ASSERT_EQ(form.MainImage->size(), QSize(1000 - 156, form.ImagePanel->height() - 2));
  EXPECT_EQ(Image().size(), form.ImagePanel->size());
  const int hw = form.MainImage->width() / 2, hh = form.MainImage->height() / 2;
  EXPECT_EQ(form.Run.MeanHist.PlotRect,
            (TRect{int(FRound(1.1 * hw)), int(FRound(0.5 * hh)), int(FRound(1.9 * hw)), int(FRound(1.5 * hh))}));
  EXPECT_EQ(std::make_tuple(Counts(form.Run.IndHist), Counts(form.Run.CumHist), Counts(form.Run.MeanHist)), before);
  EXPECT_GT(CountPixels(Image(), form.Run.MeanHist.PlotRect, 0x0000FF), 0);
  Scroll(11);
  ExpectRunAt(11);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, AFailedResetLeavesNothingToStepOrDraw) {
  for (const char* p : {"1", "0"}) {
    SCOPED_TRACE(std::string("geometric p = ") + p);
    ResetWith(dtUniform);
    Scroll(4);
    messages.clear();

    ResetWith(dtGeometric, {{form.pValue, p}});
    EXPECT_EQ(messages, (std::vector<Message>{{TMainForm::ResetErrorText, "Error"}}));
    EXPECT_FALSE(form.Run.Ready());
    EXPECT_FALSE(form.IterTrackBar->isEnabled());
    EXPECT_FALSE(form.IterNumLabel->isEnabled());
    EXPECT_FALSE(form.IterNumLabelLabel->isEnabled());
    EXPECT_TRUE(OnlyTheHint(Image(), form.MainImage->size()));

    messages.clear();
    Scroll(7);
    Scroll(2);
    form.resize(900, 560);
    QApplication::processEvents();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(OnlyTheHint(Image(), form.MainImage->size()));
    EXPECT_EQ(Image().size(), form.ImagePanel->size());

    // The next good Reset starts over.
    ResetWith(dtUniform);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(form.IterTrackBar->isEnabled());
    ExpectRunAt(1);
  }
}

TEST_F(MainFormTest, ASliderErrorIsReportedAndControlsShowTheLastGoodIteration) {
  // No valid setting fails after iteration 1 any more, so the test breaks the
  // run's own distribution: every new row of two values about 1e308 overflows.
  ResetWith(dtNormal, {{form.NumObs, "2"}});
  Scroll(3);
  TProbDist& runDist = const_cast<TProbDist&>(form.Run.Dist());
  runDist.Params[SlotMu] = 1e308;
  Scroll(9);
  runDist.Params[SlotMu] = 0;  // rows 1..3 are drawn again below to check the counts
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].second, "Samplora Demo");
  EXPECT_EQ(messages[0].first, EArithError(EArithError::TKind::Overflow).what());
  const int shown = form.Run.CurrentIter();
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(form.IterTrackBar->value(), shown);
  EXPECT_EQ(form.IterNumLabel->text().toInt(), shown);
  ExpectRunAt(shown);

  // Going back still works.
  messages.clear();
  Scroll(1);
  ExpectRunAt(1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, TheRunKeepsItsKindAndParametersUntilTheNextReset) {
  RandSeed = 31;
  ResetWith(dtUniform);
  Scroll(10);
  // A binomial n that would take forever, then a kind change: neither touches the run.
  form.Distrib->setCurrentIndex(dtBinomial);
  form.nValue->setText("1e18");
  form.Distrib->setCurrentIndex(dtNormal);
  form.aValue->setText("100");
  Scroll(MaxIterations);
  EXPECT_EQ(form.Run.Dist().DistType, dtUniform);
  ExpectRunAt(MaxIterations);
  for (int it : {11, MaxIterations})
    for (double x : Row(it)) EXPECT_TRUE(x >= 0 && x < 1) << x;
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, AHugeBinomialNLeftInItsFieldNeverReachesTheRunsDraws) {
  // n is checked only for the binomial, so 1e18 passes a Reset of the normal
  // kind; choosing the binomial again without Reset must leave the next step
  // drawing one normal row, not 10^18 draws per value.
  RandSeed = 17;
  form.Distrib->setCurrentIndex(dtBinomial);
  form.nValue->setText("1e18");
  ResetWith(dtNormal);
  ASSERT_TRUE(form.Run.Ready());
  form.Distrib->setCurrentIndex(dtBinomial);
  // A run that followed the list fails here instead of hanging in the step.
  ASSERT_EQ(form.Run.Dist().DistType, dtNormal);

  TProbDist normal = form.Run.Dist();
  const uint32_t before = RandSeed;
  std::vector<double> row(form.Run.Observations());
  normal.SampleRow(row.data(), form.Run.Observations());
  const uint32_t afterOneRow = RandSeed;
  RandSeed = before;
  Scroll(2);
  EXPECT_EQ(RandSeed, afterOneRow);
  ExpectRunAt(2);
  EXPECT_EQ(Row(2), row);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ResetClearsThePictureOfThePreviousRun) {
  // A binomial's longer axis labels must leave no digits behind.
  RandSeed = 99;
  ResetWith(dtBinomial, {{form.nValue, "1000"}});
  RandSeed = 1234;
  ResetWith(dtExponential);
  TMainForm fresh;
  fresh.show();
  QApplication::processEvents();
  RandSeed = 1234;
  fresh.Distrib->setCurrentIndex(dtExponential);
  fresh.Reset->click();
  EXPECT_TRUE(Image() == fresh.MainImage->Picture());
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, AResetThatCannotShowIterationOneClearsAndDisables) {
  ResetWith(dtUniform);
  Scroll(20);
  messages.clear();
  // Every value is about 1e308: the first row's sum overflows.
  ResetWith(dtNormal, {{form.muValue, "1e308"}});
  EXPECT_EQ(messages, (std::vector<Message>{{TMainForm::ResetErrorText, "Error"}}));
  EXPECT_FALSE(form.Run.Ready());
  EXPECT_FALSE(form.IterTrackBar->isEnabled());
  EXPECT_FALSE(form.IterNumLabel->isEnabled());
  EXPECT_TRUE(OnlyTheHint(Image(), form.MainImage->size()));
}

TEST_F(MainFormTest, AnObservationsEditAfterResetWaitsForTheNextReset) {
  for (const char* edit : {"3", "1001", "abc"}) {
    SCOPED_TRACE(edit);
    ResetWith(dtUniform, {{form.NumObs, "10"}});
    form.NumObs->setText(edit);
    Scroll(6);
    Scroll(2);
    Scroll(8);
    EXPECT_EQ(form.Run.Observations(), 10);
    ExpectRunAt(8);
    int total = 0;
    for (int c : Counts(form.Run.CumHist)) total += c;
    EXPECT_EQ(total, 80);
    EXPECT_TRUE(messages.empty());
    form.NumObs->setText("10");
  }
}

TEST_F(MainFormTest, AboutDoesNotBlockAndExitCloses) {
  TAboutForm about(&form);
  AboutForm = &about;
  form.About1->trigger();  // returns at once: no modal loop
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(form.isEnabled());
  form.Reset->click();  // the main window still works
  EXPECT_TRUE(form.Run.Ready());
  about.Button1->click();
  EXPECT_FALSE(about.isVisible());
  AboutForm = nullptr;

  form.Exit1->trigger();
  EXPECT_FALSE(form.isVisible());
  // Whatever still reaches a closed window moves the run but leaves the
  // picture and the histograms' places alone.
  const QImage before = Image().copy();
  const TRect plot = form.Run.IndHist.PlotRect;
  Scroll(5);
  EXPECT_EQ(form.Run.CurrentIter(), 5);
  EXPECT_TRUE(Image() == before);
  form.MainImage->resize(300, 200);
  form.LayoutHistograms();
  EXPECT_EQ(form.Run.IndHist.PlotRect, plot);
  EXPECT_TRUE(messages.empty());
}

}  // namespace

namespace {

// Answers every save dialog with `path` and records that it was asked.
class TSaveAnswer {
 public:
  explicit TSaveAnswer(std::string path)
      : previous_(SetSaveFileNameHandler([this, path](const std::string& caption, const std::string&, const std::string&) {
          asked.push_back(caption);
          return path;
        })) {}
  ~TSaveAnswer() { SetSaveFileNameHandler(previous_); }
  std::vector<std::string> asked;

 private:
  TSaveFileNameHandler previous_;
};

std::vector<QStringList> TabLines(const QString& text) {
  std::vector<QStringList> lines;
  for (const QString& line : text.split('\n')) lines.push_back(line.split('\t'));
  return lines;
}

TEST_F(MainFormTest, MenusComeInOrderAndEveryShortcutWorksInsideAField) {
  QStringList titles;
  for (QAction* menu : form.MainMenu1->actions()) titles << menu->text();
  EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&View", "&Simulation", "&Help"}));
  EXPECT_EQ(form.File1->actions().last(), form.Exit1);

  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.Reset->click();
  form.NumObs->setFocus();
  const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(form.NumObs, Qt::Key(key), modifiers);
  };
  press(Qt::Key_T, Qt::ControlModifier);
  EXPECT_FALSE(form.Statistics1->isChecked());
  EXPECT_EQ(CountPixels(Image(), form.Run.MeanHist.PlotRect, ColorCrimson), 0);
  press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(form.NormalCurve1->isChecked());
  EXPECT_GT(CountPixels(Image(), form.Run.MeanHist.PlotRect, ColorCrimson), 0);
  press(Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(form.PopulationCurve1->isChecked());

  QGuiApplication::clipboard()->clear();
  press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("distribution\tUniform (a,b)\n"));
  press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), form.MainImage->size());

  {
    TSaveAnswer cancel("");
    press(Qt::Key_S, Qt::ControlModifier);
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cancel.asked, (std::vector<std::string>{"Save Picture", "Save Data"}));
  }

  press(Qt::Key_F6, Qt::NoModifier);
  EXPECT_TRUE(form.SeedForm->isVisible());
  form.SeedForm->reject();
  form.NumObs->setFocus();
  press(Qt::Key_F5, Qt::NoModifier);
  EXPECT_TRUE(form.PlayTimer->isActive());
  press(Qt::Key_F5, Qt::NoModifier);
  EXPECT_FALSE(form.PlayTimer->isActive());
  EXPECT_EQ(form.NumObs->text(), "10") << "no shortcut may type into the field";
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, PlayStepsToTheEndPauseHoldsAndResetStops) {
  EXPECT_FALSE(form.PlayButton->isEnabled());
  form.PlayPauseClick();
  EXPECT_FALSE(form.PlayTimer->isActive()) << "nothing to play before Reset";

  form.Reset->click();
  form.SpeedActions.last()->trigger();  // Fastest
  form.PlayButton->click();
  EXPECT_EQ(form.PlayButton->text(), "&Pause");
  EXPECT_EQ(form.PlayPause1->text(), "&Pause");
  for (int i = 0; i < 5000 && form.PlayTimer->isActive(); ++i) QApplication::processEvents();
  EXPECT_FALSE(form.PlayTimer->isActive());
  EXPECT_EQ(form.PlayButton->text(), "&Play");
  ExpectRunAt(MaxIterations);

  // At the end Play starts over from 1; Pause holds the iteration.
  form.PlayButton->click();
  EXPECT_EQ(form.Run.CurrentIter(), 1);
  QApplication::processEvents();
  QApplication::processEvents();
  form.PlayButton->click();
  const int held = form.Run.CurrentIter();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ExpectRunAt(held);

  form.PlayButton->click();
  form.Reset->click();
  EXPECT_FALSE(form.PlayTimer->isActive());
  ExpectRunAt(1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, SetSeedTakesOnlyWholeNumbersInRange) {
  RandSeed = 777;
  form.SetSeed1->trigger();
  EXPECT_EQ(form.SeedForm->Value->text(), "777");
  for (const char* text : {"", "abc", "-1", "4294967296", "1.5", "1e3", "99999999999"}) {
    SCOPED_TRACE(text);
    messages.clear();
    form.SeedForm->Value->setText(text);
    form.SeedForm->OkButton->click();
    EXPECT_EQ(messages, (std::vector<Message>{{form.SeedForm->ErrorText, "Parameter Error"}}));
    EXPECT_TRUE(form.SeedForm->isVisible());
  }
  messages.clear();
  form.SeedForm->Value->setText(" 4294967295 ");
  form.SeedForm->OkButton->click();
  EXPECT_FALSE(form.SeedForm->isVisible());
  form.SetSeed1->trigger();
  EXPECT_EQ(form.SeedForm->Value->text(), "4294967295");
  form.SeedForm->reject();

  form.Reset->click();
  EXPECT_EQ(form.Run.Seed(), 4294967295u);
  // Without a new seed, Reset goes on with the stream.
  const uint32_t streamAt = RandSeed;
  form.Reset->click();
  EXPECT_EQ(form.Run.Seed(), streamAt);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, CopyDataAfterSetSeedMatchesTheSameSeedSampledOneByOne) {
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German)}) {
    SCOPED_TRACE(locale.name().toStdString());
    QLocale::setDefault(locale);
    TMainForm localForm;  // its start texts follow the locale
    localForm.show();
    QApplication::processEvents();
    TMainForm& form = localForm;
    form.SetSeed1->trigger();
    form.SeedForm->Value->setText("12345");
    form.SeedForm->OkButton->click();
    form.Distrib->setCurrentIndex(dtNormal);
    form.muValue->setText("5");
    form.sigmaSqValue->setText("2");
    form.NumObs->setText("3");
    form.Reset->click();
    form.IterTrackBar->setSliderPosition(4);
    form.CopyData1->trigger();
    const std::vector<QStringList> lines = TabLines(QGuiApplication::clipboard()->text());
    const char sep = locale == QLocale::c() ? '.' : ',';
    const std::vector<QStringList> head = {{"distribution", "Normal (mu, sigma^2)"},
                                           {"mu", "5"},
                                           {"sigma^2", "2"},
                                           {"seed", "12345"},
                                           {"observations", "3"},
                                           {""},
                                           {"iteration", "mean", "x1", "x2", "x3"}};
    ASSERT_EQ(lines.size(), head.size() + 4 + 1);  // and the final newline
    EXPECT_EQ(std::vector<QStringList>(lines.begin(), lines.begin() + head.size()), head);

    TProbDist normal;
    normal.SetDistType(dtNormal);
    normal.Params[SlotMu] = 5;
    normal.Params[SlotSigmaSq] = 2;
    RandSeed = 12345;
    for (int it = 1; it <= 4; ++it) {
      const QStringList& line = lines[head.size() + it - 1];
      ASSERT_EQ(line.size(), 5);
      EXPECT_EQ(line[0].toInt(), it);
      double sum = 0;
      for (int j = 0; j < 3; ++j) {
        const double x = normal.Sample();
        sum = static_cast<double>(static_cast<long double>(sum) + x);
        EXPECT_EQ(StrToFloat(line[2 + j].toStdString(), sep), x);
        EXPECT_EQ(line[2 + j].toStdString(), FloatToStrShortest(x, sep));
      }
      EXPECT_EQ(StrToFloat(line[1].toStdString(), sep), sum / 3);
    }
    EXPECT_TRUE(lines.back() == QStringList{""});
  }
  QLocale::setDefault(QLocale::c());
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, SavesWriteWhereChosenAndAFailedSaveSaysWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  form.Reset->click();
  Scroll(3);
  {
    TSaveAnswer answer(dir.filePath("run.tsv").toStdString());
    form.SaveData1->trigger();
    form.CopyData1->trigger();
    QFile saved(dir.filePath("run.tsv"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), QGuiApplication::clipboard()->text());
  }
  {
    TSaveAnswer answer(dir.filePath("run.png").toStdString());
    form.SavePicture1->trigger();
    EXPECT_EQ(QImage(dir.filePath("run.png")).convertToFormat(QImage::Format_RGB32),
              form.MainImage->Picture().copy(0, 0, form.MainImage->width(), form.MainImage->height()));
  }
  EXPECT_TRUE(messages.empty());

  // A folder's name, a path through a file, and (unless root, who may write
  // anywhere, or on Windows, where a folder's read-only mark does not stop
  // writes into it) a read-only folder: each says why and leaves nothing behind.
  QFile(dir.filePath("plain")).open(QIODevice::WriteOnly);
  std::vector<QString> bad = {dir.path(), dir.filePath("plain/run.tsv")};
  QDir(dir.path()).mkdir("locked");
  QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
#ifndef _WIN32
  if (geteuid() != 0) bad.push_back(dir.filePath("locked/run.tsv"));
#endif
  for (const QString& path : bad) {
    SCOPED_TRACE(path.toStdString());
    messages.clear();
    TSaveAnswer answer(path.toStdString());
    form.SaveData1->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].first.find("Could not save"), std::string::npos);
    EXPECT_GT(messages[0].first.size(), path.size() + 20) << "the reason is missing";
  }
  EXPECT_TRUE(QDir(dir.filePath("locked")).isEmpty());
  messages.clear();
}

}  // namespace

namespace {

TEST_F(MainFormTest, SamplesTakeEffectAtTheNextResetAndRefuseAnythingElse) {
  form.Samples1->trigger();
  EXPECT_EQ(form.SamplesForm->Value->text(), "500");
  for (const char* text : {"0", "100001", "-5", "12.5", "abc", ""}) {
    SCOPED_TRACE(text);
    messages.clear();
    form.SamplesForm->Value->setText(text);
    form.SamplesForm->OkButton->click();
    EXPECT_EQ(messages, (std::vector<Message>{{"Samples must be a whole number between 1 and 100000.",
                                               "Parameter Error"}}));
  }
  messages.clear();
  form.SamplesForm->Value->setText("1200");
  form.SamplesForm->OkButton->click();
  EXPECT_EQ(form.IterTrackBar->maximum(), MaxIterations) << "only the next Reset uses it";
  form.Reset->click();
  EXPECT_EQ(form.IterTrackBar->maximum(), 1200);
  Scroll(1200);
  ExpectRunAt(1200);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ALongStepDrawsOffTheWindowThreadRetargetsAndEqualsOneGo) {
  // Each row is 1000 values of 1000 trials: 30 rows are 3 * 10^7 draws.
  const std::map<QLineEdit*, const char*> heavy = {{form.nValue, "1000"}, {form.NumObs, "1000"}};
  RandSeed = 2024;
  ResetWith(dtBinomial, heavy);
  form.IterTrackBar->setSliderPosition(30);
  EXPECT_TRUE(form.ProgressBar->isVisible());
  EXPECT_EQ(form.Run.CurrentIter(), 1) << "the window thread did not wait";
  form.IterTrackBar->setSliderPosition(12);  // retarget while drawing
  form.FinishBackgroundWork();
  EXPECT_FALSE(form.ProgressBar->isVisible());
  ExpectRunAt(12);
  const int drawn = form.Run.Generated();
  EXPECT_GE(drawn, 12);
  EXPECT_EQ(RandSeed, RandSkip(2024, uint64_t(drawn) * 1000 * 1000)) << "a row was drawn twice or skipped";

  // Reset stops a long step at once and starts over.
  form.IterTrackBar->setSliderPosition(MaxIterations);
  EXPECT_TRUE(form.ProgressBar->isVisible());
  form.Reset->click();
  EXPECT_FALSE(form.ProgressBar->isVisible());
  ExpectRunAt(1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ACancelledLargeSaveLeavesNoFile) {
  form.Samples1->trigger();
  form.SamplesForm->Value->setText("10001");
  form.SamplesForm->OkButton->click();
  ResetWith(dtUniform, {{form.NumObs, "1000"}});
  Scroll(10001);
  ExpectRunAt(10001);
  QTemporaryDir dir;
  TSaveAnswer answer(dir.filePath("big.tsv").toStdString());
  form.SaveData1->trigger();
  EXPECT_TRUE(form.ProgressBar->isVisible());
  form.CancelButton->click();
  EXPECT_FALSE(form.ProgressBar->isVisible());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
