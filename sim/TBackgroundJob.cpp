/*
 * Runs the work on one thread and shares its outcome, cancel request and progress with the owner
 * through members.
 */
#include "sim/TBackgroundJob.h"

#include "platform/FpuPrecision.h"

TBackgroundJob::~TBackgroundJob() { Cancel(); }

void TBackgroundJob::Start(std::function<void(TBackgroundJob&)> work) {
  finished_ = false;
  cancel_ = false;
  done_ = 0;
  total_ = 1;
  error_ = nullptr;
  thread_ = std::thread([this, work = std::move(work)] {
    SetExtendedPrecision();
    try {
      work(*this);
    } catch (...) {
      error_ = std::current_exception();
    }
    // Stored last, with release order, so an owner that sees Finished() also sees error_.
    finished_.store(true, std::memory_order_release);
  });
}

void TBackgroundJob::Join() {
  if (thread_.joinable()) thread_.join();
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
  const double share = static_cast<double>(done_.load()) / static_cast<double>(total_.load());
  // The counters are read separately, so an old `done` may meet a new total; the clamp bounds the
  // share.
  return share < 0 ? 0 : share > 1 ? 1 : share;
}
