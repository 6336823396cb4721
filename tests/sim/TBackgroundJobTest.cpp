#include "sim/TBackgroundJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

// A job of `total` slices that counts them and holds `held` while it lives.
TBackgroundJob::TSlice Counting(std::atomic<int>& done, int total, std::shared_ptr<int> held) {
  return [&done, total, held](TBackgroundJob& job) {
    job.SetProgress(++done, total);
    return done == total;
  };
}

}  // namespace

// The same contract on a thread and from the owner's calls alone (the page).
TEST(BackgroundJobTest, RunsEverySliceOnceReportsProgressAndLetsGoOfItsWork) {
  for (const bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "threaded" : "sliced");
    TBackgroundJob job(threaded);
    std::atomic<int> done = 0;
    auto held = std::make_shared<int>(0);
    job.Start(Counting(done, 50, held));
    EXPECT_TRUE(job.Active());
    if (!threaded) {
      job.Advance(std::chrono::milliseconds(0));  // at least one slice, here exactly one
      EXPECT_EQ(done, 1);
      EXPECT_DOUBLE_EQ(job.Progress(), 1.0 / 50);
    }
    job.Join();
    EXPECT_FALSE(job.Active());
    EXPECT_TRUE(job.Finished());
    EXPECT_EQ(done, 50);
    EXPECT_DOUBLE_EQ(job.Progress(), 1.0);
    EXPECT_EQ(held.use_count(), 1) << "the finished work is still held";
    EXPECT_FALSE(job.Error());
  }
}

TEST(BackgroundJobTest, ACancelStopsBeforeTheNextSliceAndAnErrorIsKept) {
  for (const bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "threaded" : "sliced");
    TBackgroundJob job(threaded);
    std::atomic<int> done = 0;
    auto held = std::make_shared<int>(0);
    job.Start([&done, held](TBackgroundJob& j) {
      ++done;
      if (done == 3) j.RequestCancel();  // as the owner would, between slices
      return false;
    });
    job.Join();
    EXPECT_EQ(done, 3);
    EXPECT_EQ(held.use_count(), 1) << "a cancelled work is still held";

    job.Start([](TBackgroundJob&) -> bool { throw std::runtime_error("disk full"); });
    job.Advance(std::chrono::milliseconds(5));
    job.Join();
    ASSERT_TRUE(job.Error());
    EXPECT_THROW(std::rethrow_exception(job.Error()), std::runtime_error);
  }
}
