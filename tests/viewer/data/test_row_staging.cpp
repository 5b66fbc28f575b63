/*
 * Appends the same 1000 rows to a RowStager under two budgets and expects the same columns back,
 * whether or not rows were spilled. Reads and appends are then mixed.
 */
#include "viewer/data/row_staging.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/viewer/data/viewer_store_fixture.h"

namespace {

using qv::viewer::RowStager;

class RowStagingTest : public qvtest::ViewerStoreTest {};

TEST_F(RowStagingTest, ColumnsComeBackFromMemoryAndFromTheWorkFile) {
  // Seven doubles hold two rows of three and part of a third, so 1000 rows must spill.
  for (std::size_t budget : {RowStager::kDefaultBudget, sizeof(double) * 7}) {
    RowStager rows(3, budget);
    for (int r = 0; r < 1000; ++r) {
      const double row[3] = {static_cast<double>(r), r * 2.0, r * -1.0};
      ASSERT_TRUE(rows.Append(row));
    }
    EXPECT_EQ(rows.Rows(), 1000);
    EXPECT_EQ(rows.Spilled(), budget != RowStager::kDefaultBudget);
    std::vector<double> column, pairs;
    ASSERT_TRUE(rows.Column(1, &column));
    ASSERT_EQ(column.size(), 1000u);
    EXPECT_EQ(column[999], 1998);
    // Gather interleaves the chosen columns row by row: row 500 sits at 1000 (column 0) and 1001
    // (column 2).
    ASSERT_TRUE(rows.Gather({0, 2}, &pairs));
    ASSERT_EQ(pairs.size(), 2000u);
    EXPECT_EQ(pairs[2 * 500], 500);
    EXPECT_EQ(pairs[2 * 500 + 1], -500);
    // Rows added after a read still come back in order.
    const double more[3] = {7, 8, 9};
    ASSERT_TRUE(rows.Append(more));
    ASSERT_TRUE(rows.Column(2, &column));
    EXPECT_EQ(column.back(), 9);
    EXPECT_EQ(column[998], -998);
    EXPECT_FALSE(rows.Column(3, &column));
  }
}

}  // namespace
