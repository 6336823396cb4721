// Fuzz target: the main window, offscreen, driven by arbitrary settings and a
// short script of user actions, with the run's invariants checked after every
// action.
//
// One window serves every input: creating one per input cost more than the
// input's actions. Each input starts it over from the start lesson, no run
// checks on from there, and the view options, size and population of the
// last input are put back.
//
// Input: a script, one action per line (at most MaxActions; lines that are
// no action are skipped), readable so that every corpus entry documents its
// case:
//   seed N            the random state (before any action: 0)
//   comma | point     the user's decimal separator
//   kind K            choose entry K (0 .. DistKindCount - 1) of the
//                     distribution list
//   KEY TEXT          type TEXT into the field of the parameter KEY (its key
//                     in lesson files: a, b, mu, sigma^2 or s2, n, p, lambda,
//                     k, theta, ...); of a key two kinds share, the field of
//                     the kind chosen
//   obs|bins|xbins TEXT   type TEXT into that field
//   paste V1 V2 ...   put the values on the clipboard one a line and press
//                     Edit > Paste Population (From Data and its run)
//   reset             press Reset
//   move K            scroll the slider to K (ignored while it is disabled,
//                     beyond the run's samples, or beyond the input's budget)
//   cancelmove K      the same, then press Cancel if the step runs long
//   tick              one tick of Play: the slider one position on
//   setseed TEXT      type TEXT into Set Seed and press OK: a valid seed is
//                     where the next Reset starts
//   samples TEXT      type TEXT into Samples and press OK: a valid count is
//                     the samples of the next Reset's run
//   view K            toggle View option K (0: statistics, 1: theory curve,
//                     2: population curve, 3: caption)
//   statistic K       Simulation > Statistic, entry K (0 .. StatisticCount - 1)
//   compare TEXT      View > Compare Sample Size...: ends a comparison, or
//                     types TEXT into its dialog and presses OK
//   wholebins | sameaxis   toggle View > Whole-Number Bins, Same Axis
//   copy              Copy Data
//   save              Save Data (to a scratch file)
//   zoom in|out|reset View > Zoom In, Zoom Out, Actual Size
//   resize W H        resize the window (at most 1920 x 1200; the picture is
//                     kept small until the first resize, see LayOut)
//
// After each action:
// - the label shows the slider's position, and with a run the run shows it
//   too (a failed step leaves both on the last good iteration); the slider
//   is enabled exactly while there is a run;
// - every row the action drew equals a fresh draw from the random state the
//   action started with, from the distribution the run was reset with, and
//   the stream ends right after those rows: nothing drawn twice or skipped;
//   reading a row back gives the same values and leaves the stream alone;
// - CumHist = a fresh count of rows 1..k, StatHist = of their statistics
//   (which equal the run's, computed from the replayed rows), CompareHist =
//   of the statistics of their first M2 values, IndHist = of row k, bins
//   found by the plain linear search of the lower edges;
// - Copy Data puts the run on the clipboard, and Save Data into the file:
//   the seed it started from, the parameters it was reset with, and per
//   iteration shown its statistic (and the compared one) and values, each
//   reading back exactly in the user's separator (an empty cell for a
//   statistic that is not finite);
// - the action drew at most MaxDrawsPerAction values from the stream. A move
//   that would draw more is reported before it runs, so a runaway action is
//   a finding, not a hang.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTemporaryDir>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lesson/TLesson.h"
#include "platform/FloatMath.h"
#include "platform/Random.h"
#include "platform/TextConv.h"
#include "prob/TRowSum.h"
#include "prob/kinds/KindTable.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRunExport.h"
#include "sim/TRunLimits.h"
#include "tests/HistogramCounts.h"
#include "tests/ui/MainFormParts.h"
#include "ui/MainF.h"
#include "ui/PopulationMenu.h"
#include "ui/ProgressOverlay.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"
#include "ui/ShapeMenu.h"
#include "ui/WholeNumberF.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/TTrackBar.h"

