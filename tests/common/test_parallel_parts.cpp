#include "common/parallel_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(RunInParallel, EveryPartRunsOnce) {
  for (int parts : {0, 1, 7}) {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
    qv::RunInParallel(parts, [&](int k) { ++runs[static_cast<std::size_t>(k)]; });
    for (const std::atomic<int>& r : runs) EXPECT_EQ(r.load(), 1) << parts;
  }
}

}  // namespace
