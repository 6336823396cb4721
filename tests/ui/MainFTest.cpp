/*
 * Drives a real main window through its fields, buttons, keys and menu actions, and checks what it
 * shows, copies and saves against results worked out a second time in the test. The fixture shows
 * a window, gathers message boxes in a list and offers helpers that set the fields, press Reset
 * and scroll to an iteration. The recurring check rebuilds the three histograms from rows drawn
 * again out of the run's start state. Pinned seeds make the draws repeatable, so a separate stream
 * started from the same number must yield the same values. The message handler and the default
 * locale belong to the whole process, so they are put back after use.
 */
#include "ui/MainF.h"
#include "ui/PictureView.h"
#include "ui/ProgressOverlay.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"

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
#include "picture/TRunSummary.h"
#include "ui/widgets/FileDialog.h"
#include "tests/HistogramCounts.h"
#include "tests/ui/MainFormParts.h"
#include "tests/ui/SaveAnswer.h"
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
  // Each addition is made in long double and rounded back to double at once. A sum kept in long
  // double to the end could differ in its last bit and put a mean lying on a bin edge into the
  // neighbouring bin. m must be at least 1.
  double sum = 0.0;
  for (int j = 0; j < m; ++j) sum = static_cast<double>(static_cast<long double>(sum) + row[j]);
  return sum / m;
}

// The right and bottom edges count as inside, so {66, 43, 265, 170} covers 200 by 128 pixels. The
// rectangle must lie within the image. The top byte is masked off because pixel() returns an alpha
// value there, while the colours passed in mostly have none.
int CountPixels(const QImage& image, const TRect& r, QRgb colour) {
  int n = 0;
  for (int y = r.Top; y <= r.Bottom; ++y)
    for (int x = r.Left; x <= r.Right; ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

// Before a run the picture holds only the grey first-run hint, centred in
// the part of the bitmap on screen.
bool OnlyTheHint(const QImage& image, QSize shown) {
  // The box starts inside out, so the first pixel that isn't white sets all four sides. An image
  // that is white throughout leaves right at -1 and fails the width test at the end.
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if ((c & 0xFFFFFF) == 0xFFFFFF) continue;
      // Antialiased grey text: greys from the hint's own (0x808080) to white.
      if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c) || qRed(c) < 0x80) return false;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  // left + right is twice the centre, so it is compared with the full width and no half pixel is
  // lost. A difference of 4 allows 2 pixels off centre sideways, and 8 allows 4 up or down. The
  // minimum width keeps a stray grey mark from passing as the hint.
  return right > left + 100 && std::abs((left + right) - shown.width()) <= 4 &&
         std::abs((top + bottom) - shown.height()) <= 8;
}

// A shown main window at its start size, with every message box captured.
class MainFormTest : public testing::Test {
 protected:
  // The form is a member and so already exists here; messages are gathered from this point on, the
  // showing of the window included. The old handler is kept because the new one holds a pointer to
  // this fixture.
  void SetUp() override {
    previous_ = SetMessageHandler([this](const std::string& text, const std::string& caption) {
      messages.emplace_back(text, caption);
    });
    form.show();
    // Delivers the pending show and resize events, so that each test starts with a picture that
    // has its size.
    QApplication::processEvents();
  }
  // Must happen before the fixture is destroyed, or a later message box would write into a list
  // that is gone.
  void TearDown() override { SetMessageHandler(previous_); }

  // Sets the distribution and field texts, then presses Reset.
  void ResetWith(int kind, const std::map<QLineEdit*, const char*>& fields = {}) {
    // The kind's value serves as the row in the list. DistributionListEnablesExactlyTheKindsFields
    // checks that the two agree for the seven kinds in its table.
    parts.Settings->KindList->setCurrentIndex(kind);
    // Fields left out keep the text an earlier call gave them. The map runs in order of pointers,
    // so the texts must not depend on one another.
    for (const auto& [edit, text] : fields) edit->setText(text);
    parts.Bar->ResetButton->click();
  }

  // A user's scroll to position k (a repeated position is still a notification).
  // A long step's drawing thread is waited for.
  void Scroll(int k) {
    // Qt ignores setSliderPosition when the position is unchanged, so the move is announced
    // through triggerAction instead. Without this branch a repeated Scroll would tell the window
    // nothing.
    if (parts.Bar->IterationSlider->sliderPosition() == k)
      parts.Bar->IterationSlider->triggerAction(QAbstractSlider::SliderMove);
    else
      parts.Bar->IterationSlider->setSliderPosition(k);
    // After this the caller can read the run at once. A test that wants to see a step still under
    // way moves the slider itself.
    form.FinishBackgroundWork();
  }

  // The run invariants: CumHist holds iterations 1..k, StatHist their means,
  // IndHist iteration k, all taken from the stored rows; the label shows the
  // slider's position.
  void ExpectRunAt(int k) {
    SCOPED_TRACE("iteration " + std::to_string(k));
    // Taken from the run and not from the field, whose text a test may have changed since the
    // Reset.
    const int m = form.Session().Run().Observations();
    // The expected histograms are modelled on the run's own, so this helper judges the counts; the
    // ranges have their own checks in the Reset tests.
    THistogram ind = EmptyLike(form.Session().Run().IndHist), cum = EmptyLike(form.Session().Run().CumHist), mean = EmptyLike(form.Session().Run().StatHist);
    // Rows up to k must have been drawn before they can be asked for. A failure here leaves this
    // helper but not the test that called it.
    ASSERT_GE(form.Session().Run().Generated(), k);
    for (int it = 1; it <= k; ++it) {
      const std::vector<double> row = Row(it);
      for (int j = 0; j < m; ++j) cum.AddValue(row[j]);
      mean.AddValue(MeanOf(row.data(), m));
    }
    // The individual histogram holds the last row alone, so going back from 5 to 3 has to empty it
    // and fill it from row 3.
    for (double x : Row(k)) ind.AddValue(x);
    EXPECT_EQ(form.Session().Run().CurrentIter(), k);
    EXPECT_EQ(parts.Bar->IterationNumber->text().toInt(), parts.Bar->IterationSlider->value());
    EXPECT_EQ(Counts(form.Session().Run().IndHist), Counts(ind));
    EXPECT_EQ(Counts(form.Session().Run().CumHist), Counts(cum));
    EXPECT_EQ(Counts(form.Session().Run().StatHist), Counts(mean));
  }

  // This is the view's own bitmap, which a later step redraws. A test that compares before and
  // after has to copy it first.
  const QImage& Image() { return parts.View->Picture(); }

  // Row k of the run, drawn again from its start state.
  std::vector<double> Row(int k) {
    // RowValues is given no length, so the buffer must hold a whole row. Rows are numbered from 1.
    std::vector<double> values(form.Session().Run().Observations());
    form.Session().Run().RowValues(k, values.data());
    return values;
  }

  // Has to be declared before parts, which is built from it: members are initialised in the order
  // of their declaration.
  TMainForm form;
  const TMainFormParts parts{form};
  std::vector<Message> messages;

 private:
  TMessageHandler previous_;
};

