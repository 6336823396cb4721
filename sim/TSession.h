#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "platform/Threads.h"
#include "sim/TBackgroundJob.h"
#include "sim/TRun.h"
#include "sim/TSettings.h"

// What finished background work left for the owner to show.
struct TSessionReport {
  // A Reset whose law was worked out in the background ended: the run is
  // Ready() at Wanted(), or, with ResetError (what Reset would have thrown),
  // there is none.
  bool ResetFinished = false;
  std::exception_ptr ResetError;
  bool StepFinished = false;  // a long step ended: the run shows Wanted() unless Error says why not
  // A recount ended: the run shows its new shape, or, with ReshapeError (what
  // TRun::Reshape would have thrown), still its old one.
  bool ReshapeFinished = false;
  std::exception_ptr ReshapeError;
  bool SaveFinished = false;
  std::string SavedPath;  // where a finished save wrote its file; empty when it failed
  std::string Error;  // the message of a failed step or save, empty when all went well
};

// The demonstration without a window: the settings in force, the run, the
// random stream that every Reset continues, and the long work (drawing many
// rows, counting them again for a new shape, writing a large data file) in
// the background
// (TBackgroundJob: on threads of their own where the build has threads).
// The owner's thread calls every method; while Busy() it polls Poll() to
// finish what has ended. The run may be read (drawn) while a long step runs:
// only rows beyond the one shown are being drawn.
class TAtomicFile;

class TSession {
 public:
  // A session without a run whose stream starts at `state`.
  explicit TSession(uint32_t state);
  // Cancels and waits for background work.
  ~TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // What a step or a reshape did to the run shown.
  enum class TStep { Shown, Running, Unchanged };

  // Starts a new run from `settings` (which must have passed CheckSettingValues) and
  // shows iteration 1; stops any background work first. The stream restarts
  // from settings.Seed when it has one, else continues. On failure nothing of
  // the old or the new run remains (Ready() is false) and the error propagates.
  void Reset(const TRunSettings& settings);
  // Reset for a window that must answer meanwhile: Shown when the run is
  // made at once (theory's laws remembered, or within ResetWorkAtOnce of
  // their integrals), else Running: the laws and then the run are made in
  // the background, with no run meanwhile (Ready() false), until Poll
  // reports ResetFinished; GoTo then asks for the iteration to show once it
  // is made, and Cancel leaves no run. The run is the one Reset makes.
  // Throws as Reset when made at once.
  TStep StartReset(const TRunSettings& settings);
  // The integrand evaluations StartReset spends on theory before it goes on
  // in the background: some milliseconds, the same count on every machine.
  static constexpr int64_t ResetWorkAtOnce = 20000;

  // Shows the run as `shape` says (TRun::Reshape), after stopping background
  // work; the rows, the stream and the iteration shown stay. Unchanged without
  // a run or when the shape counts as the run's does (TRun::CountsAlike: it is
  // taken, nothing is counted again); Shown when counted again at once;
  // Running when that takes more than LongStepDraws draws: the run keeps its
  // old shape, whole and shown, until Poll reports ReshapeFinished, and
  // Cancel leaves it so. Throws as TRun::Reshape when counted at once, the
  // run then unchanged.
  TStep Reshape(const TRunShape& shape);

  // Stops background work and forgets the run.
  void Clear();

  bool Ready() const { return run_.Ready(); }
  // The run shown, for the views to read.
  const TRun& Run() const { return run_; }
  // The settings of the run shown. Requires Ready().
  const TRunSettings& Settings() const { return settings_; }

  // The iteration the user asked for last: the one shown, or the one a long
  // step is drawing toward. 0 without a run.
  int Wanted() const { return wanted_; }

