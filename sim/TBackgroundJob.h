#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>

// One piece of long work on a thread of its own (drawing many rows, writing a
// large file), with progress the owner polls and a cancel request the work
// checks. The thread samples at 64-bit x87 precision like the main thread.
// The owner's thread starts, polls, cancels and joins; only the work reports.
class TBackgroundJob {
 public:
  TBackgroundJob() = default;
  // Cancels and waits for unfinished work.
  ~TBackgroundJob();
  TBackgroundJob(const TBackgroundJob&) = delete;
  TBackgroundJob& operator=(const TBackgroundJob&) = delete;

  // Runs work(*this) on a new thread. Requires !Active(). An exception of the
  // work is kept for Error().
  void Start(std::function<void(TBackgroundJob&)> work);

  // True from Start until Join returns (also while finished but not joined).
  bool Active() const { return thread_.joinable(); }
  // True once the work has returned or thrown.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }

  // Asks the work to stop; it notices at its next CancelRequested().
  void RequestCancel() { cancel_.store(true); }
  bool CancelRequested() const { return cancel_.load(); }

  // Waits for the work to end; afterwards Error() holds its exception, if any.
  void Join();
  // RequestCancel, then Join.
  void Cancel();

  std::exception_ptr Error() const { return error_; }

  // Called by the work: `done` of `total` units finished.
  void SetProgress(int64_t done, int64_t total);
  // Share finished, 0 .. 1.
  double Progress() const;

 private:
  std::thread thread_;
  std::atomic<bool> finished_ = false;
  std::atomic<bool> cancel_ = false;
  std::atomic<int64_t> done_ = 0;
  std::atomic<int64_t> total_ = 1;
  std::exception_ptr error_;
};