TEST_F(MainFormTest, StartsWithUniformSelectedAndNoRun) {
  EXPECT_EQ(form.windowTitle(), "Samplora Demo");
  EXPECT_EQ(parts.Settings->KindList->currentIndex(), 6);
  EXPECT_EQ(parts.Settings->KindList->currentText(), "Uniform (a,b)");
  EXPECT_EQ(parts.Settings->Kind(), dtUniform);
  EXPECT_FALSE(parts.Bar->IterationSlider->isEnabled());
  EXPECT_FALSE(parts.Bar->IterationNumber->isEnabled());
  EXPECT_FALSE(parts.Bar->IterationCaption->isEnabled());
  EXPECT_EQ(parts.Bar->IterationSlider->maximum(), MaxIterations);
  EXPECT_EQ(parts.Bar->IterationSlider->value(), 1);
  EXPECT_FALSE(form.Session().Run().Ready());

  const std::vector<std::pair<QLineEdit*, const char*>> starts = {
      {parts.Bar->ObservationsField, "10"}, {parts.Bar->BinsField, "10"}, {parts.Bar->MeanBinsField, "10"}, {parts.Settings->ParamField(SlotA), "0"},
      {parts.Settings->ParamField(SlotB), "1"},  {parts.Settings->ParamField(SlotMu), "0"}, {parts.Settings->ParamField(SlotSigmaSq), "1"}, {parts.Settings->ParamField(SlotN), "10"},
      {parts.Settings->ParamField(SlotP), "0.5"}, {parts.Settings->ParamField(SlotLambda), "1"}};
  for (const auto& [edit, text] : starts) EXPECT_EQ(edit->text(), text);

  // The stream starts from the milliseconds of the day.
  EXPECT_LT(form.Session().StreamState(), 24ull * 60 * 60 * 1000);

  // Start size: the picture area is 663 x 426, its bitmap the same, showing the hint.
  EXPECT_EQ(parts.View->size(), QSize(663, 426));
  EXPECT_EQ(parts.View->pos(), QPoint(155, 1));
  EXPECT_EQ(Image().size(), parts.View->size());
  EXPECT_EQ(Image().format(), QImage::Format_RGB32);
  EXPECT_TRUE(OnlyTheHint(Image(), parts.View->size()));
  EXPECT_EQ(parts.View->accessibleDescription().toStdString(), TPictureView::FirstRunHint);

  EXPECT_EQ(form.minimumSize().width(), 775);
  EXPECT_GE(form.minimumSize().height(), 420);
  // Smaller than the minimum both ways, so the window must stop at its minimum instead of taking
  // 500 by 300.
  form.resize(500, 300);
  QApplication::processEvents();
  EXPECT_EQ(form.size(), form.minimumSize());
  // Every control of the settings panel is whole at the smallest size.
  EXPECT_LE(parts.Settings->PlayButton->geometry().bottom(), parts.Settings->height() - 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, DistributionListEnablesExactlyTheKindsFields) {
  const std::map<std::string, QLineEdit*> fields = {
      {"a", parts.Settings->ParamField(SlotA)},  {"b", parts.Settings->ParamField(SlotB)}, {"mu", parts.Settings->ParamField(SlotMu)}, {"s2", parts.Settings->ParamField(SlotSigmaSq)},
      {"n", parts.Settings->ParamField(SlotN)},  {"p", parts.Settings->ParamField(SlotP)}, {"l", parts.Settings->ParamField(SlotLambda)}};
  const std::map<std::string, QLabel*> labels = {
      {"a", parts.Settings->ParamLabel(SlotA)},  {"b", parts.Settings->ParamLabel(SlotB)}, {"mu", parts.Settings->ParamLabel(SlotMu)}, {"s2", parts.Settings->ParamLabel(SlotSigmaSq)},
      {"n", parts.Settings->ParamLabel(SlotN)},  {"p", parts.Settings->ParamLabel(SlotP)}, {"l", parts.Settings->ParamLabel(SlotLambda)}};
  const std::vector<std::pair<int, std::set<std::string>>> table = {
      {dtBernoulli, {"p"}},        {dtBinomial, {"n", "p"}},   {dtExponential, {"l"}},
      {dtGeometric, {"p"}},        {dtLognormal, {"mu", "s2"}}, {dtNormal, {"mu", "s2"}},
      {dtUniform, {"a", "b"}}};
  // The kinds follow one another in the same window, so a field that one kind left switched on
  // also shows up under the next.
  for (const auto& [kind, used] : table) {
    parts.Settings->KindList->setCurrentIndex(kind);
    SCOPED_TRACE(parts.Settings->KindList->currentText().toStdString());
    EXPECT_EQ(parts.Settings->Kind(), kind);
    for (const auto& [name, edit] : fields) {
      // Compares the state with membership in the set, so a field wrongly on fails just like one
      // wrongly off: for the geometric kind p must be on and the other six off.
      EXPECT_EQ(edit->isEnabled(), used.count(name) == 1) << name;
      EXPECT_EQ(labels.at(name)->isEnabled(), used.count(name) == 1) << name;
    }
  }
}

TEST_F(MainFormTest, AFailedCheckSaysWhyAndKeepsTheRunShown) {
  // Seed 5 and iteration 4 mark this run. A Reset that went through by mistake would show
  // iteration 1 and take its seed from the stream.
  form.ChooseSeed(5);
  parts.Bar->ResetButton->click();
  Scroll(4);
  // In the last case ten values near 1e308 would add up to about 1e309, past the largest double of
  // about 1.8e308. The setting is refused although the number itself can be stored.
  const struct {
    int kind;
    QLineEdit* field;
    const char* text;
    Message message;
  } cases[] = {
      {dtBinomial, parts.Settings->ParamField(SlotN), "10.5", {NMsg, "Parameter Error"}},
      {dtUniform, parts.Bar->ObservationsField, "1001", {ObsMsg, "Parameter Error"}},
      {dtUniform, parts.Bar->BinsField, "", {"# Bins must be an integer between 1 and 50.", "Parameter Error"}},
      {dtCauchy, parts.Settings->ParamField(SlotX0), "abc", {"x0 must be a number.", "Parameter Error"}},
      // Values that once passed the check and failed the Reset itself.
      {dtGeometric, parts.Settings->ParamField(SlotP), "1", {"p must be greater than 0 and less than 1.", "Parameter Error"}},
      {dtGeometric, parts.Settings->ParamField(SlotP), "0", {"p must be greater than 0 and less than 1.", "Parameter Error"}},
      {dtNormal, parts.Settings->ParamField(SlotMu), "1e308", {"\u03BC is too far from 0: the sum of a sample would overflow.", "Parameter Error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    messages.clear();
    // The good text is put back at the end of the case. Otherwise the 1001 observations of one
    // case would still stand in the next, and the message could name the wrong field.
    const QString before = c.field->text();
    ResetWith(c.kind, {{c.field, c.text}});
    EXPECT_EQ(messages, (std::vector<Message>{c.message}));
    EXPECT_EQ(form.Session().Run().CurrentIter(), 4) << "the run on screen stays";
    EXPECT_EQ(form.Session().Run().Seed(), 5u);
    c.field->setText(before);
  }
  messages.clear();
}

TEST_F(MainFormTest, ResetRewritesWholeNumberFields) {
  const std::vector<std::pair<QLineEdit*, std::pair<const char*, const char*>>> table = {
      {parts.Bar->ObservationsField, {"10.0", "10"}},  {parts.Bar->ObservationsField, {"1e2", "100"}},
      {parts.Bar->ObservationsField, {"007", "7"}},    {parts.Bar->BinsField, {"5.0", "5"}},
      {parts.Bar->MeanBinsField, {"1e1", "10"}},       {parts.Settings->ParamField(SlotN), {"1e1", "10"}},
  };
  // The binomial is chosen because the table includes n, which a Reset reads for this kind and
  // leaves alone for the normal.
  parts.Settings->KindList->setCurrentIndex(dtBinomial);
  for (const auto& [edit, texts] : table) {
    edit->setText(texts.first);
    parts.Bar->ResetButton->click();
    EXPECT_EQ(edit->text(), texts.second) << texts.first;
  }
  // A greyed-out n is neither read nor rewritten.
  parts.Settings->KindList->setCurrentIndex(dtNormal);
  for (const char* text : {"2.9", "abc"}) {
    parts.Settings->ParamField(SlotN)->setText(text);
    parts.Bar->ResetButton->click();
    EXPECT_EQ(parts.Settings->ParamField(SlotN)->text(), text);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ResetStartsARunAtIterationOne) {
  form.ChooseSeed(4242);
  parts.Bar->ResetButton->click();
  ASSERT_TRUE(messages.empty());
  EXPECT_TRUE(parts.Bar->IterationSlider->isEnabled());
  EXPECT_TRUE(parts.Bar->IterationNumber->isEnabled());
  EXPECT_TRUE(parts.Bar->IterationCaption->isEnabled());
  EXPECT_EQ(parts.Bar->IterationSlider->value(), 1);
  EXPECT_EQ(parts.Bar->IterationNumber->text(), "1");
  EXPECT_EQ(form.Session().Run().Observations(), 10);
  ExpectRunAt(1);
  // At iteration 1 the values so far are just those of the first row, so both histograms must
  // agree.
  EXPECT_EQ(Counts(form.Session().Run().IndHist), Counts(form.Session().Run().CumHist));
  // Rows are drawn when they are asked for: a Reset that had drawn row 2 ahead would already have
  // moved the stream on.
  EXPECT_LT(form.Session().Run().Generated(), 2);

  // Row 1 holds the first ten draws after the pinned seed.
  TProbDist expected;
  // A separate stream with the same seed. The distribution above is left at its defaults, which
  // must match the window's start choice, uniform from 0 to 1.
  uint32_t stream = 4242;
  double row[10];
  expected.SampleRowFrom(stream, row, 10);
  EXPECT_TRUE(std::equal(row, row + 10, Row(1).begin()));

  // Ranges, colours, surface and the layout of a 663 x 426 picture.
  EXPECT_EQ(form.Session().Run().IndHist.MinValue, 0.0);
  EXPECT_EQ(form.Session().Run().IndHist.MaxValue, 1.0);
  EXPECT_EQ(form.Session().Run().CumHist.NumBins, 10);
  // A uniform value from 0 to 1 has variance 1/12, so the mean of ten has 1/120 and a standard
  // deviation of about 0.0913. Three of these on each side of 0.5 give a range from about 0.226 to
  // 0.774.
  EXPECT_NEAR(form.Session().Run().StatHist.MinValue, 0.5 - 3 * std::sqrt(1.0 / 120), 1e-15);
  EXPECT_NEAR(form.Session().Run().StatHist.MaxValue, 0.5 + 3 * std::sqrt(1.0 / 120), 1e-15);
  EXPECT_EQ(parts.View->Geometry().IndHist.Plot, (TRect{66, 43, 265, 170}));
  EXPECT_EQ(parts.View->Geometry().CumHist.Plot, (TRect{66, 256, 265, 383}));
  // Half of 663 by 426, in whole numbers, is 331 by 213. The edges lie at 1.1 and 1.9 times the
  // first and 0.5 and 1.5 times the second: 364.1, 628.9, 106.5 and 319.5. The two halves round to
  // the even neighbour, 106 and 320.
  EXPECT_EQ(parts.View->Geometry().StatHist.Plot, (TRect{364, 106, 629, 320}));

  // Each colour is looked for inside its own plot, so bars drawn into the wrong plot would fail.
  // One pixel is enough; the counts themselves are checked above.
  EXPECT_GT(CountPixels(Image(), parts.View->Geometry().IndHist.Plot, 0xFFFF00), 0);
  EXPECT_GT(CountPixels(Image(), parts.View->Geometry().CumHist.Plot, 0x008000), 0);
  EXPECT_GT(CountPixels(Image(), parts.View->Geometry().StatHist.Plot, 0x0000FF), 0);
}

TEST_F(MainFormTest, ResetTakesRangesFromTheDistribution) {
  ResetWith(dtNormal, {{parts.Settings->ParamField(SlotMu), "10"}, {parts.Settings->ParamField(SlotSigmaSq), "4"}, {parts.Bar->ObservationsField, "4"}});
  ASSERT_TRUE(messages.empty());
  // The variance 4 gives a standard deviation of 2, so the range of the values is 10 plus and
  // minus 4.6526.
  EXPECT_DOUBLE_EQ(form.Session().Run().IndHist.MinValue, 10 - 2 * 2.3263);
  EXPECT_DOUBLE_EQ(form.Session().Run().CumHist.MaxValue, 10 + 2 * 2.3263);
  // The mean of 4 values with variance 4 has variance 1, so three standard deviations reach from 7
  // to 13.
  EXPECT_DOUBLE_EQ(form.Session().Run().StatHist.MinValue, 10 - 3.0);
  EXPECT_DOUBLE_EQ(form.Session().Run().StatHist.MaxValue, 10 + 3.0);

  // Zero variance: an empty x-mean histogram is drawn, no error.
  ResetWith(dtBernoulli, {{parts.Settings->ParamField(SlotP), "0"}});
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(form.Session().Run().Ready());
  // With p = 0 each value and each mean is 0, and three standard deviations of 0 leave a range
  // without width. The run must be ready all the same. The geometric kind, in contrast, refuses p
  // = 0.
  EXPECT_EQ(form.Session().Run().StatHist.MinValue, 0.0);
  EXPECT_EQ(form.Session().Run().StatHist.MaxValue, 0.0);
}

TEST_F(MainFormTest, SteppingKeepsTheHistogramsInStepWithTheStoredRows) {
  form.ChooseSeed(777);
  ResetWith(dtNormal, {{parts.Bar->ObservationsField, "7"}, {parts.Bar->BinsField, "12"}});
  ASSERT_TRUE(messages.empty());

  Scroll(5);
  ExpectRunAt(5);
  // After the step to 5 no sixth row may exist, or the stream position noted below would not be
  // the one just after row 5.
  EXPECT_LT(form.Session().Run().Generated(), 6);
  const auto at5 = std::make_tuple(Counts(form.Session().Run().IndHist), Counts(form.Session().Run().CumHist), Counts(form.Session().Run().StatHist));
  const uint32_t seedAt5 = form.Session().StreamState();

  // Steps back and forward again over rows that exist already. The counts have to be taken out and
  // put back exactly, and the stream must stand still.
  Scroll(3);
  ExpectRunAt(3);
  Scroll(5);
  ExpectRunAt(5);
  EXPECT_EQ(form.Session().StreamState(), seedAt5) << "stored rows must not be drawn again";
  EXPECT_EQ(std::make_tuple(Counts(form.Session().Run().IndHist), Counts(form.Session().Run().CumHist), Counts(form.Session().Run().StatHist)), at5);

  // Rows were drawn in order from one stream: rows 1..5 are the first 35 draws.
  TProbDist normal;
  normal.SetDistType(dtNormal);
  normal.Params[SlotSigmaSq] = 1.0;
  uint32_t stream = 777;
  std::vector<double> expected(35);
  normal.SampleRowFrom(stream, expected.data(), 35);
  // Row it covers draws (it - 1) * 7 up to it * 7, the last left out: row 3 is draws 14 to 20,
  // counted from 0.
  for (int it = 1; it <= 5; ++it)
    EXPECT_TRUE(std::equal(expected.begin() + (it - 1) * 7, expected.begin() + it * 7, Row(it).begin()));

  // A repeated position changes only the label.
  Scroll(3);
  // A text the window would not write itself. Its return to 3 shows that the repeated position was
  // handled although the run had nowhere to go.
  parts.Bar->IterationNumber->setText("x");
  Scroll(3);
  EXPECT_EQ(parts.Bar->IterationNumber->text(), "3");
  ExpectRunAt(3);

  // One jump to the end draws rows 6..500 and adds 497 iterations.
  Scroll(500);
  // This jump crosses almost the whole run in one step, and the next goes all the way back, so
  // counts added in bulk also have to come out in bulk.
  ExpectRunAt(500);
  Scroll(1);
  ExpectRunAt(1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, BatchedStepCountsExactlyWhatOneByOneSamplingGives) {
  // The cases range from many trials to almost no successes. In the last one, 2 trials at p = 1e-9
  // succeed about once in 500 million values, so its 420 values are almost surely all 0. The
  // Bernoulli case carries an n that its kind does not use.
  const struct {
    TDistType kind;
    const char *n, *p, *obs;
  } cases[] = {{dtBinomial, "1000", "0.5", "300"},
               {dtBinomial, "3", "0.3", "1000"},
               {dtBernoulli, "10", "0.7", "999"},
               {dtBinomial, "2", "1e-9", "7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.n) + " " + c.p + " " + c.obs);
    // Pinned again for each case, since the case before has moved the stream on.
    form.ChooseSeed(4242);
    ResetWith(c.kind, {{parts.Settings->ParamField(SlotN), c.n}, {parts.Settings->ParamField(SlotP), c.p}, {parts.Bar->ObservationsField, c.obs}});
    Scroll(60);
    ASSERT_TRUE(messages.empty());

    // The same stream drawn one Sample at a time, counted one AddValue at a time.
    TProbDist dist;
    dist.SetDistType(c.kind);
    // Read back from the fields after the Reset, so that both calculations start from the same
    // numbers.
    dist.Params[SlotN] = parts.Settings->ParamField(SlotN)->text().toDouble();
    dist.Params[SlotP] = parts.Settings->ParamField(SlotP)->text().toDouble();
    const int m = form.Session().Run().Observations();
    THistogram ind = EmptyLike(form.Session().Run().IndHist), cum = EmptyLike(form.Session().Run().CumHist), mean = EmptyLike(form.Session().Run().StatHist);
    uint32_t stream = 4242;
    std::vector<double> row(m);
    for (int it = 1; it <= 60; ++it) {
      for (double& x : row) {
        // Each call moves the stream on, so the order of the loops matters: values within a row
        // first, then the next row.
        x = dist.Sample(stream);
        cum.AddValue(x);
      }
      mean.AddValue(MeanOf(row.data(), m));
    }
    // The buffer still holds row 60 at this point, which is what the individual histogram shows.
    for (double x : row) ind.AddValue(x);
    const uint32_t seedAfter = stream;
    // Equal values are not enough: a batched step that used more or fewer draws would match here
    // and go astray in the row after.
    EXPECT_EQ(form.Session().StreamState(), seedAfter);
    EXPECT_EQ(Counts(form.Session().Run().IndHist), Counts(ind));
    EXPECT_EQ(Counts(form.Session().Run().CumHist), Counts(cum));
    EXPECT_EQ(Counts(form.Session().Run().StatHist), Counts(mean));
    EXPECT_TRUE(std::equal(row.begin(), row.end(), Row(60).begin()));
    Scroll(1);
    Scroll(60);
    EXPECT_EQ(form.Session().StreamState(), seedAfter) << "nothing may draw again";
    EXPECT_EQ(Counts(form.Session().Run().CumHist), Counts(cum));
  }
}

TEST_F(MainFormTest, WithOneObservationTheMeansAreTheValues) {
  // Same range for both so the counts can be compared bin by bin.
  ResetWith(dtUniform, {{parts.Bar->ObservationsField, "1"}});
  Scroll(40);
  ExpectRunAt(40);
  // The range of the means is 0.5 plus and minus 3 * sqrt(1/12), about -0.366 to 1.366, while
  // single values have a range from 0 to 1. The values are therefore counted again in the bins of
  // the means.
  THistogram values = EmptyLike(form.Session().Run().StatHist);
  for (int it = 1; it <= 40; ++it) values.AddValue(Row(it)[0]);
  EXPECT_EQ(Counts(form.Session().Run().StatHist), Counts(values));
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, KeysOnTheSliderStepAndCodeDoesNot) {
  parts.Bar->ResetButton->click();
  // Sent straight to the slider, so the test does not depend on which widget has the focus.
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(parts.Bar->IterationSlider, &right);
  ExpectRunAt(2);
  // setValue moves the slider without a slider action, and the run follows actions. Code can thus
  // place the slider without starting a step, and the label stays with the run.
  parts.Bar->IterationSlider->setValue(9);
  EXPECT_EQ(form.Session().Run().CurrentIter(), 2);
  EXPECT_EQ(parts.Bar->IterationNumber->text(), "2");
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ResizeRedrawsTheSameRun) {
  parts.Bar->ResetButton->click();
  Scroll(10);
  const auto before = std::make_tuple(Counts(form.Session().Run().IndHist), Counts(form.Session().Run().CumHist), Counts(form.Session().Run().StatHist));
  form.resize(1000, 700);
  QApplication::processEvents();
  // The picture starts at x = 155 and leaves one pixel at the right edge, so it gets 844 of the
  // 1000.
  ASSERT_EQ(parts.View->width(), 1000 - 156);
  EXPECT_EQ(Image().size(), parts.View->size());
  // The halves are whole numbers before they are scaled. Halving in floating point could move an
  // edge by a pixel when the size is odd.
  const int hw = parts.View->width() / 2, hh = parts.View->height() / 2;
  EXPECT_EQ(parts.View->Geometry().StatHist.Plot,
            (TRect{int(FRound(1.1 * hw)), int(FRound(0.5 * hh)), int(FRound(1.9 * hw)), int(FRound(1.5 * hh))}));
  EXPECT_EQ(std::make_tuple(Counts(form.Session().Run().IndHist), Counts(form.Session().Run().CumHist), Counts(form.Session().Run().StatHist)), before);
  EXPECT_GT(CountPixels(Image(), parts.View->Geometry().StatHist.Plot, 0x0000FF), 0);
  // A step after the resize shows that the run can go on in the new picture, not just be drawn
  // again.
  Scroll(11);
  ExpectRunAt(11);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ASliderErrorIsReportedAndControlsShowTheLastGoodIteration) {
  // No valid setting fails after iteration 1 any more, so the test breaks the
  // run's own distribution: every new row of two values about 1e308 overflows.
  ResetWith(dtNormal, {{parts.Bar->ObservationsField, "2"}});
  Scroll(3);
  // Dist() gives a const reference to the run's own distribution. The cast lets the change reach
  // the next row drawn without a Reset, which would refuse such a mean.
  TProbDist& runDist = const_cast<TProbDist&>(form.Session().Run().Dist());
  runDist.Params[SlotMu] = 1e308;
  Scroll(9);
  runDist.Params[SlotMu] = 0;  // rows 1..3 are drawn again below to check the counts
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].second, "Samplora Demo");
  EXPECT_EQ(messages[0].first, EArithError(EArithError::TKind::Overflow).what());
  const int shown = form.Session().Run().CurrentIter();
  // Row 4 is the first new one and fails, so the run stays at 3 and does not stop at some
  // iteration between 3 and 9.
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(parts.Bar->IterationSlider->value(), shown);
  EXPECT_EQ(parts.Bar->IterationNumber->text().toInt(), shown);
  ExpectRunAt(shown);

  // Going back still works.
  messages.clear();
  Scroll(1);
  ExpectRunAt(1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, TheRunKeepsItsKindAndParametersUntilTheNextReset) {
  form.ChooseSeed(31);
  ResetWith(dtUniform);
  Scroll(10);
  // A binomial n that would take forever, then a kind change: neither touches the run.
  parts.Settings->KindList->setCurrentIndex(dtBinomial);
  parts.Settings->ParamField(SlotN)->setText("1e18");
  parts.Settings->KindList->setCurrentIndex(dtNormal);
  // Had the run read this field, its new values could no longer lie between 0 and 1, which the
  // loop below would notice.
  parts.Settings->ParamField(SlotA)->setText("100");
  Scroll(MaxIterations);
  EXPECT_EQ(form.Session().Run().Dist().DistType, dtUniform);
  ExpectRunAt(MaxIterations);
  // Row 11 is the first one drawn after the edits, and the other is the last of the run.
  for (int it : {11, MaxIterations})
    for (double x : Row(it)) EXPECT_TRUE(x >= 0 && x < 1) << x;
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, AHugeBinomialNLeftInItsFieldNeverReachesTheRunsDraws) {
  // n is checked only for the binomial, so 1e18 passes a Reset of the normal
  // kind; choosing the binomial again without Reset must leave the next step
  // drawing one normal row, not 10^18 draws per value.
  form.ChooseSeed(17);
  parts.Settings->KindList->setCurrentIndex(dtBinomial);
  parts.Settings->ParamField(SlotN)->setText("1e18");
  ResetWith(dtNormal);
  ASSERT_TRUE(form.Session().Run().Ready());
  parts.Settings->KindList->setCurrentIndex(dtBinomial);
  // A run that followed the list fails here instead of hanging in the step.
  ASSERT_EQ(form.Session().Run().Dist().DistType, dtNormal);

  TProbDist normal = form.Session().Run().Dist();
  // Only row 1 has been drawn, so the stream now stands where row 2 begins. Copies of the
  // distribution and of this position foretell the row before the step is made.
  uint32_t stream = form.Session().StreamState();
  std::vector<double> row(form.Session().Run().Observations());
  normal.SampleRowFrom(stream, row.data(), form.Session().Run().Observations());
  Scroll(2);
  // The stream must have moved by exactly one normal row; a draw too many or too few would show
  // here even if the row itself were right.
  EXPECT_EQ(form.Session().StreamState(), stream);
  ExpectRunAt(2);
  EXPECT_EQ(Row(2), row);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ResetClearsThePictureOfThePreviousRun) {
  // A binomial's longer axis labels must leave no digits behind.
  form.ChooseSeed(99);
  ResetWith(dtBinomial, {{parts.Settings->ParamField(SlotN), "1000"}});
  form.ChooseSeed(1234);
  ResetWith(dtExponential);
  // This window has shown no earlier run. With the same size, kind and seed its bitmap has to
  // match pixel by pixel, so anything left over from the binomial run counts as a difference.
  TMainForm fresh;
  const TMainFormParts freshParts{fresh};
  fresh.show();
  QApplication::processEvents();
  fresh.ChooseSeed(1234);
  freshParts.Settings->KindList->setCurrentIndex(dtExponential);
  freshParts.Bar->ResetButton->click();
  EXPECT_TRUE(Image() == freshParts.View->Picture());
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, AnObservationsEditAfterResetWaitsForTheNextReset) {
  // A smaller valid number, one past the limit and a text that is no number: the first could
  // shrink the rows unnoticed, the other two could raise a message.
  for (const char* edit : {"3", "1001", "abc"}) {
    SCOPED_TRACE(edit);
    ResetWith(dtUniform, {{parts.Bar->ObservationsField, "10"}});
    parts.Bar->ObservationsField->setText(edit);
    Scroll(6);
    Scroll(2);
    Scroll(8);
    EXPECT_EQ(form.Session().Run().Observations(), 10);
    ExpectRunAt(8);
    int total = 0;
    for (int c : Counts(form.Session().Run().CumHist)) total += c;
    // Eight iterations of ten values, and the range from 0 to 1 holds every uniform value. Rows
    // cut to 3 would give fewer.
    EXPECT_EQ(total, 80);
    EXPECT_TRUE(messages.empty());
    parts.Bar->ObservationsField->setText("10");
  }
}

TEST_F(MainFormTest, AboutDoesNotBlockAndExitCloses) {
  TAboutForm about(&form);
  // The menu action finds the window through this global pointer, so it is set before the trigger
  // and cleared again before the local object goes out of scope.
  AboutForm = &about;
  parts.Actions.About->trigger();  // returns at once: no modal loop
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(form.isEnabled());
  parts.Bar->ResetButton->click();  // the main window still works
  EXPECT_TRUE(form.Session().Run().Ready());
  about.Button1->click();
  EXPECT_FALSE(about.isVisible());
  AboutForm = nullptr;

  parts.Actions.Exit->trigger();
  EXPECT_FALSE(form.isVisible());
  // Whatever still reaches a closed window moves the run but draws nothing.
  const QImage before = Image().copy();
  Scroll(5);
  EXPECT_EQ(form.Session().Run().CurrentIter(), 5);
  EXPECT_TRUE(Image() == before);
  EXPECT_TRUE(messages.empty());
}

}  // namespace

namespace {

// Empty parts are kept. A text that ends in a newline therefore yields a last line with one empty
// cell: "a\tb\n" becomes {"a", "b"} and {""}. A blank line looks the same.
std::vector<QStringList> TabLines(const QString& text) {
  std::vector<QStringList> lines;
  for (const QString& line : text.split('\n')) lines.push_back(line.split('\t'));
  return lines;
}

TEST_F(MainFormTest, MenusComeInOrderAndEveryShortcutWorksInsideAField) {
  QStringList titles;
  for (QAction* menu : parts.Menus->actions()) titles << menu->text();
  EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&View", "&Simulation", "&Help"}));
  EXPECT_EQ(parts.Menus->actions().first()->menu()->actions().last(), parts.Actions.Exit);

  // Shortcuts reach the window only while it is active, so the test waits for that before it sends
  // keys.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  parts.Bar->ResetButton->click();
  parts.Bar->ObservationsField->setFocus();
  const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(parts.Bar->ObservationsField, Qt::Key(key), modifiers);
  };
  press(Qt::Key_T, Qt::ControlModifier);
  EXPECT_FALSE(parts.Actions.Statistics->isChecked());
  // The marks of the statistics and the theory curve share this colour. Switching the statistics
  // off must leave none of it, so that what appears after the next key can be the curve alone.
  EXPECT_EQ(CountPixels(Image(), parts.View->Geometry().StatHist.Plot, ColorCrimson), 0);
  press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(parts.Actions.TheoryCurve->isChecked());
  EXPECT_GT(CountPixels(Image(), parts.View->Geometry().StatHist.Plot, ColorCrimson), 0);
  press(Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(parts.Actions.PopulationCurve->isChecked());

  // Emptied first, so that text from an earlier test cannot pass for the result of this key.
  QGuiApplication::clipboard()->clear();
  press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("distribution\tUniform (a,b)\n"));
  press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->image(), parts.View->ExportPicture()) << "the picture and its caption";

  {
    TSaveAnswer cancel("");
    press(Qt::Key_S, Qt::ControlModifier);
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The object records the titles of the dialogs that opened, so this also proves which key
    // asked for which save, and in what order.
    EXPECT_EQ(cancel.asked, (std::vector<std::string>{"Save Picture", "Save Data"}));
  }

  press(Qt::Key_F6, Qt::NoModifier);
  EXPECT_TRUE(parts.SeedForm->isVisible());
  parts.SeedForm->reject();
  // The seed dialog may have taken the focus, and the next key is meant to arrive while the user
  // is in a field.
  parts.Bar->ObservationsField->setFocus();
  press(Qt::Key_F5, Qt::NoModifier);
  EXPECT_TRUE(form.Playing());
  press(Qt::Key_F5, Qt::NoModifier);
  EXPECT_FALSE(form.Playing());
  EXPECT_EQ(parts.Bar->ObservationsField->text(), "10") << "no shortcut may type into the field";
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, PlayStepsToTheEndPauseHoldsAndResetStops) {
  EXPECT_FALSE(parts.Settings->PlayButton->isEnabled());
  // Called directly because the button is switched off and would ignore a click.
  form.PlayPauseClick();
  EXPECT_FALSE(form.Playing()) << "nothing to play before Reset";

  parts.Bar->ResetButton->click();
  parts.Actions.Speeds.last()->trigger();  // Fastest
  parts.Settings->PlayButton->click();
  EXPECT_EQ(parts.Settings->PlayButton->text(), "&Pause");
  EXPECT_EQ(parts.Actions.PlayPause->text(), "&Pause");
  // The number of turns is limited, so a playback that never ends fails the check below instead of
  // hanging the test.
  for (int i = 0; i < 5000 && form.Playing(); ++i) QApplication::processEvents();
  EXPECT_FALSE(form.Playing());
  EXPECT_EQ(parts.Settings->PlayButton->text(), "&Play");
  ExpectRunAt(MaxIterations);

  // At the end Play starts over from 1; Pause holds the iteration.
  parts.Settings->PlayButton->click();
  EXPECT_EQ(form.Session().Run().CurrentIter(), 1);
  QApplication::processEvents();
  QApplication::processEvents();
  parts.Settings->PlayButton->click();
  // How far two turns of the event loop get depends on timing, so the iteration is read after the
  // pause and not assumed.
  const int held = form.Session().Run().CurrentIter();
  // Gives a timer that was left running the chance to step, which would move the run away from the
  // held iteration.
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ExpectRunAt(held);

  parts.Settings->PlayButton->click();
  parts.Bar->ResetButton->click();
  EXPECT_FALSE(form.Playing());
  ExpectRunAt(1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, SetSeedTakesOnlyWholeNumbersInRange) {
  form.ChooseSeed(777);
  parts.Actions.SetSeed->trigger();
  EXPECT_EQ(parts.SeedForm->Value->text(), "777");
  // 4294967296 is 2 to the power 32, one more than a seed can hold. 1e3 is refused here, although
  // the observations field of the main window accepts 1e2.
  for (const char* text : {"", "abc", "-1", "4294967296", "1.5", "1e3", "99999999999"}) {
    SCOPED_TRACE(text);
    messages.clear();
    parts.SeedForm->Value->setText(text);
    parts.SeedForm->OkButton->click();
    EXPECT_EQ(messages, (std::vector<Message>{{parts.SeedForm->ErrorText, "Parameter Error"}}));
    EXPECT_TRUE(parts.SeedForm->isVisible());
  }
  messages.clear();
  // The largest seed allowed. The blanks around it are ignored, as the text offered next shows,
  // and that text is the chosen seed even though no Reset has used it yet.
  parts.SeedForm->Value->setText(" 4294967295 ");
  parts.SeedForm->OkButton->click();
  EXPECT_FALSE(parts.SeedForm->isVisible());
  parts.Actions.SetSeed->trigger();
  EXPECT_EQ(parts.SeedForm->Value->text(), "4294967295");
  parts.SeedForm->reject();

  parts.Bar->ResetButton->click();
  EXPECT_EQ(form.Session().Run().Seed(), 4294967295u);
  // Without a new seed, Reset goes on with the stream.
  const uint32_t streamAt = form.Session().StreamState();
  parts.Bar->ResetButton->click();
  // The stream's position just before the Reset becomes the seed of the new run, so that run can
  // be repeated from its own seed too.
  EXPECT_EQ(form.Session().Run().Seed(), streamAt);
  EXPECT_TRUE(messages.empty());
}

// Starting the window, with its first hint and its first Reset, tells the
// terminal nothing: Qt's warnings (a painter on a bitmap not sized yet) would
// reach every user's standard error.
TEST(MainFormStartTest, TheWindowStartsWithoutAWordFromQt) {
  // Qt takes a plain function pointer, so the lambda below cannot capture anything and the list
  // has to be static. It is cleared because it would keep its contents if the test ran twice in
  // one process.
  static std::vector<std::string> said;
  said.clear();
  // Installed before the window is made. The fixture's window already exists when a test begins,
  // which is why this test does without the fixture.
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    said.push_back(text.toStdString());
  });
  {
    // The inner block destroys the window while the handler is still in place, so a warning given
    // on closing is caught as well.
    TMainForm form;
    form.show();
    QApplication::processEvents();
    const TMainFormParts parts{form};
    parts.Bar->ResetButton->click();
    QApplication::processEvents();
  }
  qInstallMessageHandler(previous);
  EXPECT_EQ(said, std::vector<std::string>{});
}

// Set Seed offers the seed of the run on screen, however far the stream has
// gone on since, so that OK and Reset show that run again.
TEST_F(MainFormTest, SetSeedOffersTheSeedOfTheRunOnScreen) {
  // Closes the dialog by rejecting it, so that looking at the offered seed does not choose it.
  const auto offered = [&] {
    parts.Actions.SetSeed->trigger();
    const QString text = parts.SeedForm->Value->text();
    parts.SeedForm->reject();
    return text.toStdString();
  };
  EXPECT_EQ(offered(), std::to_string(form.Session().StreamState())) << "before a run: where the first one starts";
  parts.Bar->ResetButton->click();
  // A second Reset gives the shown run a seed other than the one the first run started from.
  parts.Bar->ResetButton->click();
  Scroll(30);
  const uint32_t shown = form.Session().Run().Seed();
  // Without this difference, a dialog that offered the stream's position instead of the run's seed
  // would pass as well.
  ASSERT_NE(form.Session().StreamState(), shown);
  const std::vector<double> first = Row(1), last = Row(30);
  EXPECT_EQ(offered(), std::to_string(shown));

  // OK is pressed with the offered text untouched, so the seed of the run on screen becomes the
  // one for the next Reset.
  parts.Actions.SetSeed->trigger();
  parts.SeedForm->OkButton->click();
  parts.Bar->ResetButton->click();
  Scroll(30);
  EXPECT_EQ(form.Session().Run().Seed(), shown);
  EXPECT_EQ(Row(1), first);
  EXPECT_EQ(Row(30), last);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, CopyDataAfterSetSeedMatchesTheSameSeedSampledOneByOne) {
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German)}) {
    SCOPED_TRACE(locale.name().toStdString());
    // Has to come before the window is made.
    QLocale::setDefault(locale);
    TMainForm localForm;  // its start texts follow the locale
    localForm.show();
    QApplication::processEvents();
    // These two names hide the fixture's own, so the lines below work on the window made under
    // this locale.
    TMainForm& form = localForm;
    const TMainFormParts parts{form};
    parts.Actions.SetSeed->trigger();
    parts.SeedForm->Value->setText("12345");
    parts.SeedForm->OkButton->click();
    parts.Settings->KindList->setCurrentIndex(dtNormal);
    parts.Settings->ParamField(SlotMu)->setText("5");
    parts.Settings->ParamField(SlotSigmaSq)->setText("2");
    parts.Bar->ObservationsField->setText("3");
    parts.Bar->ResetButton->click();
    parts.Bar->IterationSlider->setSliderPosition(4);
    parts.Actions.CopyData->trigger();
    const std::vector<QStringList> lines = TabLines(QGuiApplication::clipboard()->text());
    const char sep = locale == QLocale::c() ? '.' : ',';
    const std::vector<QStringList> head = {{"distribution", "Normal (mu, sigma^2)"},
                                           {"mu", "5"},
                                           {"sigma^2", "2"},
                                           {"seed", "12345"},
                                           {"observations", "3"},
                                           {""},
                                           {"iteration", "mean", "x1", "x2", "x3"}};
    // Seven heading lines, four rows and the empty piece after the last newline make 12.
    ASSERT_EQ(lines.size(), head.size() + 4 + 1);  // and the final newline
    EXPECT_EQ(std::vector<QStringList>(lines.begin(), lines.begin() + head.size()), head);

    TProbDist normal;
    normal.SetDistType(dtNormal);
    normal.Params[SlotMu] = 5;
    normal.Params[SlotSigmaSq] = 2;
    uint32_t stream = 12345;
    for (int it = 1; it <= 4; ++it) {
      const QStringList& line = lines[head.size() + it - 1];
      ASSERT_EQ(line.size(), 5);
      EXPECT_EQ(line[0].toInt(), it);
      double sum = 0;
      for (int j = 0; j < 3; ++j) {
        const double x = normal.Sample(stream);
        sum = static_cast<double>(static_cast<long double>(sum) + x);
        // Read back, the text must give exactly the same double, and by the next check it must
        // also be the shortest form.
        EXPECT_EQ(StrToFloat(line[2 + j].toStdString(), sep), x);
        EXPECT_EQ(line[2 + j].toStdString(), FloatToStrShortest(x, sep));
      }
      // The sum was rounded after each addition as in stepping, so the mean can be compared for
      // equality and needs no tolerance.
      EXPECT_EQ(StrToFloat(line[1].toStdString(), sep), sum / 3);
    }
    EXPECT_TRUE(lines.back() == QStringList{""});
  }
  QLocale::setDefault(QLocale::c());
  EXPECT_TRUE(messages.empty());
}

