// A summary of values taken in one go or in pieces, merged: the same
// extents, a NaN or an infinity seen wherever it lies (in the paired lanes
// or in the tail after them), and a fall of the values wherever it is, at
// the cut between two pieces too.
#include "viewer/data/value_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    bool rises;     // when numbers
  } cases[] = {
      {"plain", {3, -1, 4, 1, -5, 9, 2, 6, -5, 3, 5}, true, -5, 9, false},
      {"extremes last, in the tail", {1, 2, 3, 4, 5, 6, 7, 8, -20, 30}, true, -20, 30, false},
      {"one value", {-2.5}, true, -2.5, -2.5, true},
      {"rising, standing still on the way", {0, 0, 1, 1, 1, 2, 3, 3, 4, 5, 5, 6}, true, 0, 6, true},
      {"falling once in a lane", {0, 1, 2, 3, 4, 3.5, 6, 7, 8, 9, 10, 11}, true, 0, 11, false},
      {"falling once in the tail", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8.5}, true, 0, 9, false},
      {"falling after the first", {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, 0, 10, false},
      {"a NaN in a lane", {1, 2, kNaN, 4, 5, 6, 7, 8, 9}, false, 0, 0, false},
      {"a NaN in the tail", {1, 2, 3, 4, 5, 6, 7, 8, kNaN}, false, 0, 0, false},
      {"an infinity", {1, 2, 3, 4, 5, -kInf, 7, 8}, false, 0, 0, false},
      {"an infinity in the tail", {1, 2, 3, 4, kInf}, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t n = c.values.size();
    for (std::size_t cut = 0; cut <= n; ++cut) {
      SCOPED_TRACE(cut);
      // Two pieces into one summary, and two summaries merged.
      for (bool order : {true, false}) {
        ValueSummary one;
        one.Add(c.values.data(), cut, order);
        one.Add(c.values.data() + cut, n - cut, order);
        ValueSummary first, second;
        first.Add(c.values.data(), cut, order);
        second.Add(c.values.data() + cut, n - cut, order);
        first.Merge(second);
        for (const ValueSummary& s : {one, first}) {
          EXPECT_EQ(s.numbers, c.numbers);
          if (!c.numbers) continue;
          EXPECT_EQ(s.lo, c.lo);
          EXPECT_EQ(s.hi, c.hi);
          // Not watched, the order is not known.
          EXPECT_EQ(s.rises, order && c.rises);
        }
      }
    }
  }
  ValueSummary none;
  none.Add(nullptr, 0);
  EXPECT_TRUE(none.numbers);
  EXPECT_FALSE(none.any);
  EXPECT_GT(none.lo, none.hi);
  // Pieces that each rise but fall from one to the next.
  const double a[] = {1, 2, 3}, b[] = {2.5, 4, 5};
  ValueSummary joined, second;
  joined.Add(a, 3, true);
  second.Add(b, 3, true);
  joined.Merge(second);
  EXPECT_FALSE(joined.rises);
}

// The extents of each run of values, taken in pieces that begin runs: the
// same summary as without them, and each run's own least and greatest
// wherever they lie in it (its first value, its last, the last run short).
TEST(ValueSummary, RunsKeepTheirOwnExtents) {
  constexpr std::size_t kRun = ValueSummary::kBlock;
  const std::size_t n = 3 * kRun + 77;
  std::vector<double> values(n);
  for (std::size_t i = 0; i < n; ++i) values[i] = static_cast<double>(i * 7919 % 1009) - 500.0;
  values[kRun] = -1e6;          // a run's first
  values[2 * kRun - 1] = 1e6;   // a run's last
  values[3 * kRun + 5] = 2e6;   // in the short run
  values[0] = 1e-3;             // the first ever, rising on from it
  values[1] = 2e-3;
  for (bool order : {true, false}) {
    for (std::size_t cut : {std::size_t(0), kRun, 3 * kRun, n}) {
      SCOPED_TRACE(cut);
      std::vector<double> runs(2 * 4, 0.0);
      ValueSummary with, without;
      with.Add(values.data(), cut, order, runs.data());
      with.Add(values.data() + cut, n - cut, order, runs.data() + cut / kRun * 2);
      without.Add(values.data(), cut, order);
      without.Add(values.data() + cut, n - cut, order);
      EXPECT_EQ(with.lo, without.lo);
      EXPECT_EQ(with.hi, without.hi);
      EXPECT_EQ(with.numbers, without.numbers);
      EXPECT_EQ(with.rises, without.rises);
      EXPECT_EQ(with.first, without.first);
      EXPECT_EQ(with.last, without.last);
      for (std::size_t r = 0; r < 4; ++r) {
        const auto from = values.begin() + static_cast<std::ptrdiff_t>(r * kRun);
        const auto to = values.begin() + static_cast<std::ptrdiff_t>(std::min(n, (r + 1) * kRun));
        EXPECT_EQ(runs[2 * r], *std::min_element(from, to)) << r;
        EXPECT_EQ(runs[2 * r + 1], *std::max_element(from, to)) << r;
      }
    }
  }
  // Rising values taken run by run still rise, across the runs too.
  std::vector<double> rising(2 * kRun + 3);
  for (std::size_t i = 0; i < rising.size(); ++i) rising[i] = static_cast<double>(i / 2);
  std::vector<double> runs(6);
  ValueSummary s;
  s.Add(rising.data(), rising.size(), true, runs.data());
  EXPECT_TRUE(s.rises);
  rising[kRun] = rising[kRun - 1] - 1;  // a fall at a run's start
  s = ValueSummary();
  s.Add(rising.data(), rising.size(), true, runs.data());
  EXPECT_FALSE(s.rises);
}

}  // namespace