  // Asks for iteration k (clamped to 1 .. Iterations()). A step that needs at
  // most LongStepDraws random draws is made at once (Shown); a longer one
  // starts or retargets the background step (Running). Throws when a step made
  // at once fails: the run and Wanted() then stay at the last good iteration.
  // Unchanged when k is already shown or there is no run. While a recount
  // runs, Running: the run goes to k once counted.
  TStep GoTo(int k);

  // Random draws beyond which a step or save runs in the background: a tenth
  // of a second or so. A page without threads draws a hundred times slower
  // (its x87 arithmetic is software) and would not answer meanwhile.
  static constexpr double LongStepDraws = HasThreads ? 1e7 : 1e5;
  // Without threads, how long one Poll works on each job: the window polls
  // every 50 ms, so it stays responsive.
  static constexpr std::chrono::milliseconds SliceTime{35};

  bool Stepping() const { return stepJob_.Active(); }
  bool Saving() const { return saveJob_.Active(); }
  bool Recounting() const { return recountJob_.Active(); }
  bool Resetting() const { return resetJob_.Active(); }
  bool Busy() const { return Stepping() || Saving() || Recounting() || Resetting(); }
  // The share done of the running work, 0 .. 1 (0 when idle).
  double Progress() const;
  // Without threads, first works on the running jobs for up to SliceTime each.
  // Finishes what has ended: a finished step counts its rows in and shows
  // Wanted(); a finished save reports its failure. Work still running is left
  // alone.
  TSessionReport Poll();
  // Waits for all background work, then finishes it as Poll does.
  TSessionReport Finish();
  // Stops all background work: a step keeps the rows drawn so far and the run
  // stays at the iteration shown; a recount leaves the run in its old shape;
  // a save leaves no file.
  void Cancel();

  // The state the next Reset without a seed starts from.
  uint32_t StreamState() const { return state_; }

  // The data text of iterations 1 .. the one shown (see sim/TRunExport.h),
  // with the observations when it stays within maxBytes, else means only.
  // Requires Ready().
  std::string DataText(char separator, size_t maxBytes) const;
  // Writes the full data text of iterations 1 .. the one shown to `path`, all
  // or nothing. A small file is written at once and its failure returned as a
  // message; a large one is written in the background (its failure comes from
  // Poll) and the empty string is returned. Requires Ready() and !Saving().
  std::string Save(const std::string& path, char separator);

 private:
  // Finishes the jobs that have ended, or with `wait` all of them.
  TSessionReport Complete(bool wait);
  void StartLongStep(int k);
  // Counts the rows again for `shape` into recount_, at once or in the background.
  TStep StartRecount(const TRunShape& shape);
  // Takes a finished recount's run, or its failure, into `report`.
  void EndRecount(TSessionReport& report);
  // Takes a finished background Reset's run, or its failure, into `report`.
  void EndReset(TSessionReport& report);
  // Shows Wanted() once its rows are drawn; reports a failure in `report`.
  void ShowWanted(TSessionReport& report);
  double DrawsToReach(int k) const;
  // Ends a save that failed or was cancelled: keeps the failure's reason
  // unless cancelled, drops the file. True, as the slice that ends the work.
  bool Failed(TAtomicFile& file, const TBackgroundJob& job);

  TRunSettings settings_;
  TRun run_;
  uint32_t state_;
  int wanted_ = 0;

  // After run_: each cancels and joins before the run goes away.
  TBackgroundJob stepJob_;
  std::atomic<int> stepTarget_ = 0;
  uint32_t stepState_ = 0;  // the stream while stepJob_ draws; state_ again after
  std::unique_ptr<TRun> recount_;  // the run counted again for its new shape
  TBackgroundJob recountJob_;
  std::unique_ptr<TRun> reset_;  // the run a background Reset makes
  TRunSettings resetSettings_;
  uint32_t resetState_ = 0;  // the stream while resetJob_ draws iteration 1
  TBackgroundJob resetJob_;
  TBackgroundJob saveJob_;
  std::string savePath_;
  std::string saveError_;  // why the background save failed
};

