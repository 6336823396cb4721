#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"
#include "sim/TSession.h"
#include "tests/ui/MainFormParts.h"
#include "ui/MainF.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"
#include "ui/widgets/MessageBox.h"

// A new shape for the largest run a teacher can ask for, 100,000 samples of
// 1000 values shown to the last: counted again on the calling thread, as the
// window once waited for it (TRun::Reshape), and through the session, where
// the window waits only until the recount has started (window_ms) and the
// rows are counted on a thread of their own. And Play's speed at 100 samples
// a second with a curve that takes long to draw.
namespace {

constexpr int LargeSamples = 100000;
constexpr int Observations = 1000;

struct TRecountCase {
  const char* name;
  TRunSettings settings;
  TRunShape to;
};

TRunSettings Large(TDistType kind, std::initializer_list<std::pair<int, double>> params) {
  TRunSettings s;
  s.Kind = kind;
  for (const auto& [slot, value] : params) s.Params[slot] = value;
  s.Observations = Observations;
  s.Samples = LargeSamples;
  s.Seed = 1;
  return s;
}

const TRecountCase Cases[] = {
    {"NormalToMedian", Large(dtNormal, {{SlotMu, 0}, {SlotSigmaSq, 1}}), {TStatistic::Median}},
    {"StudentTToMedian", Large(dtStudentT, {{SlotNu, 3}}), {TStatistic::Median}},
    {"BetaWholeNumberBins", Large(dtBeta, {{SlotAlpha, 2}, {SlotBeta, 5}}), {TStatistic::Mean, 0, false, true}},
};

// One session per case, shown to its last sample; made once, as it takes seconds.
TSession& LargeSession(const TRecountCase& c) {
  static std::map<const TRecountCase*, std::unique_ptr<TSession>> sessions;
  std::unique_ptr<TSession>& session = sessions[&c];
  if (!session) {
    session = std::make_unique<TSession>(1);
    session->Reset(c.settings);
    session->GoTo(LargeSamples);
    session->Finish();
  }
  if (session->Settings().Shape != TRunShape{}) {
    session->Reshape({});
    session->Finish();
  }
  return *session;
}

void BM_RecountAtOnce(benchmark::State& state, const TRecountCase* c) {
  TRun run;
  uint32_t stream = *c->settings.Seed;
  run.Reset(c->settings.Dist(), Observations, LargeSamples, c->settings.Bins, c->settings.MeanBins, stream);
  run.StepTo(LargeSamples, stream);
  for (auto _ : state) {
    run.Reshape(c->to);
    state.PauseTiming();
    run.Reshape({});
    state.ResumeTiming();
  }
}

void BM_RecountInSession(benchmark::State& state, const TRecountCase* c) {
  TSession& session = LargeSession(*c);
  double windowMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    session.Reshape(c->to);
    windowMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    session.Finish();
    state.PauseTiming();
    session.Reshape({});
    session.Finish();
    state.ResumeTiming();
  }
  state.counters["window_ms"] = windowMs;
}

// Play at 100 samples a second for two seconds, with the statistic's theory
// curve shown: the samples it went on by each second.
void BM_PlayStepsPerSecond(benchmark::State& state, TStatistic statistic) {
  SetMessageHandler([](const std::string& text, const std::string& caption) {
    std::cerr << "unexpected message box \"" << caption << "\": " << text << "\n";
    std::abort();
  });
  TMainForm form;
  const TMainFormParts parts(form);
  form.resize(1000, 600);
  form.show();
  QApplication::processEvents();
  parts.Settings->SetKind(dtExponential);
  parts.Bar->ObservationsField->setText(QStringLiteral("30"));
  for (QAction* speed : parts.Actions.Speeds)
    if (speed->data().toInt() == 100) speed->setChecked(true);
  if (!parts.Actions.TheoryCurve->isChecked()) parts.Actions.TheoryCurve->trigger();
  parts.Actions.StatisticChoices[StatisticIndex(statistic)]->trigger();
  constexpr int PlayMs = 2000;
  double perSecond = 0;
  for (auto _ : state) {
    form.ResetClick();
    form.PlayPauseClick();
    QEventLoop loop;
    QTimer::singleShot(PlayMs, &loop, &QEventLoop::quit);
    loop.exec();
    perSecond = (form.Session().Wanted() - 1) * 1000.0 / PlayMs;
    form.PlayPauseClick();
  }
  state.counters["steps_per_s"] = perSecond;
}

const bool Registered = [] {
  for (const TRecountCase& c : Cases) {
    benchmark::RegisterBenchmark((std::string("BM_RecountAtOnce/") + c.name).c_str(), BM_RecountAtOnce, &c)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2)
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("BM_RecountInSession/") + c.name).c_str(), BM_RecountInSession, &c)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2)
        ->UseRealTime();
  }
  const std::pair<const char*, TStatistic> curves[] = {
      {"Mean", TStatistic::Mean}, {"Median", TStatistic::Median}, {"Range", TStatistic::Range}};
  for (const auto& [name, statistic] : curves) {
    benchmark::RegisterBenchmark((std::string("BM_PlayStepsPerSecond/") + name).c_str(), BM_PlayStepsPerSecond,
                                 statistic)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
