#include "common/parallel_parts.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(RunInParallel, EveryPartRunsOnce) {
  for (int parts : {0, 1, 7}) {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
    qv::RunInParallel(parts, [&](int k) { ++runs[static_cast<std::size_t>(k)]; });
    for (const std::atomic<int>& r : runs) EXPECT_EQ(r.load(), 1) << parts;
  }
}

// A thread pinned to some of the processors (as taskset pins a program) runs
// as many parts as it has processors, not as many as the machine has.
TEST(UsableProcessors, FollowTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &all)) cpus.push_back(c);
  }
  for (std::size_t count : {std::size_t(1), std::size_t(2), std::size_t(3)}) {
    if (count > cpus.size()) break;
    SCOPED_TRACE(count);
    int usable = 0, parts = 0;
    std::thread pinned([&] {
      cpu_set_t some;
      CPU_ZERO(&some);
      for (std::size_t k = 0; k < count; ++k) CPU_SET(cpus[k], &some);
      if (::sched_setaffinity(0, sizeof some, &some) != 0) return;
      usable = qv::UsableProcessors();
      parts = qv::MaxParallelParts();
    });
    pinned.join();
    EXPECT_EQ(usable, static_cast<int>(count));
    EXPECT_EQ(parts, static_cast<int>(count));
  }
  EXPECT_LE(qv::UsableProcessors(), static_cast<int>(cpus.size()));
}

TEST(UsableProcessors, CpuMaxOfTheControlGroup) {
  const struct {
    const char* text;
    int processors;
  } cases[] = {
      {"max 100000\n", 0},          // no limit
      {"100000 100000\n", 1},
      {"150000 100000\n", 2},       // one and a half processors: two threads
      {"50000 100000", 1},          // less than one still runs one
      {"400000 100000\n", 4},
      {"", 0},                      // no such file
      {"garbage", 0},
      {"-5 100000", 0},
      {"100000 0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(qv::ProcessorsOfCpuMax(c.text), c.processors) << c.text;
}

}  // namespace