namespace {

constexpr int MaxActions = 24;
// The largest run: the most samples, each of the most observations, each a
// binomial of the largest n. No action may draw more.
constexpr uint64_t MaxDrawsPerAction = uint64_t{MaxSamples} * MaxObservations * MaxTrials;
// Rows up to this many draws are replayed one Sample at a time (the plain
// reference); bigger ones through SampleRow, which the unit tests hold to it.
constexpr uint64_t PlainReplayDraws = 100000;
// An input's budget, so that one input takes seconds, not minutes: moves that
// would draw more values than are left (below 2^32, which the draw counter
// needs), or keep more observations for the checks, are skipped. The draws
// allow a few of the largest binomial runs of the start samples; the kept
// observations, long steps (over 10^7 draws) of the binomial only.
// The budget is small so that the fuzzer runs hundreds of inputs a second;
// the largest runs are the corpus's and the tests' to show.
constexpr uint64_t DrawsPerInput = 20'000'000;
constexpr uint64_t KeptValuesPerInput = 100'000;
// The largest window a resize asks for: a common large screen. Past it nothing
// new is laid out, and the picture only costs more to draw.
constexpr int MaxWindowWidth = 1920, MaxWindowHeight = 1200;

std::vector<std::string> Messages;
// Set by SAMPLORA_FUZZ_TRACE: every action and its draws are printed.
bool Trace = false;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "INVARIANT BROKEN: %s\n", what.c_str());
  for (const std::string& m : Messages) std::fprintf(stderr, "  message shown: %s\n", m.c_str());
  std::abort();
}

void Expect(bool ok, const std::string& what) {
  if (!ok) Fail(what);
}

