/*
 * Starts a team on a callable that receives its share number and the share count, then waits for
 * the round to finish. The same team is started repeatedly, also after a round that failed.
 */
#include "services/worker_team.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kuwake::services {
namespace {

TEST(WorkerTeam, RunsEveryShareOnceForEachStart) {
  WorkerTeam team;
  // One counter for each possible share; they are atomic because shares may run on different
  // threads.
  std::vector<std::atomic<int>> runs(WorkerTeam::kMaxShares);
  std::atomic<std::size_t> seenCount = 0;
  const WorkerTeam::Work work = [&](std::size_t share, std::size_t shareCount) {
    ++runs[share];
    seenCount = shareCount;
  };
  for (int round = 0; round < 50; ++round) {
    team.start(work);
    team.wait();
  }
  ASSERT_GE(seenCount, 1u);
  ASSERT_LE(seenCount, WorkerTeam::kMaxShares);
  for (std::size_t share = 0; share < WorkerTeam::kMaxShares; ++share) {
    // With a share count of 4, slots 0 to 3 must hold 50 and the rest 0, which catches skipped,
    // repeated and out-of-range shares.
    EXPECT_EQ(runs[share], share < seenCount ? 50 : 0) << share;
  }
}

TEST(WorkerTeam, HandsTheLowestShareFailureToWaitAndRunsOn) {
  WorkerTeam team;
  // Each share throws its own number, so the message that wait rethrows tells which failure was
  // chosen.
  const WorkerTeam::Work failing = [](std::size_t share, std::size_t) {
    throw std::runtime_error(std::to_string(share));
  };
  team.start(failing);
  try {
    team.wait();
    FAIL() << "no failure";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "0");
  }
  std::atomic<int> runs = 0;
  const WorkerTeam::Work counting = [&](std::size_t, std::size_t) { ++runs; };
  team.start(counting);
  EXPECT_NO_THROW(team.wait());  // the failure was handed over once
  EXPECT_GE(runs, 1);
}

}  // namespace
}  // namespace kuwake::services
