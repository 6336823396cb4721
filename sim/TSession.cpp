#include "sim/TSession.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <sstream>

#include "platform/AtomicFile.h"
#include "prob/TStatisticTheory.h"
#include "prob/theory/TWorkBudget.h"
#include "sim/TRunExport.h"

namespace {

// Text is written to the file in pieces of about this size.
constexpr std::streamoff SavePieceBytes = 1 << 20;
// Rows counted again between two looks at a cancel: some milliseconds of
// work at 1000 values a row, shared by the counting threads (one slice of the
// event loop's time without threads).
constexpr int RecountRows = HasThreads ? 4096 : 256;

std::string ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error.";
  }
}

// Adds `text` to what the report says went wrong: a save's failure and a
// step's in the same report are both said, neither in place of the other.
void AddError(TSessionReport& report, const std::string& text) {
  report.Error = report.Error.empty() ? text : report.Error + "\n" + text;
}

}  // namespace

TSession::TSession(uint32_t state) : state_(state) {}

// Both jobs work on this object through a captured this, so they have to end before its members
// go.
TSession::~TSession() { Cancel(); }

void TSession::Reset(const TRunSettings& settings) {
  Cancel();
  if (settings.Seed) state_ = *settings.Seed;
  wanted_ = 0;
  try {
    run_.Clear();
    const TProbDist dist = settings.Dist();
    run_.Reset(dist, settings.Observations, settings.Samples, settings.Bins, settings.MeanBins, state_,
               settings.Shape);
    settings_ = settings;
    settings_.Seed = run_.Seed();
    run_.StepTo(1, state_);
    wanted_ = 1;
  } catch (...) {
    run_.Clear();
    throw;
  }
}

TSession::TStep TSession::StartReset(const TRunSettings& settings) {
  Cancel();
  run_.Clear();
  wanted_ = 0;
  const TProbDist dist = settings.Dist();
  const TStatistic statistic = settings.Shape.Statistic;
  // A statistic the run refuses fails in Reset, at once.
  const bool possible = settings.Samples >= 1 && StatisticProblem(statistic, dist, settings.Observations).empty() &&
                        (settings.Shape.Compare <= 0 || settings.Shape.Compare >= settings.Observations ||
                         StatisticProblem(statistic, dist, settings.Shape.Compare).empty());
  const auto atOnce = [&](int m) {
    return m < 1 || m > MaxObservations || TStatisticTheory::SharedWithin(dist, statistic, m, ResetWorkAtOnce);
  };
  if (!possible || (atOnce(settings.Observations) && (settings.Shape.Compare <= 0 || atOnce(settings.Shape.Compare)))) {
    Reset(settings);
    return TStep::Shown;
  }
  if (settings.Seed) state_ = *settings.Seed;
  resetSettings_ = settings;
  resetState_ = state_;
  reset_ = std::make_unique<TRun>();
  // Nothing else runs beside it: the run shown is gone and nothing reads reset_.
  resetJob_.Start([this, dist, made = false](TBackgroundJob& job) mutable {
    const TRunSettings& s = resetSettings_;
    if (!made) {
      // A cancel ends theory's integrals within a few of their rules.
      const TWorkBudget stoppable(std::numeric_limits<int64_t>::max(), job.CancelFlag());
      reset_->Reset(dist, s.Observations, s.Samples, s.Bins, s.MeanBins, resetState_, s.Shape);
      made = true;
      return stoppable.Spent();
    }
    reset_->StepTo(1, resetState_);
    return true;
  });
  wanted_ = 1;
  return TStep::Running;
}

void TSession::EndReset(TSessionReport& report) {
  resetJob_.Join();
  report.ResetFinished = true;
  report.ResetError = resetJob_.Error();
  std::unique_ptr<TRun> made = std::move(reset_);
  if (report.ResetError) {
    wanted_ = 0;
    return;
  }
  run_ = std::move(*made);
  settings_ = resetSettings_;
  settings_.Seed = run_.Seed();
  state_ = resetState_;
  // An iteration asked for meanwhile (a lesson's sample) is shown now.
  const int k = wanted_;
  wanted_ = 1;
  try {
    GoTo(k);
  } catch (...) {
    AddError(report, ErrorText(std::current_exception()));
  }
}