// Draws that take the stream from `from` to `to`, modulo 2^32 (the generator
// has full period, so the count is unique below 2^32). Fixes the bits from the
// lowest: a jump of 2^i draws flips bit i and keeps the bits below it.
uint64_t DrawsBetween(uint32_t from, uint32_t to) {
  uint32_t bit = 1, draws = 0;
  while (from != to) {
    if ((from ^ to) & bit) {
      from = RandSkip(from, bit);
      draws |= bit;
    }
    bit <<= 1;
  }
  return draws;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::vector<int> FreshCounts(const THistogram& like, const std::vector<double>& values) {
  std::vector<int> counts(like.NumBins + 2, 0);
  for (double x : values) ++counts[LinearBin(like, x)];
  return counts;
}

// The field each script name types into: a parameter's key (the chosen
// kind's first, for a key two kinds share), or a field of the run bar.
QLineEdit* FieldNamed(TMainForm& form, const std::string& name) {
  const TMainFormParts parts{form};
  const std::string key = name == "s2" ? ParamKey(SlotSigmaSq) : name;  // the older scripts' name
  const int chosen = parts.Settings->KindList->currentIndex();
  if (chosen >= 0 && chosen < DistKindCount)
    for (const TKindParam& param : KindTable[chosen].Params)
      if (param.Slot > 0 && key == param.Key) return parts.Settings->ParamField(param.Slot);
  for (int slot : ParamSlots)
    if (key == ParamKey(slot)) return parts.Settings->ParamField(slot);
  const std::pair<const char*, QLineEdit*> fields[] = {
      {"obs", parts.Bar->ObservationsField}, {"bins", parts.Bar->BinsField}, {"xbins", parts.Bar->MeanBinsField}};
  for (const auto& [fieldName, edit] : fields)
    if (name == fieldName) return edit;
  return nullptr;
}

// A whole number of at most nine digits, or -1.
int Number(const std::string& text) {
  if (text.empty() || text.size() > 9) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

void SetSeparator(bool comma) {
  static const QLocale german(QLocale::German, QLocale::Germany);
  QLocale::setDefault(comma ? german : QLocale::c());
}

// Draws per observation: a kind of trials (the binomial) one per trial, every
// other kind one (the normal and the lognormal a few on average).
double DrawsPerObservation(const TProbDist& dist) {
  const int slot = KindRow(dist.DistType).TrialsSlot;
  if (!slot) return 1;
  const double n = std::nearbyint(dist.Params[slot]);
  // Beyond the 64-bit range rounding fails before any draw.
  return (n <= 0 || n >= 0x1p63) ? 0 : n;
}

enum class TActionKind { Reset, Move, Other };

// The window under test and what the checks know of its run: every row drawn
// so far, replayed independently when it was drawn.
class TWindowRun {
 public:
  explicit TWindowRun(TMainForm& form) : form_(form), parts_(form) {}

  // Runs one user action, then checks every invariant. moveTo: the slider
  // position a move goes to.
  template <typename TAction>
  void Act(const char* name, TActionKind kind, TAction action, int moveTo = 0) {
    const TRun& run = form_.Session().Run();
    const uint32_t seedBefore = form_.Session().StreamState();
    const std::optional<uint32_t> chosen = form_.ChosenSeed();
    if (kind == TActionKind::Move && run.Ready() && moveTo > run.Generated()) {
      // Checked before the move runs, so a runaway move is a finding, not a hang.
      const double draws = double(moveTo - run.Generated()) * run.Observations() * DrawsPerObservation(run.Dist());
      Expect(draws <= MaxDrawsPerAction, std::string(name) + " to " + std::to_string(moveTo) + " would draw " +
                                             std::to_string(draws) + " values");
    }
    const size_t messagesBefore = Messages.size();
    const auto startTime = std::chrono::steady_clock::now();
    try {
      action();
      // A long step or a save works on a thread, and the window's timer asks
      // after it every 50 ms: asked here each millisecond instead, as the
      // timer would, only sooner.
      while (form_.Session().Busy()) {
        QApplication::processEvents();
        emit parts_.Progress->Poll();
        if (form_.Session().Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    } catch (...) {
      Fail(std::string("an exception escaped ") + name);
    }
    const bool failed = Messages.size() != messagesBefore;
    for (size_t i = messagesBefore; i < Messages.size(); ++i)
      Expect(Messages[i].find("Unknown error") == std::string::npos, std::string("an unknown exception in ") + name);
    // No run, or a new one: nothing drawn is kept. (A Reset refused by
    // validation keeps the old run.)
    if (!run.Ready() || (kind == TActionKind::Reset && !failed)) rows_.clear();
    // A Reset that passes validation jumps to the seed chosen in Set Seed, if
    // any, and takes it.
    const bool jumped = kind == TActionKind::Reset && chosen && !form_.ChosenSeed();
    const uint32_t start = jumped ? *chosen : seedBefore;
    if (kind == TActionKind::Reset && !failed) Expect(run.Seed() == start, "the run did not start where it should");
    const uint64_t draws = CheckDraws(name, kind, start, failed);
    if (Trace)
      std::fprintf(stderr, "%-16s %7.1f ms draws %-10llu shown %3d slider %3d ready %d picture %dx%d%s\n", name,
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count(),
                   static_cast<unsigned long long>(draws), run.CurrentIter(), parts_.Bar->IterationSlider->value(),
                   run.Ready(), parts_.View->width(), parts_.View->height(), failed ? ("  message: " + Messages.back()).c_str() : "");
    Expect(draws <= MaxDrawsPerAction, std::string(name) + " drew " + std::to_string(draws) + " values");
    CheckRun(name);
    totalDraws_ += draws;
  }

  // Takes the run the window shows as the one to check on: its rows replayed
  // from its seed, each equal to the run's.
  void Adopt() {
    const TRun& run = form_.Session().Run();
    rows_.clear();
    if (!run.Ready()) return;
    const uint32_t after = form_.Session().StreamState();
    TProbDist dist = run.Dist();
    uint32_t state = run.Seed();
    std::vector<double> row(run.Observations()), kept(run.Observations());
    for (int it = 1; it <= run.Generated(); ++it) {
      for (double& x : row) x = dist.Sample(state);
      run.RowValues(it, kept.data());
      Expect(std::memcmp(row.data(), kept.data(), sizeof(double) * row.size()) == 0,
             "row " + std::to_string(it) + " of the opened lesson is not a fresh draw from its seed");
      rows_.push_back(row);
    }
    Expect(state == after, "the opened lesson's stream did not end right after its rows");
    CheckRun("opening the start lesson");
  }

  // True when the input has drawn its share.
  bool Spent() const { return totalDraws_ >= DrawsPerInput; }

  // True when moving the slider to k stays within the input's budget of draws
  // and kept observations (always true without a run: the move is ignored).
  bool Affordable(int k) const {
    const TRun& run = form_.Session().Run();
    if (!run.Ready() || k <= run.Generated()) return true;
    const double rows = k - run.Generated();
    return rows * run.Observations() * DrawsPerObservation(run.Dist()) <= double(DrawsPerInput - totalDraws_) &&
           double(k) * run.Observations() <= double(KeptValuesPerInput);
  }

 private:
  // Replays the rows the action drew, one Sample at a time where that is
  // cheap, from the state the action started with and the distribution the
  // run keeps; returns the draws the action made.
  uint64_t CheckDraws(const char* name, TActionKind kind, uint32_t seedBefore, bool failed) {
    // seedBefore: where the action's draws began.
    const TRun& run = form_.Session().Run();
    const std::string what = name;
    const uint32_t seedAfter = form_.Session().StreamState();
    uint64_t draws = 0;
    if (run.Ready()) {
      const int m = run.Observations();
      Expect(run.Generated() >= int(rows_.size()), what + ": rows drawn before were forgotten");
      TProbDist dist = run.Dist();
      uint32_t stream = seedBefore;
      std::vector<double> row(m), kept(m);
      for (int it = int(rows_.size()) + 1; it <= run.Generated(); ++it) {
        const uint32_t rowStart = stream;
        if (m * DrawsPerObservation(dist) <= PlainReplayDraws) {
          for (int j = 0; j < m; ++j) row[j] = dist.Sample(stream);
        } else {
          dist.SampleRowFrom(stream, row.data(), m);
        }
        draws += DrawsBetween(rowStart, stream);
        const uint32_t source = RandSeed;
        run.RowValues(it, kept.data());
        Expect(form_.Session().StreamState() == seedAfter && RandSeed == source,
               what + ": reading row " + std::to_string(it) + " moved the stream");
        Expect(std::memcmp(row.data(), kept.data(), sizeof(double) * m) == 0,
               what + ": row " + std::to_string(it) + " is not a fresh draw from where the stream stood");
        rows_.push_back(row);
      }
      // A failure in the middle of a row leaves the stream part-way through it.
      if (!failed) Expect(stream == seedAfter, what + ": the stream did not end right after the rows drawn");
    }
    if (failed || !run.Ready()) draws = DrawsBetween(seedBefore, seedAfter);
    // Nothing but a Reset or a move may draw.
    if (kind == TActionKind::Other) Expect(seedAfter == seedBefore, what + " drew values");
    return draws;
  }

  void CheckRun(const char* name) {
    const TRun& run = form_.Session().Run();
    const std::string where = std::string(" after ") + name;
    Expect(parts_.Bar->IterationNumber->text() == QString::number(parts_.Bar->IterationSlider->value()),
           "the label does not show the slider's position" + where);
    Expect(parts_.Bar->IterationSlider->isEnabled() == run.Ready(), "the slider is enabled without a run, or the reverse" + where);
    if (!run.Ready()) return;
    const int k = run.CurrentIter();
    const int m = run.Observations();
    Expect(k >= 1 && k <= run.Iterations(), "iteration shown out of range" + where);
    Expect(m >= 1 && m <= MaxObservations, "observation count out of range" + where);
    Expect(k == parts_.Bar->IterationSlider->value(), "the run does not show the slider's position" + where);
    Expect(run.Generated() >= k, "the iteration shown was never drawn" + where);

    const TRunShape& shape = run.Shape();
    const TProbDist& dist = run.Dist();
    // The population's mean and sd as the run reads them for z and t.
    const double mu = dist.HasMean() ? dist.Mean() : std::numeric_limits<double>::quiet_NaN();
    const double sigma = dist.HasFiniteVariance() ? static_cast<double>(FSqrt(dist.Variance()))
                                                  : std::numeric_limits<double>::infinity();
    std::vector<double> cum, statistics, compared, scratch;
    for (int it = 1; it <= k; ++it) {
      const std::vector<double>& row = rows_[it - 1];
      double sum = 0.0;  // column order, each partial sum stored as a double
      for (int j = 0; j < m; ++j) sum = static_cast<double>(static_cast<long double>(sum) + row[j]);
      Expect(std::isfinite(sum), "a row with no finite mean is counted" + where);
      if (shape.Statistic == TStatistic::Mean) {
        const double mean = static_cast<double>(static_cast<long double>(sum) / m);
        Expect(SameBits(mean, run.RowStatistic(it)), "the mean of row " + std::to_string(it) + " differs" + where);
      }
      const double statistic = RowStatistic(shape.Statistic, row.data(), m, sum, mu, sigma, scratch);
      Expect(SameBits(statistic, run.RowStatistic(it)), "the statistic of row " + std::to_string(it) + " differs" + where);
      if (shape.Compare > 0) {
        const int m2 = shape.Compare;
        const double first = RowStatistic(shape.Statistic, row.data(), m2, ColumnSum(row.data(), m2), mu, sigma, scratch);
        Expect(SameBits(first, run.RowCompare(it)), "the compared statistic of row " + std::to_string(it) + " differs" + where);
        compared.push_back(first);
      }
      cum.insert(cum.end(), row.begin(), row.end());
      statistics.push_back(statistic);
    }
    Expect(Counts(run.CumHist) == FreshCounts(run.CumHist, cum), "CumHist is not rows 1..k" + where);
    Expect(Counts(run.StatHist) == FreshCounts(run.StatHist, statistics), "StatHist is not the statistics 1..k" + where);
    if (shape.Compare > 0)
      Expect(Counts(run.CompareHist) == FreshCounts(run.CompareHist, compared), "CompareHist is not rows 1..k" + where);
    Expect(Counts(run.IndHist) == FreshCounts(run.IndHist, rows_[k - 1]), "IndHist is not row k" + where);
  }

public:
  // After Copy or Save Data: `data` holds the run as rows 1 .. k read back.
  void CheckDataText(const std::string& data) {
    const TRun& run = form_.Session().Run();
    if (!run.Ready()) return;
    std::istringstream text(data);
    std::string line;
    bool withValues = true;
    int params = 0;
    while (std::getline(text, line) && !line.empty()) {
      const size_t tab = line.find('\t');
      Expect(tab != std::string::npos, "a data header line without a tab: " + line);
      const std::string key = line.substr(0, tab), value = line.substr(tab + 1);
      if (key == "seed") Expect(value == std::to_string(run.Seed()), "the data's seed is not the run's");
      if (key == "observations") Expect(value == std::to_string(run.Observations()), "the data's count is wrong");
      if (key == "note") withValues = false;
      for (int slot : ParamSlots)
        if (UsesSlot(run.Dist().ParamSet, slot) && key == ParamKey(slot)) {
          ++params;
          Expect(SameBits(StrToFloat(value), run.Dist().Params[slot]), "parameter " + key + " does not read back");
        }
    }
    Expect(params == std::popcount(run.Dist().ParamSet), "the data does not give every parameter of the kind");
    std::getline(text, line);  // column titles
    int k = 0;
    while (std::getline(text, line)) {
      ++k;
      std::vector<std::string> cells;
      std::istringstream row(line);
      for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
      const std::string where = "data line " + std::to_string(k);
      const size_t first = run.Shape().Compare > 0 ? 3 : 2;  // the first value's column
      Expect(k <= run.CurrentIter() && cells.size() == (withValues ? first + run.Observations() : first),
             where + " has the wrong shape");
      Expect(cells[0] == std::to_string(k), where + " is not numbered " + std::to_string(k));
      const double statistics[] = {run.RowStatistic(k), run.RowCompare(k)};
      for (size_t c = 1; c < first; ++c) {
        const double statistic = statistics[c - 1];
        Expect(std::isfinite(statistic) ? SameBits(StrToFloat(cells[c]), statistic) : cells[c].empty(),
               where + ": a statistic does not read back");
      }
      if (withValues)
        for (int j = 0; j < run.Observations(); ++j)
          Expect(SameBits(StrToFloat(cells[first + j]), rows_[k - 1][j]), where + ": a value does not read back");
    }
    Expect(k == run.CurrentIter(), "the data does not hold the iterations shown");
  }

 private:
  TMainForm& form_;
  const TMainFormParts parts_;
  std::vector<std::vector<double>> rows_;  // rows 1 .. of the run, as replayed
  uint64_t totalDraws_ = 0;
};

// A user's scroll to position k (a repeated position is still a notification).
void Scroll(TMainForm& form, int k) {
  const TMainFormParts parts{form};
  if (parts.Bar->IterationSlider->sliderPosition() == k)
    parts.Bar->IterationSlider->triggerAction(QAbstractSlider::SliderMove);
  else
    parts.Bar->IterationSlider->setSliderPosition(k);
}

// Where Save Data writes: a scratch folder of this process.
QString SavePath() {
  static QTemporaryDir dir;
  return QDir(dir.path()).filePath(QStringLiteral("data.tsv"));
}

// What the platform sends a hidden window's widgets when it is shown, after
// any change of their sizes: the resize notifications, a widget's before its
// children's, so that each layout places the widgets in it before they learn
// their own size. The picture draws at its size on its notification.
void SendPendingResizes(QWidget& window) {
  QList<QWidget*> widgets = window.findChildren<QWidget*>();  // parents before their children
  widgets.prepend(&window);
  for (QWidget* widget : widgets) {
    if (!widget->testAttribute(Qt::WA_PendingResizeEvent)) continue;
    widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent event(widget->size(), QSize());
    QApplication::sendEvent(widget, &event);
  }
}

// The largest picture at the window's start: the window draws its picture
// again after nearly every action, at a cost that grows with its pixels, so
// an input that keeps the window's size sees a small one (about what the
// smallest window shows zoomed to 250 %). A resize gives the picture all the
// room the window's layout has for it.
constexpr QSize StartPictureLimit(240, 150);
constexpr QSize NoPictureLimit(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

// The window at `size` with a picture of at most `largest`, laid out and
// notified as the platform would: the picture draws if its size changed.
void LayOut(TMainForm& form, QSize size, QSize largest) {
  TPictureView& view = *TMainFormParts{form}.View;
  view.setMaximumSize(largest);
  form.resize(size);
  SendPendingResizes(form);
  // A hidden window's layout runs by itself only when its own widget is
  // resized, not when a widget in it changes its limits.
  view.parentWidget()->layout()->activate();
  SendPendingResizes(form);
}

}  // namespace

// The window's state at its start that a lesson does not set: the options of
// the View menu and the size.
struct TStartState {
  std::vector<std::pair<QAction*, bool>> Options;
  QSize Size;
};

// Starts the window over for the next input: the start lesson's run of one
// sample from seed 0, no population, the view options and size of a fresh
// window with its picture small again, and seed 0 chosen for the next Reset.
void StartOver(TMainForm& form, const TStartState& start) {
  const TMainFormParts parts{form};
  SetSeparator(false);
  LayOut(form, start.Size, StartPictureLimit);
  parts.Settings->SetPopulation(nullptr, QString());
  TLesson lesson;
  lesson.Settings.Seed = 0;
  lesson.Iteration = 1;
  form.OpenLesson(lesson, QStringLiteral("start"));
  for (const auto& [action, checked] : start.Options)
    if (action->isChecked() != checked) action->trigger();
  form.ChooseSeed(0);
  if (!Messages.empty()) Fail("the start lesson did not open: " + Messages.front());
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  Trace = std::getenv("SAMPLORA_FUZZ_TRACE") != nullptr;
  // Never destroyed, as the window it holds (see LLVMFuzzerTestOneInput).
  new QApplication(*argc, *argv);
  SetMessageHandler([](const std::string& text, const std::string& caption) {
    Messages.push_back(caption + ": " + text);
  });
  SetSaveFileNameHandler([](const std::string&, const std::string&, const std::string&) {
    return SavePath().toStdString();
  });
  for (uint64_t d : {uint64_t{0}, uint64_t{1}, uint64_t{12345}, uint64_t{0xFFFFFFFF}, DrawsPerInput})
    if (DrawsBetween(77, RandSkip(77, d)) != d) Fail("the draw counter is wrong");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Messages.clear();
  SetSeparator(false);
  // Never shown: showing costs a platform window and a paint of every
  // component; the resize notifications are sent by hand. Never destroyed:
  // it outlives the application's end.
  static TMainForm& form = *new TMainForm;
  const TMainFormParts parts{form};
  static const TStartState start = [&] {
    // The smallest window: every action redraws the picture, whose cost
    // grows with its pixels (a resize still reaches the largest).
    LayOut(form, form.minimumSize(), StartPictureLimit);
    TStartState state{{}, form.size()};
    for (QAction* option : {parts.Actions.Statistics, parts.Actions.TheoryCurve, parts.Actions.PopulationCurve,
                            parts.Actions.Caption, parts.Actions.SameAxis, parts.Actions.WholeNumberBins})
      state.Options.emplace_back(option, option->isChecked());
    return state;
  }();
  const auto startTime = std::chrono::steady_clock::now();
  StartOver(form, start);
  if (Trace)
    std::fprintf(stderr, "%-16s %7.1f ms\n", "start over",
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count());

  TWindowRun run(form);
  run.Adopt();
  const std::string script(reinterpret_cast<const char*>(data), size);
  int actions = 0;
  for (size_t lineStart = 0; lineStart < script.size() && actions < MaxActions && !run.Spent();) {
    size_t lineEnd = script.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = script.size();
    const std::string line = script.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
    ++actions;
    if (word == "seed" && !arg.empty()) {
      form.ChooseSeed(static_cast<uint32_t>(std::strtoull(arg.c_str(), nullptr, 10)));
    } else if (word == "comma" || word == "point") {
      run.Act(word.c_str(), TActionKind::Other, [&] { SetSeparator(word == "comma"); });
    } else if (word == "kind" && Number(arg) >= 0 && Number(arg) < DistKindCount) {
      run.Act("kind change", TActionKind::Other, [&] { parts.Settings->KindList->setCurrentIndex(Number(arg)); });
    } else if (QLineEdit* field = FieldNamed(form, word)) {
      run.Act("field edit", TActionKind::Other, [&] { field->setText(QString::fromStdString(arg)); });
    } else if (word == "paste") {
      QString values = QString::fromStdString(arg);
      values.replace(QLatin1Char(' '), QLatin1Char('\n'));
      QGuiApplication::clipboard()->setText(values);
      run.Act("Paste Population", TActionKind::Reset, [&] { parts.Populations->PasteAction->trigger(); });
    } else if (word == "reset") {
      run.Act("Reset", TActionKind::Reset, [&] { parts.Bar->ResetButton->click(); });
    } else if ((word == "move" || word == "cancelmove") && Number(arg) >= 1 && Number(arg) <= MaxSamples) {
      const int k = std::min(Number(arg), parts.Bar->IterationSlider->maximum());
      if (!parts.Bar->IterationSlider->isEnabled() || !run.Affordable(k)) continue;
      if (word == "move") {
        run.Act("slider move", TActionKind::Move, [&] { Scroll(form, k); }, k);
      } else {
        run.Act("cancelled move", TActionKind::Move, [&] {
          Scroll(form, k);
          if (form.Session().Busy()) parts.Progress->CancelButton->click();
        }, k);
      }
    } else if (word == "tick") {
      const int k = parts.Bar->IterationSlider->value() + 1;
      if (!run.Affordable(k)) continue;
      run.Act("Play tick", TActionKind::Move, [&] { form.PlayTick(); }, k);
    } else if (word == "setseed" || word == "samples") {
      TWholeNumberForm* dialog = word == "setseed" ? parts.SeedForm : parts.SamplesForm;
      run.Act(word == "setseed" ? "Set Seed" : "Samples", TActionKind::Other, [&] {
        dialog->ShowWith(0);
        dialog->Value->setText(QString::fromStdString(arg));
        dialog->OkClick();
        dialog->hide();
      });
    } else if (word == "zoom" && (arg == "in" || arg == "out" || arg == "reset")) {
      QAction* action = arg == "in" ? parts.Actions.ZoomIn : arg == "out" ? parts.Actions.ZoomOut : parts.Actions.ActualSize;
      run.Act("Zoom", TActionKind::Other, [&] { action->trigger(); });
    } else if (word == "view" && Number(arg) >= 0 && Number(arg) <= 3) {
      QAction* const options[] = {parts.Actions.Statistics, parts.Actions.TheoryCurve, parts.Actions.PopulationCurve,
                                  parts.Actions.Caption};
      run.Act("View option", TActionKind::Other, [&] { options[Number(arg)]->trigger(); });
    } else if (word == "statistic" && Number(arg) >= 0 && Number(arg) < StatisticCount) {
      run.Act("Statistic", TActionKind::Other, [&] { parts.Actions.StatisticChoices[Number(arg)]->trigger(); });
    } else if (word == "compare") {
      run.Act("Compare Sample Size", TActionKind::Other, [&] {
        parts.Actions.Compare->trigger();
        if (!parts.Shapes->CompareForm->isVisible()) return;
        parts.Shapes->CompareForm->Value->setText(QString::fromStdString(arg));
        parts.Shapes->CompareForm->OkClick();
        parts.Shapes->CompareForm->hide();
      });
    } else if (word == "wholebins" || word == "sameaxis") {
      QAction* action = word == "wholebins" ? parts.Actions.WholeNumberBins : parts.Actions.SameAxis;
      run.Act(word.c_str(), TActionKind::Other, [&] { action->trigger(); });
    } else if (word == "copy") {
      run.Act("Copy Data", TActionKind::Other, [&] { parts.Actions.CopyData->trigger(); });
      run.CheckDataText(QGuiApplication::clipboard()->text().toStdString());
    } else if (word == "save") {
      QFile::remove(SavePath());
      run.Act("Save Data", TActionKind::Other, [&] { parts.Actions.SaveData->trigger(); });
      QFile saved(SavePath());
      Expect(saved.exists() == form.Session().Run().Ready(), "Save Data wrote a file without a run, or none with one");
      if (saved.open(QIODevice::ReadOnly)) run.CheckDataText(saved.readAll().toStdString());
    } else if (word == "resize") {
      const size_t gap = arg.find(' ');
      const int width = Number(arg.substr(0, gap)), height = gap == std::string::npos ? -1 : Number(arg.substr(gap + 1));
      if (width >= 0 && width <= MaxWindowWidth && height >= 0 && height <= MaxWindowHeight)
        run.Act("resize", TActionKind::Other, [&] { LayOut(form, QSize(width, height), NoPictureLimit); });
    } else {
      --actions;  // not an action
    }
  }
  SetSeparator(false);
  if (Trace)
    std::fprintf(stderr, "%-16s %7.1f ms\n", "input",
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count());
  return 0;
}