// Copy Summary puts the numbers behind the picture shown on the clipboard,
// with the user's decimal separator; without a run it is off.
TEST_F(MainFormTest, CopySummaryCopiesThePicturesNumbers) {
  EXPECT_FALSE(parts.Actions.CopySummary->isEnabled());
  QLocale::setDefault(QLocale(QLocale::German));
  parts.Bar->ResetButton->click();
  Scroll(7);
  ASSERT_TRUE(parts.Actions.CopySummary->isEnabled());
  parts.Actions.CopySummary->trigger();
  const std::string copied = QGuiApplication::clipboard()->text().toStdString();
  // The copy has been made, so the locale is put back before the comparisons; the expected text is
  // given its comma directly.
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(copied, TRunSummary(form.Session().Run()).Text(','));
  EXPECT_NE(copied.find("Iteration\t7\t"), std::string::npos) << copied;
  EXPECT_NE(copied.find("\nMean of sample means\t"), std::string::npos) << copied;
  EXPECT_NE(copied.find("\nIndividual histogram\t0\t0,"), std::string::npos) << "the locale's separator: " << copied;
  EXPECT_TRUE(messages.empty());
}

// Copy Data of a run too large for the clipboard copies the means alone and
// says so as it does, not only in the pasted text.
TEST_F(MainFormTest, CopyDataSaysWhenItLeavesTheObservationsOut) {
  // The number of samples counts from the next Reset on, so it is set before Reset is pressed.
  parts.Actions.Samples->trigger();
  parts.SamplesForm->Value->setText("3000");
  parts.SamplesForm->OkButton->click();
  parts.Bar->ObservationsField->setText("1000");
  parts.Bar->ResetButton->click();
  Scroll(40);
  parts.Actions.CopyData->trigger();
  EXPECT_TRUE(messages.empty()) << "40 samples fit whole";
  EXPECT_FALSE(QGuiApplication::clipboard()->text().contains("\nnote\t"));
  // At iteration 40 the copy held 40,000 values; here it would hold 3 million, which is past what
  // is copied whole.
  Scroll(3000);
  parts.Actions.CopyData->trigger();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("\nnote\t"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].second, AppTitle);
  EXPECT_NE(messages[0].first.find("copied the means only"), std::string::npos) << messages[0].first;
  EXPECT_NE(messages[0].first.find("Save Data"), std::string::npos);
  messages.clear();
}