TSession::TStep TSession::Reshape(const TRunShape& shape) {
  if (!run_.Ready()) return TStep::Unchanged;
  Cancel();  // also a recount toward another shape
  wanted_ = run_.CurrentIter();
  if (shape == run_.Shape()) return TStep::Unchanged;
  if (run_.CountsAlike(shape)) {
    run_.Reshape(shape);
    settings_.Shape = shape;
    return TStep::Unchanged;
  }
  return StartRecount(shape);
}

TSession::TStep TSession::StartRecount(const TRunShape& shape) {
  const int rows = run_.Tallied();
  recount_ = std::make_unique<TRun>();
  // The run shown is only read meanwhile: no step or Reset runs beside a recount.
  auto slice = [this, shape, rows, begun = false](TBackgroundJob& job) mutable {
    if (!begun) {
      recount_->BeginReshapeOf(run_, shape);
      begun = true;
    }
    recount_->TallyUpTo(std::min(recount_->Tallied() + RecountRows, rows));
    job.SetProgress(recount_->Tallied(), rows);
    if (recount_->Tallied() < rows) return false;
    uint32_t unused = 0;  // every row to show is drawn
    recount_->StepTo(run_.CurrentIter(), unused);
    return true;
  };
  if (DrawsToReach(run_.Generated() + rows) <= LongStepDraws) {
    try {
      TBackgroundJob::RunAtOnce(slice);
    } catch (...) {
      recount_.reset();
      throw;
    }
    TSessionReport report;
    EndRecount(report);
    return TStep::Shown;
  }
  recountJob_.Start(slice);
  return TStep::Running;
}

void TSession::EndRecount(TSessionReport& report) {
  report.ReshapeFinished = true;
  if (recountJob_.Active()) {
    recountJob_.Join();
    report.ReshapeError = recountJob_.Error();
  }
  if (!report.ReshapeError) {
    run_ = std::move(*recount_);
    settings_.Shape = run_.Shape();
  }
  recount_.reset();
  // The slider may have moved meanwhile.
  const int k = wanted_;
  wanted_ = run_.CurrentIter();
  try {
    GoTo(k);
  } catch (...) {
    AddError(report, ErrorText(std::current_exception()));
  }
}

void TSession::Clear() {
  Cancel();
  run_.Clear();
  wanted_ = 0;
}

double TSession::DrawsToReach(int k) const {
  const TProbDist& dist = run_.Dist();
  const int slot = KindRow(dist.DistType).TrialsSlot;
  const double trials = slot ? std::max(1.0, dist.Params[slot]) : 1.0;
  return double(k - run_.Generated()) * run_.Observations() * trials;
}

TSession::TStep TSession::GoTo(int k) {
  if (Resetting()) {
    wanted_ = std::clamp(k, 1, resetSettings_.Samples);
    return TStep::Running;
  }
  if (!run_.Ready()) return TStep::Unchanged;
  k = std::clamp(k, 1, run_.Iterations());
  if (Stepping()) {
    wanted_ = k;
    stepTarget_ = k;  // the drawing thread goes on to k, or stops early
    return TStep::Running;
  }
  if (Recounting()) {
    wanted_ = k;
    return TStep::Running;
  }
  if (k == run_.CurrentIter()) {
    wanted_ = k;
    return TStep::Unchanged;
  }
  if (k > run_.Generated() && DrawsToReach(k) > LongStepDraws) {
    wanted_ = k;
    StartLongStep(k);
    return TStep::Running;
  }
  try {
    run_.StepTo(k, state_);
  } catch (...) {
    wanted_ = run_.CurrentIter();
    throw;
  }
  wanted_ = k;
  return TStep::Shown;
}

void TSession::StartLongStep(int k) {
  stepTarget_ = k;
  stepState_ = state_;
  const int first = run_.Generated();
  stepJob_.Start([this, first](TBackgroundJob& job) {
    if (run_.Generated() >= stepTarget_) return true;
    const int target = stepTarget_;  // GoTo may move it meanwhile
    run_.DrawRowsUpTo(std::min(run_.Generated() + run_.StepPieceRows(), target), stepState_);
    job.SetProgress(run_.Generated() - first, target - first);
    return run_.Generated() >= stepTarget_;
  });
}

double TSession::Progress() const {
  double progress = 0;
  int jobs = 0;
  for (const TBackgroundJob* job : {&stepJob_, &recountJob_, &saveJob_, &resetJob_}) {
    if (!job->Active()) continue;
    progress += job->Progress();
    ++jobs;
  }
  return jobs > 0 ? progress / jobs : 0.0;
}

