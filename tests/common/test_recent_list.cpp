/*
 * Checks the order, matching and bounds of the recent list by filling its slots and reading them
 * back; an unused slot shows as an empty path.
 */
#include "common/recent_list.h"

#include <gtest/gtest.h>

namespace {

using qv::RecentList;

std::vector<std::string> Paths(const RecentList& list) {
  std::vector<std::string> p;
  for (int i = 0; i < list.Slots(); ++i) p.push_back(list.At(i).path);
  return p;
}

TEST(RecentList, TitlesTravelWithTheirPaths) {
  RecentList list(3, 8);
  list.Push("/a", "A");
  list.Push("/b", "B");
  list.Push("/c", "C");
  list.Push("/A", "new");  // an older entry of the same file moves up, with the new title
  EXPECT_EQ(Paths(list), (std::vector<std::string>{"/A", "/c", "/b"}));
  EXPECT_EQ(list.At(0).title, "new");
  EXPECT_EQ(list.At(2).title, "B");
  list.Push("/a", "ignored");  // on top already: nothing changes
  EXPECT_EQ(list.At(0).title, "new");
  // Matching ignores case: the entry stored as /c sits in slot 1.
  EXPECT_EQ(list.Find("/C"), 1);
  EXPECT_EQ(list.Find("/x"), -1);
}

TEST(RecentList, SlotsAndLengthsAreBounded) {
  RecentList list(2, 4);
  list.Set(1, "/long/path", "long title");
  EXPECT_EQ(list.At(1).path, "/lon");
  EXPECT_EQ(list.At(1).title, "long");
  list.Set(2, "/x");
  list.Set(-1, "/x");
  EXPECT_EQ(list.At(2).path, "");
  EXPECT_TRUE(list.IsEmpty(0));
  // Slot 0 is still empty, so the entry of slot 1 moves up.
  list.Compact();
  EXPECT_EQ(Paths(list), (std::vector<std::string>{"/lon", ""}));
  // An empty path empties the slot, and its title is not kept.
  list.Set(0, "", "orphan title");
  EXPECT_EQ(list.At(0).title, "");
  list.Push("");
  EXPECT_TRUE(list.IsEmpty(0));

  RecentList none(0, 10);
  none.Push("/a");
  EXPECT_EQ(none.Slots(), 0);
}

}  // namespace
