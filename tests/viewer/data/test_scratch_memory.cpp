#include "viewer/data/scratch_memory.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using qv::viewer::ScratchMemory;

constexpr std::size_t kDoubles = std::size_t(3) << 18;  // 6 MB: mapped, not from the heap

// Every value of a reservation can be written and read back.
void FillAndCheck(double* values, std::size_t count, double base) {
  ASSERT_NE(values, nullptr);
  for (std::size_t i = 0; i < count; ++i) values[i] = base + static_cast<double>(i);
  for (std::size_t i = 0; i < count; i += count / 7 + 1) ASSERT_EQ(values[i], base + static_cast<double>(i));
  ASSERT_EQ(values[count - 1], base + static_cast<double>(count - 1));
}

// A reload of results of about the same length takes the memory the last
// ones were freed from, whether they were released one by one or with the
// whole store; the memory held counts reservations only.
TEST(ScratchMemory, FreedMemoryServesTheNextReservationOfAboutItsSize) {
  struct Case {
    const char* what;
    std::size_t next;  // doubles of the next reservation
    bool reused;
  } cases[] = {
      {"the same length", kDoubles, true},
      {"a little shorter", kDoubles - kDoubles / 3, true},
      {"under half as long", kDoubles / 3, false},
      {"longer", kDoubles + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool wholeStore : {false, true}) {
      SCOPED_TRACE(wholeStore ? "store cleared" : "reservation released");
      ScratchMemory memory;
      double* first = memory.Hold(0, kDoubles);
      FillAndCheck(first, kDoubles, 1.0);
      if (wholeStore) memory.Clear();
      else memory.Release(0);
      EXPECT_EQ(memory.bytes(), 0);
      EXPECT_GE(memory.spareBytes(), kDoubles * sizeof(double));

      // Fresh memory comes cleared; the spare holds the old values.
      double* next = memory.Hold(8, c.next);
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next[0] == 1.0, c.reused);
      if (c.reused) {
        EXPECT_EQ(next, first);
      }
      FillAndCheck(next, c.next, -5.0);
      EXPECT_EQ(memory.Find(8, c.next), next);
      EXPECT_GE(memory.bytes(), static_cast<std::int64_t>(c.next * sizeof(double)));
      // A spare that did not fit is given back, not kept beside the new.
      EXPECT_EQ(memory.spareBytes(), 0u);
    }
  }
}

// Of the reservations freed together, the largest is kept.
TEST(ScratchMemory, TheLargestFreedReservationIsKept) {
  ScratchMemory memory;
  memory.Hold(0, kDoubles / 4);
  double* large = memory.Hold(1 << 24, kDoubles);
  memory.Hold(1 << 26, kDoubles / 2);
  large[0] = 42.0;
  memory.KeepOnly({});
  EXPECT_EQ(memory.bytes(), 0);
  double* next = memory.Hold(0, kDoubles);
  EXPECT_EQ(next, large);
  EXPECT_EQ(next[0], 42.0);
}

// What a reader left of values stays with exactly those values while they
// are held and not written again; freed or written over, it is gone with
// them, and the next values in the same memory have none.
TEST(ScratchMemory, ASummaryStaysWithItsValuesOnly) {
  constexpr std::int64_t kValues = 8 * 100;  // the second vector's position: after 100 values
  qv::viewer::ValueSummary summary;
  const double ends[] = {-1.0, 2.0};
  summary.Add(ends, 2);
  enum class Step { Nothing, ReleaseBlock, KeepOtherBlock, ClearStore, WriteOneOfThem, WriteBeforeThem };
  struct Case {
    const char* what;
    Step step;
    bool kept;
  } cases[] = {
      {"left alone", Step::Nothing, true},
      {"the reservation released", Step::ReleaseBlock, false},
      {"another reservation kept only", Step::KeepOtherBlock, false},
      {"the store cleared", Step::ClearStore, false},
      {"one of them written", Step::WriteOneOfThem, false},
      {"values before them written", Step::WriteBeforeThem, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchMemory memory;
    ASSERT_NE(memory.Hold(0, 300), nullptr);
    ASSERT_NE(memory.Hold(1 << 20, 10), nullptr);
    memory.Describe(kValues, 100, summary);
    // Only of a reservation held, and found for exactly the values described.
    memory.Describe(1 << 24, 100, summary);
    EXPECT_EQ(memory.Described(1 << 24, 100), nullptr);
    EXPECT_EQ(memory.Described(kValues, 99), nullptr);
    switch (c.step) {
      case Step::Nothing: break;
      case Step::ReleaseBlock: memory.Release(0); break;
      case Step::KeepOtherBlock: memory.KeepOnly({1 << 20}); break;
      case Step::ClearStore: memory.Clear(); break;
      case Step::WriteOneOfThem: memory.Forget(kValues + 8 * 50, 8); break;
      case Step::WriteBeforeThem: memory.Forget(0, kValues); break;
    }
    const qv::viewer::ValueSummary* kept = memory.Described(kValues, 100);
    ASSERT_EQ(kept != nullptr, c.kept);
    if (kept) {
      EXPECT_EQ(kept->hi, 2.0);
    }
    // Held again (the spare comes back with the old values), with nothing said of them.
    if (!c.kept) {
      ASSERT_NE(memory.Hold(0, 300), nullptr);
      EXPECT_EQ(memory.Described(kValues, 100), nullptr);
    }
  }
}

}  // namespace