void TSession::ShowWanted(TSessionReport& report) {
  try {
    // The rows are drawn: this only counts, and draws nothing when the step
    // ended short of Wanted().
    const int k = std::min(wanted_, run_.Generated());
    if (k >= 1 && k != run_.CurrentIter()) run_.StepTo(k, state_);
  } catch (...) {
    AddError(report, ErrorText(std::current_exception()));
  }
  wanted_ = run_.CurrentIter();
}

TSessionReport TSession::Poll() {
  resetJob_.Advance(SliceTime);
  stepJob_.Advance(SliceTime);
  recountJob_.Advance(SliceTime);
  saveJob_.Advance(SliceTime);
  return Complete(false);
}

TSessionReport TSession::Finish() { return Complete(true); }

TSessionReport TSession::Complete(bool wait) {
  TSessionReport report;
  // A finished Reset may go on into a long step to the iteration wanted.
  if (resetJob_.Active() && (wait || resetJob_.Finished())) EndReset(report);
  if (saveJob_.Active() && (wait || saveJob_.Finished())) {
    saveJob_.Join();
    report.SaveFinished = true;
    if (!saveError_.empty()) AddError(report, SaveErrorText(savePath_, saveError_));
    else report.SavedPath = savePath_;
  }
  // A save still reading the run shown keeps it in place until it ends. The
  // recount goes before the step, which it may start to reach Wanted().
  if (recountJob_.Active() && !saveJob_.Active() && (wait || recountJob_.Finished())) EndRecount(report);
  if (stepJob_.Active() && (wait || stepJob_.Finished())) {
    stepJob_.Join();
    state_ = stepState_;
    report.StepFinished = true;
    if (stepJob_.Error()) {
      AddError(report, ErrorText(stepJob_.Error()));
      wanted_ = run_.CurrentIter();
    } else {
      ShowWanted(report);
    }
  }
  return report;
}

void TSession::Cancel() {
  if (resetJob_.Active()) {
    // No run, as after a failed Reset; the stream stays where it started,
    // so that the same Reset again makes the same run.
    resetJob_.Cancel();
    reset_.reset();
    wanted_ = 0;
  }
  if (stepJob_.Active()) {
    stepJob_.Cancel();
    state_ = stepState_;  // rows drawn so far stay drawn; the stream goes on after them
    wanted_ = run_.CurrentIter();
  }
  if (recountJob_.Active()) {
    recountJob_.Cancel();
    recount_.reset();  // the run shown never left its old shape
    wanted_ = run_.CurrentIter();
  }
  if (saveJob_.Active()) {
    saveJob_.Cancel();
    saveError_.clear();
  }
}

std::string TSession::DataText(char separator, size_t maxBytes) const {
  const int last = run_.CurrentIter();
  std::ostringstream text;
  WriteRunData(text, run_, DistListTexts[run_.Dist().DistType], separator, last,
               RunDataSizeBound(run_, last) <= maxBytes);
  return text.str();
}

std::string TSession::Save(const std::string& path, char separator) {
  const int last = run_.CurrentIter();
  savePath_ = path;
  saveError_.clear();
  // The rows are drawn again from their start states and written in pieces,
  // one piece a slice; the file goes (unfinished, discarded) with the slice.
  auto file = std::make_shared<TAtomicFile>(path);
  auto piece = std::make_shared<std::ostringstream>();
  auto next = std::make_shared<int>(0);  // the next row to write; 0: the head first
  auto slice = [this, file, piece, next, last, separator](TBackgroundJob& job) {
    if (*next == 0) {
      if (!file->Open()) return Failed(*file, job);
      WriteRunDataHead(*piece, run_, DistListTexts[run_.Dist().DistType], separator, true);
      *next = 1;
    }
    WriteRunDataRows(*piece, run_, separator, *next, last, true, [&](int k) {
      *next = k + 1;
      return piece->tellp() < SavePieceBytes;
    });
    job.SetProgress(*next - 1, last);
    const std::string text = piece->str();
    piece->str({});
    if (!file->Write(text)) return Failed(*file, job);
    if (*next <= last) return false;
    return file->Commit() || Failed(*file, job);
  };
  if (double(last) * run_.Observations() <= LongStepDraws) {
    TBackgroundJob::RunAtOnce(slice);
    return saveError_.empty() ? std::string() : SaveErrorText(path, saveError_);
  }
  saveJob_.Start(slice);
  return {};
}

bool TSession::Failed(TAtomicFile& file, const TBackgroundJob& job) {
  if (!job.CancelRequested()) saveError_ = file.Error();
  file.Discard();
  return true;
}
