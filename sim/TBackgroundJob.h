#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>

#include "platform/Threads.h"

// One piece of long work (drawing many rows, writing a large file), done in
// slices, with progress the owner polls and a cancel request checked between
// slices. Where the build has threads (platform/Threads.h) the slices run one
// after another on a thread of their own, which samples at 64-bit x87
// precision like the main thread; without threads the owner runs them from
// its event loop through Advance, a few milliseconds at a time.
// The owner's thread starts, advances, polls, cancels and joins; only the work
// reports.
class TBackgroundJob {
 public:
  // Does a bounded part of the work; true once all of it is done.
  using TSlice = std::function<bool(TBackgroundJob&)>;

  // `threaded` false runs the slices only through Advance and Join, as a
  // build without threads does; tests use it to try that path anywhere.
  explicit TBackgroundJob(bool threaded = HasThreads) : threaded_(threaded) {}
  // Cancels and waits for unfinished work.
  ~TBackgroundJob();
  TBackgroundJob(const TBackgroundJob&) = delete;
  TBackgroundJob& operator=(const TBackgroundJob&) = delete;

  // Starts calling slice(*this) until it returns true, it throws or a cancel
  // is requested. Requires !Active(). An exception of the work is kept for
  // Error(). The slice is let go (with what it holds) before Join returns.
  void Start(TSlice slice);

  // Runs it once, slice after slice, in the calling thread; an exception
  // propagates. For work too small to be worth a thread.
  static void RunAtOnce(const TSlice& slice);

  // True from Start until Join returns (also while finished but not joined).
  bool Active() const { return active_; }
  // True once the work has returned or thrown.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }

  // Without threads: runs slices for about `budget` (at least one), unless
  // finished or cancelled. With threads the work goes on by itself: nothing.
  void Advance(std::chrono::milliseconds budget);

  // Asks the work to stop; it stops before its next slice.
  void RequestCancel() { cancel_.store(true); }
  bool CancelRequested() const { return cancel_.load(); }
  // Set once a cancel is asked for: for work inside a slice that looks at it
  // itself.
  const std::atomic<bool>& CancelFlag() const { return cancel_; }

  // Waits for the work to end (without threads: runs its remaining slices,
  // none after a cancel); afterwards Error() holds its exception, if any.
  void Join();
  // RequestCancel, then Join.
  void Cancel();

  std::exception_ptr Error() const { return error_; }

  // Called by the work: `done` of `total` units finished.
  void SetProgress(int64_t done, int64_t total);
  // Share finished, 0 .. 1.
  double Progress() const;

 private:
  // Runs one slice, keeping its exception; true when the work is over.
  bool RunSlice();

  const bool threaded_;
  TSlice slice_;
  std::thread thread_;
  bool active_ = false;
  std::atomic<bool> finished_ = false;
  std::atomic<bool> cancel_ = false;
  std::atomic<int64_t> done_ = 0;
  std::atomic<int64_t> total_ = 1;
  std::exception_ptr error_;
};
