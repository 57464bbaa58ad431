// WorkerTeam: helper threads, one per processor but the caller's, that run one piece of
// work in shares while the caller goes on; it waits when it needs the result. Helpers take
// no signals (every signal reaches the main thread) and rethrow a share's failure on wait.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kuwake::services {

class WorkerTeam {
 public:
  using Work = std::function<void(std::size_t share, std::size_t shareCount)>;

  WorkerTeam();
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;
  // Lets a run in progress finish, then ends the helpers.
  ~WorkerTeam();

  // Starts work(share, shareCount) on every helper, share from 0 to shareCount - 1: one
  // helper for each processor but the caller's, at least one and at most kMaxShares.
  // work must stay valid until wait(). REQUIRES: no run in progress.
  void start(const Work& work);
  // Waits until every share of the run in progress has returned; rethrows the exception
  // of the lowest share that threw. Does nothing when no run is in progress.
  void wait();

  // Beyond this many, the part of a conversion that stays on one thread decides its time.
  static constexpr std::size_t kMaxShares = 8;

 private:
  void startHelpers();
  void helperLoop(std::size_t share);

  std::size_t shareCount_;
  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable runStarted_;   // a new run, or the end of the team
  std::condition_variable helpersDone_;  // the last helper of a run has finished
  const Work* work_ = nullptr;
  std::uint64_t runNumber_ = 0;
  std::size_t helpersRunning_ = 0;
  bool ending_ = false;
  std::vector<std::exception_ptr> failures_;  // one per share, of the last run
};

}  // namespace kuwake::services