TEST_F(MainFormTest, SavesWriteWhereChosenAndAFailedSaveSaysWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  parts.Bar->ResetButton->click();
  Scroll(3);
  {
    TSaveAnswer answer(dir.filePath("run.tsv").toStdString());
    parts.Actions.SaveData->trigger();
    parts.Actions.CopyData->trigger();
    QFile saved(dir.filePath("run.tsv"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file must match the clipboard exactly. It is opened without text mode, so changed line
    // ends would also count as a difference.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), QGuiApplication::clipboard()->text());
  }
  {
    TSaveAnswer answer(dir.filePath("run.png").toStdString());
    parts.Actions.SavePicture->trigger();
    // Both sides are brought to one pixel format first, since an image read from a file may come
    // back in another. PNG keeps colours exactly, so equality can be asked for.
    EXPECT_EQ(QImage(dir.filePath("run.png")).convertToFormat(QImage::Format_RGB32),
              parts.View->ExportPicture().convertToFormat(QImage::Format_RGB32));
  }
  EXPECT_TRUE(messages.empty());

  // A folder's name, a path through a file, and (unless root, who may write
  // anywhere, or on Windows, where a folder's read-only mark does not stop
  // writes into it) a read-only folder: each says why and leaves nothing behind.
  QFile(dir.filePath("plain")).open(QIODevice::WriteOnly);
  std::vector<QString> bad = {dir.path(), dir.filePath("plain/run.tsv")};
  QDir(dir.path()).mkdir("locked");
  // Reading and entering stay allowed, so the folder can still be listed at the end to see that
  // nothing was left in it.
  QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
#ifndef _WIN32
  if (geteuid() != 0) bad.push_back(dir.filePath("locked/run.tsv"));
#endif
  for (const QString& path : bad) {
    SCOPED_TRACE(path.toStdString());
    messages.clear();
    TSaveAnswer answer(path.toStdString());
    parts.Actions.SaveData->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].first.find("Could not save"), std::string::npos);
    // "Could not save" takes 14 characters, so a message more than 20 longer than the path must
    // say something beyond these two.
    EXPECT_GT(messages[0].first.size(), path.size() + 20) << "the reason is missing";
  }
  EXPECT_TRUE(QDir(dir.filePath("locked")).isEmpty());
  messages.clear();
}

}  // namespace

