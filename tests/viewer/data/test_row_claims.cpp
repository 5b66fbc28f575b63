#include "viewer/data/row_claims.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using qv::viewer::RowClaims;

// One step of a parse: part claims index; the claim's answer and the end of
// the stretch it gets (when it gets one).
struct Step {
  int part;
  std::size_t index;
  bool granted;
  std::size_t end;
};

TEST(RowClaimsTest, StretchesEndAtTheNextPartsRowsAndPartsOutOfStepStop) {
  struct Case {
    const char* what;
    int parts;
    std::size_t rows;
    int noRows;  // a part that ends without rows before the steps, or -1
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"in step: one row at a time while the next part has no first row, then up to it",
       3, 9000, -1,
       {{0, 0, true, 1}, {1, 3000, true, 3001}, {0, 1, true, 3000}, {2, 6000, true, 9000}, {1, 3001, true, 6000}}},
      {"a long plot's last part takes a stretch at a time", 1, 10000, -1, {{0, 0, true, 4096}, {0, 4096, true, 8192}}},
      {"a part with no rows is passed over", 3, 9000, 1, {{2, 6000, true, 9000}, {0, 2000, true, 6000}}},
      {"a part begun in the next plot's rows meets the first part's", 2, 9000, -1,
       {{0, 0, true, 1}, {1, 0, false, 0}}},
      {"a part that runs into the next part's rows stops", 2, 9000, -1,
       {{1, 3000, true, 7096}, {0, 0, true, 3000}, {0, 3000, false, 0}}},
      {"a part whose rows come before the part before it", 2, 9000, -1, {{0, 500, true, 501}, {1, 100, false, 0}}},
      {"an earlier part that reaches a later part's first row stops", 2, 9000, -1,
       {{0, 0, true, 1}, {1, 100, true, 4196}, {0, 1, true, 100}, {0, 100, false, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RowClaims claims(c.parts, c.rows);
    if (c.noRows >= 0) claims.NoRows(c.noRows);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(testing::Message() << "part " << step.part << " row " << step.index);
      std::size_t end = 0;
      ASSERT_EQ(claims.Claim(step.part, step.index, &end), step.granted);
      if (step.granted) {
        EXPECT_EQ(end, step.end);
      }
    }
  }
}

// Threads that claim the same rows at the same time, as parts begun in the
// rows of the next plots do: no row is ever granted to two of them.
TEST(RowClaimsTest, NoRowGoesToTwoThreadsAtOnce) {
  constexpr int kParts = 4;
  constexpr std::size_t kRows = 20000;
  for (int round = 0; round < 20; ++round) {
    RowClaims claims(kParts, kRows);
    std::vector<std::atomic<int>> writers(kRows);
    std::vector<std::thread> threads;
    for (int t = 0; t < kParts; ++t) {
      threads.emplace_back([&, t] {
        // Each part's rows begin a little after the one before's, so that
        // their stretches cross.
        std::size_t index = static_cast<std::size_t>(t) * 50 + static_cast<std::size_t>(round);
        std::size_t end = 0;
        while (index < kRows) {
          if (index >= end && !claims.Claim(t, index, &end)) return;
          writers[index].fetch_add(1);
          ++index;
        }
      });
    }
    for (std::thread& t : threads) t.join();
    for (std::size_t r = 0; r < kRows; ++r) ASSERT_LE(writers[r].load(), 1) << "row " << r << ", round " << round;
  }
}

}  // namespace
