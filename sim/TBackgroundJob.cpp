/*
 * Runs long work as repeated slices, either on a thread of its own or inside the owner's calls to
 * Advance and Join; both ways go through RunSlice, which ends the job on completion, exception or
 * cancel.
 */
#include "sim/TBackgroundJob.h"

#include "platform/FpuPrecision.h"

TBackgroundJob::~TBackgroundJob() { Cancel(); }

void TBackgroundJob::Start(TSlice slice) {
  finished_ = false;
  cancel_ = false;
  done_ = 0;
  total_ = 1;
  error_ = nullptr;
  slice_ = std::move(slice);
  active_ = true;
  if (threaded_) {
    thread_ = std::thread([this] {
      SetExtendedPrecision();
      while (!RunSlice()) {
      }
    });
  }
}

void TBackgroundJob::RunAtOnce(const TSlice& slice) {
  TBackgroundJob inPlace(false);
  while (!slice(inPlace)) {
  }
}

bool TBackgroundJob::RunSlice() {
  bool over = CancelRequested();
  if (!over) {
    try {
      over = slice_(*this);
    } catch (...) {
      error_ = std::current_exception();
      over = true;
    }
  }
  if (over) {
    slice_ = nullptr;  // what the work holds (an unfinished file) goes now
    // Stored last, with release: an owner that sees Finished() true also sees the final error_.
    finished_.store(true, std::memory_order_release);
  }
  return over;
}

void TBackgroundJob::Advance(std::chrono::milliseconds budget) {
  if (threaded_ || !active_ || Finished()) return;
  const auto end = std::chrono::steady_clock::now() + budget;
  while (!RunSlice() && std::chrono::steady_clock::now() < end) {
  }
}

void TBackgroundJob::Join() {
  if (!active_) return;
  if (threaded_) {
    thread_.join();
  } else {
    // Finished is tested first because slice_ is empty by then, and calling it would put
    // std::bad_function_call in error_.
    while (!Finished() && !RunSlice()) {
    }
  }
  active_ = false;
}

void TBackgroundJob::Cancel() {
  RequestCancel();
  Join();
}

void TBackgroundJob::SetProgress(int64_t done, int64_t total) {
  total_ = total > 0 ? total : 1;
  done_ = done;
}

double TBackgroundJob::Progress() const {
  // The loads can straddle a SetProgress: a new done of 150 over an old total of 100 gives 1.5,
  // returned as 1.
  const double share = static_cast<double>(done_.load()) / static_cast<double>(total_.load());
  return share < 0 ? 0 : share > 1 ? 1 : share;
}