namespace {

TEST_F(MainFormTest, SamplesTakeEffectAtTheNextResetAndRefuseAnythingElse) {
  parts.Actions.Samples->trigger();
  EXPECT_EQ(parts.SamplesForm->Value->text(), "500");
  // 0 and 100001 lie just outside the limits on either side.
  for (const char* text : {"0", "100001", "-5", "12.5", "abc", ""}) {
    SCOPED_TRACE(text);
    messages.clear();
    parts.SamplesForm->Value->setText(text);
    parts.SamplesForm->OkButton->click();
    EXPECT_EQ(messages, (std::vector<Message>{{"Samples must be a whole number between 1 and 100000.",
                                               "Parameter Error"}}));
  }
  messages.clear();
  parts.SamplesForm->Value->setText("1200");
  parts.SamplesForm->OkButton->click();
  EXPECT_EQ(parts.Bar->IterationSlider->maximum(), MaxIterations) << "only the next Reset uses it";
  parts.Bar->ResetButton->click();
  EXPECT_EQ(parts.Bar->IterationSlider->maximum(), 1200);
  Scroll(1200);
  ExpectRunAt(1200);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ALongStepDrawsOffTheWindowThreadRetargetsAndEqualsOneGo) {
  // Each row is 1000 values of 1000 trials: 30 rows are 3 * 10^7 draws.
  const std::map<QLineEdit*, const char*> heavy = {{parts.Settings->ParamField(SlotN), "1000"}, {parts.Bar->ObservationsField, "1000"}};
  form.ChooseSeed(2024);
  ResetWith(dtBinomial, heavy);
  // Moved directly and not with Scroll, which would wait until the drawing is done.
  parts.Bar->IterationSlider->setSliderPosition(30);
  EXPECT_TRUE(parts.Progress->Bar->isVisible());
  EXPECT_EQ(form.Session().Run().CurrentIter(), 1) << "the window thread did not wait";
  parts.Bar->IterationSlider->setSliderPosition(12);  // retarget while drawing
  form.FinishBackgroundWork();
  EXPECT_FALSE(parts.Progress->Bar->isVisible());
  ExpectRunAt(12);
  const int drawn = form.Session().Run().Generated();
  // The first target was 30, so the thread may have passed 12 before it learned of the new one.
  // How many rows exist depends on timing; that the first 12 do is certain.
  EXPECT_GE(drawn, 12);
  // One value takes 1000 draws and one row a million, so 12 rows put the stream 12,000,000 draws
  // past the seed. The product is formed in 64 bits, where even long runs fit.
  EXPECT_EQ(form.Session().StreamState(), RandSkip(2024, uint64_t(drawn) * 1000 * 1000)) << "a row was drawn twice or skipped";

  // Reset stops a long step at once and starts over.
  parts.Bar->IterationSlider->setSliderPosition(MaxIterations);
  EXPECT_TRUE(parts.Progress->Bar->isVisible());
  // The target of 500 rows means some 500 million draws, so the step is still under way when Reset
  // is pressed.
  parts.Bar->ResetButton->click();
  EXPECT_FALSE(parts.Progress->Bar->isVisible());
  ExpectRunAt(1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ACancelledLargeSaveLeavesNoFile) {
  parts.Actions.Samples->trigger();
  parts.SamplesForm->Value->setText("10001");
  parts.SamplesForm->OkButton->click();
  ResetWith(dtUniform, {{parts.Bar->ObservationsField, "1000"}});
  // 10001 samples of 1000 values are about ten million numbers, enough for the save to be still
  // running when its action returns, so that Cancel can be pressed.
  Scroll(10001);
  ExpectRunAt(10001);
  QTemporaryDir dir;
  TSaveAnswer answer(dir.filePath("big.tsv").toStdString());
  parts.Actions.SaveData->trigger();
  EXPECT_TRUE(parts.Progress->Bar->isVisible());
  parts.Progress->CancelButton->click();
  EXPECT_FALSE(parts.Progress->Bar->isVisible());
  // The whole folder is checked, so a partly written file under another name would be found too.
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  // A save the user gave up is not reported as a failed one.
  EXPECT_TRUE(messages.empty());
}

}  // namespace
