/*
 * Helper threads run one piece of work at a time in shares, started at the first run and asleep
 * between runs. start() publishes the work and a new run number under the mutex; each helper runs
 * its share, records its failure and counts itself out. wait() sleeps until that count is zero,
 * then rethrows.
 */
#include "services/worker_team.h"

#include <signal.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace kuwake::services {

// Clamped before subtracting: an unknown processor count (0) still gives 1 share, 4 give 3, 16
// give 8.
WorkerTeam::WorkerTeam()
    : shareCount_(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, kMaxShares + 1) -
                  1),
      failures_(shareCount_) {}

WorkerTeam::~WorkerTeam() {
  {
    std::unique_lock lock(mutex_);
    // ending_ is tested first in helperLoop(), so setting it mid-run could make a helper not yet
    // awake skip its share.
    helpersDone_.wait(lock, [this] { return helpersRunning_ == 0; });
    ending_ = true;
  }
  runStarted_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void WorkerTeam::startHelpers() {
  // Threads inherit the signal mask of the thread that starts them.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    while (helpers_.size() < shareCount_) {
      helpers_.emplace_back(&WorkerTeam::helperLoop, this, helpers_.size());
    }
  } catch (const std::system_error&) {
    // The system has no more threads to give: fewer shares, or none of our own.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  // Never 0: with no helpers, the next start() still finds too few and tries again.
  shareCount_ = std::max<std::size_t>(helpers_.size(), 1);
}

void WorkerTeam::start(const Work& work) {
  if (helpers_.size() < shareCount_) startHelpers();
  if (helpers_.empty()) {
    // No thread could be started: the caller does the work itself.
    try {
      work(0, 1);
      failures_[0] = nullptr;
    } catch (...) {
      failures_[0] = std::current_exception();
    }
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    work_ = &work;
    ++runNumber_;
    helpersRunning_ = helpers_.size();
    std::fill(failures_.begin(), failures_.end(), nullptr);
  }
  runStarted_.notify_all();
}

void WorkerTeam::wait() {
  {
    std::unique_lock lock(mutex_);
    helpersDone_.wait(lock, [this] { return helpersRunning_ == 0; });
  }
  for (std::exception_ptr& failure : failures_) {
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
  }
}

void WorkerTeam::helperLoop(std::size_t share) {
  std::uint64_t runsSeen = 0;
  for (;;) {
    const Work* work = nullptr;
    std::size_t shareCount = 0;
    {
      std::unique_lock lock(mutex_);
      // Comparing numbers lets a helper that missed the notify still find its run (0 seen, run 1
      // published) and never repeat one.
      runStarted_.wait(lock, [&] { return ending_ || runNumber_ != runsSeen; });
      if (ending_) return;
      runsSeen = runNumber_;
      work = work_;
      shareCount = shareCount_;
    }
    std::exception_ptr failure;
    try {
      (*work)(share, shareCount);
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    failures_[share] = failure;
    if (--helpersRunning_ == 0) helpersDone_.notify_one();
  }
}

}  // namespace kuwake::services
