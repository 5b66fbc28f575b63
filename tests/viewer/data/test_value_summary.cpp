// A summary of values taken in one go or in pieces, merged: the same
// extents, and a NaN or an infinity seen wherever it lies (in the paired
// lanes or in the tail after them).
#include "viewer/data/value_summary.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using qv::viewer::ValueSummary;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ValueSummary, WholeOrInPiecesAlike) {
  struct Case {
    const char* what;
    std::vector<double> values;
    bool numbers;
    double lo, hi;  // when numbers
  } cases[] = {
      {"plain", {3, -1, 4, 1, -5, 9, 2, 6, -5, 3, 5}, true, -5, 9},
      {"extremes last, in the tail", {1, 2, 3, 4, 5, 6, 7, 8, -20, 30}, true, -20, 30},
      {"one value", {-2.5}, true, -2.5, -2.5},
      {"a NaN in a lane", {1, 2, kNaN, 4, 5, 6, 7, 8, 9}, false, 0, 0},
      {"a NaN in the tail", {1, 2, 3, 4, 5, 6, 7, 8, kNaN}, false, 0, 0},
      {"an infinity", {1, 2, 3, 4, 5, -kInf, 7, 8}, false, 0, 0},
      {"an infinity in the tail", {1, 2, 3, 4, kInf}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t n = c.values.size();
    for (std::size_t cut = 0; cut <= n; ++cut) {
      SCOPED_TRACE(cut);
      // Two pieces into one summary, and two summaries merged.
      ValueSummary one;
      one.Add(c.values.data(), cut);
      one.Add(c.values.data() + cut, n - cut);
      ValueSummary first, second;
      first.Add(c.values.data(), cut);
      second.Add(c.values.data() + cut, n - cut);
      first.Merge(second);
      for (const ValueSummary& s : {one, first}) {
        EXPECT_EQ(s.numbers, c.numbers);
        if (!c.numbers) continue;
        EXPECT_EQ(s.lo, c.lo);
        EXPECT_EQ(s.hi, c.hi);
      }
    }
  }
  ValueSummary none;
  none.Add(nullptr, 0);
  EXPECT_TRUE(none.numbers);
  EXPECT_GT(none.lo, none.hi);
}

}  // namespace
