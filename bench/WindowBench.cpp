#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "lesson/TLesson.h"
#include "prob/TProbDistDef.h"
#include "prob/kinds/Beta.h"
#include "tests/ui/MainFormParts.h"
#include "ui/MainF.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/TTrackBar.h"

// The heaviest settings a teacher can choose: 500 samples of 1000 binomial(1000, 0.5).
namespace {

constexpr int Rows = 500;
constexpr int Columns = 1000;

TProbDist HeavyBinomial() {
  TProbDist dist;
  dist.SetDistType(dtBinomial);
  dist.Params[SlotN] = 1000;
  dist.Params[SlotP] = 0.5;
  return dist;
}

void BM_SampleRows(benchmark::State& state) {
  TProbDist dist = HeavyBinomial();
  std::vector<double> rows(size_t{Rows} * Columns);
  uint32_t stream = 1;
  for (auto _ : state) {
    for (int k = 0; k < Rows; ++k) dist.SampleRowFrom(stream, &rows[size_t(k) * Columns], Columns);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_SampleRows)->Unit(benchmark::kMillisecond);

void BM_SampleRowsPlain(benchmark::State& state) {
  TProbDist dist = HeavyBinomial();
  std::vector<double> rows(size_t{Rows} * Columns);
  uint32_t stream = 1;
  for (auto _ : state) {
    for (double& x : rows) x = dist.Sample(stream);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_SampleRowsPlain)->Unit(benchmark::kMillisecond);

// A main window on the offscreen platform; any message box ends the benchmark.
class TWindow {
 public:
  TWindow(int kind, const char* n, const char* p) {
    SetMessageHandler([](const std::string& text, const std::string& caption) {
      std::cerr << "unexpected message box \"" << caption << "\": " << text << "\n";
      std::abort();
    });
    Form.resize(1000, 600);
    Form.show();
    QApplication::processEvents();
    FormParts.Settings->KindList->setCurrentIndex(kind);
    FormParts.Settings->ParamField(SlotN)->setText(n);
    FormParts.Settings->ParamField(SlotP)->setText(p);
    FormParts.Bar->ObservationsField->setText(QString::number(Columns));
  }

  void Reset() { Form.ResetClick(); }

  // What a user's scroll to `position` does, until the picture shows it (a
  // long step draws on its own thread).
  void MoveTo(int position) {
    FormParts.Bar->IterationSlider->setValue(position);
    Form.OnIterationChosen(position);
    Form.FinishBackgroundWork();
  }

  TMainForm Form;
  const TMainFormParts FormParts{Form};
};

void BM_WorstStep(benchmark::State& state) {
  TWindow window(dtBinomial, "1000", "0.5");
  for (auto _ : state) {
    // Without this, later iterations would begin at sample 500 and the move would have nothing
    // left to step through.
    window.Reset();
    window.MoveTo(Rows);
  }
}
BENCHMARK(BM_WorstStep)->Unit(benchmark::kMillisecond);

void BM_DragBackAndForth(benchmark::State& state) {
  TWindow window(dtBinomial, "1000", "0.5");
  // The run is made once, before timing. An iteration then covers two moves, from sample 500 back
  // to 1 and forward to 500 again.
  window.Reset();
  window.MoveTo(Rows);
  for (auto _ : state) {
    window.MoveTo(1);
    window.MoveTo(Rows);
  }
}
BENCHMARK(BM_DragBackAndForth)->Unit(benchmark::kMillisecond);

// A drag over a lesson whose curve theory works out: a move of the slider by
// one sample, with the picture redrawn, the curve's values being those of the
// run and its shape, which no move changes.
TLesson CurveLesson(TDistType kind, TStatistic statistic, bool population) {
  TLesson lesson;
  lesson.Settings.Kind = kind;
  lesson.Settings.Observations = Columns;
  lesson.Settings.Seed = 1;
  lesson.Settings.Shape = {statistic};
  lesson.Settings.Params[SlotAlpha] = 2;  // beta(2, 5)
  lesson.Settings.Params[SlotBeta] = 5;
  lesson.View.TheoryCurve = true;
  lesson.View.PopulationCurve = population;
  return lesson;
}

void BM_DragWithCurve(benchmark::State& state, TDistType kind, TStatistic statistic, bool population) {
  TWindow window(dtBinomial, "10", "0.5");
  window.Form.OpenLesson(CurveLesson(kind, statistic, population), QStringLiteral("bench"));
  window.Form.FinishBackgroundWork();
  int k = Rows;
  for (auto _ : state) {
    k = k == Rows ? Rows - 1 : Rows;
    window.MoveTo(k);
  }
}
BENCHMARK_CAPTURE(BM_DragWithCurve, ExponentialMedian, dtExponential, TStatistic::Median, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DragWithCurve, NormalMixtureMedian, dtNormalMixture, TStatistic::Median, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DragWithCurve, StudentTMedian, dtStudentT, TStatistic::Median, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DragWithCurve, StudentTMedianPopulation, dtStudentT, TStatistic::Median, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DragWithCurve, ExponentialMean, dtExponential, TStatistic::Mean, true)
    ->Unit(benchmark::kMillisecond);

// Opening a lesson of 500 samples of 1000 values with its curve for the
// first time, until the window has painted it, and until the curve is there
// too. The kind's first parameter moves by a few parts in 10^12 each time,
// so that no theory built before is found.
void BM_OpenLesson(benchmark::State& state, TDistType kind, TStatistic statistic, bool whole) {
  TWindow window(dtBinomial, "10", "0.5");
  TLesson lesson = CurveLesson(kind, statistic, false);
  for (auto _ : state) {
    const int slot = KindRow(kind).Params[0].Slot;
    lesson.Settings.Params[slot] *= 1 + 1e-12;
    window.Form.OpenLesson(lesson, QStringLiteral("bench"));
    QApplication::processEvents();
    if (whole) window.Form.FinishBackgroundWork();
  }
  window.Form.FinishBackgroundWork();
}
const bool OpenLessonRegistered = [] {
  const std::tuple<const char*, TDistType, TStatistic> lessons[] = {
      {"StudentTMedian", dtStudentT, TStatistic::Median},
      {"NormalMixtureMedian", dtNormalMixture, TStatistic::Median},
      {"GammaMedian", dtGamma, TStatistic::Median},
      {"Beta25Median", dtBeta, TStatistic::Median},
      {"ExponentialMean", dtExponential, TStatistic::Mean}};
  for (const auto& [name, kind, statistic] : lessons)
    for (const bool whole : {false, true})
      benchmark::RegisterBenchmark((std::string("BM_OpenLesson/") + name + (whole ? "/curve" : "/paint")).c_str(),
                                   BM_OpenLesson, kind, statistic, whole)
          ->Unit(benchmark::kMillisecond);
  return true;
}();

void BM_FullRun(benchmark::State& state, TDistType kind) {
  // All kinds get the texts 10 and 0.5 in the n and p fields; other parameters keep what the form
  // starts with.
  TWindow window(kind, "10", "0.5");
  for (auto _ : state) {
    window.Reset();
    window.MoveTo(Rows);
  }
}

const bool FullRunsRegistered = [] {
  const std::pair<const char*, TDistType> kinds[] = {
      {"Bernoulli", dtBernoulli}, {"Binomial", dtBinomial}, {"Exponential", dtExponential}, {"Geometric", dtGeometric},
      {"Lognormal", dtLognormal}, {"Normal", dtNormal},           {"Uniform", dtUniform}};
  for (const auto& [name, kind] : kinds) {
    benchmark::RegisterBenchmark((std::string("BM_FullRun/") + name).c_str(), BM_FullRun, kind)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
