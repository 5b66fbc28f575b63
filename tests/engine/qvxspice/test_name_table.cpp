#include "engine/qvxspice/name_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The table keeps a name's first value through its growth, finds every
// name whatever the order of the look-ups (the last two found tried first),
// and its own copies stay valid when the caller's text is gone.
TEST(NameTable, KeepsTheFirstValueOfEveryNameThroughGrowthAndLookUpsInAnyOrder) {
  constexpr std::size_t kNames = 50000;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kNames; ++i) names.push_back("@r" + std::to_string(i) + "[i]");
  qv::NameTable copied;
  qv::NameTable viewed;
  for (std::size_t i = 0; i < kNames; ++i) {
    std::string text = names[i];
    EXPECT_TRUE(copied.EmplaceCopy(text, i).second);
    text.assign(text.size(), '#');  // the caller's text changes: the copy stays
    EXPECT_TRUE(viewed.Emplace(names[i], i).second);
  }
  const auto again = viewed.Emplace(names[7], 99);
  EXPECT_FALSE(again.second);
  EXPECT_EQ(again.first, 7u);
  EXPECT_FALSE(copied.EmplaceCopy(names[kNames - 1], 99).second);
  ASSERT_EQ(copied.size(), kNames);
  for (std::size_t i = 0; i < kNames; ++i) {  // in order, then backwards and strided
    const std::size_t k = i % 3 == 0 ? i : i % 3 == 1 ? kNames - 1 - i : (i * 7919) % kNames;
    const std::size_t* c = copied.Find(names[k]);
    const std::size_t* v = viewed.Find(names[k]);
    ASSERT_TRUE(c && v) << names[k];
    EXPECT_EQ(*c, k);
    EXPECT_EQ(*v, k);
  }
  // A row of parts' nodes: a node they share, then each part's own, twice.
  for (std::size_t i = 1; i < 200; ++i) {
    for (const std::size_t k : {std::size_t{0}, i, i, std::size_t{0}, i + 1}) {
      const std::size_t* c = copied.Find(names[k]);
      ASSERT_TRUE(c) << names[k];
      EXPECT_EQ(*c, k);
    }
  }
  EXPECT_EQ(copied.Find("@r50000[i]"), nullptr);
  EXPECT_EQ(copied.Find(""), nullptr);
  EXPECT_EQ(copied.Find("@r1[i"), nullptr);
  qv::NameTable moved = std::move(copied);
  ASSERT_NE(moved.Find(names[123]), nullptr);
  EXPECT_EQ(*moved.Find(names[123]), 123u);
  moved.clear();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(moved.Find(names[123]), nullptr);
  EXPECT_TRUE(moved.EmplaceCopy(names[123], 5).second);
  EXPECT_EQ(*moved.Find(names[123]), 5u);
}

// A list added at once (its slots prefetched ahead): a name the table held
// or met before in the list, near or far, keeps its first value.
TEST(NameTable, EmplaceEachKeepsTheFirstOfANameThatCameBeforeNearOrFar) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < 2000; ++i) names.push_back("n" + std::to_string(i % 3 == 0 ? i : i / 700));
  names.push_back("held");
  qv::NameTable table;
  table.Emplace("held", 77);
  std::vector<std::size_t> values(names.size());
  std::vector<bool> added(names.size());
  table.EmplaceEach(
      names.size(), [&names](std::size_t k) { return std::string_view(names[k]); },
      [&](std::size_t k, std::size_t value, bool isNew) {
        values[k] = value;
        added[k] = isNew;
      });
  for (std::size_t k = 0; k < names.size(); ++k) {
    const auto first = static_cast<std::size_t>(std::find(names.begin(), names.end(), names[k]) - names.begin());
    const std::size_t expected = names[k] == "held" ? 77 : first;
    EXPECT_EQ(values[k], expected) << k;
    EXPECT_EQ(added[k], names[k] != "held" && first == k) << k;
    ASSERT_NE(table.Find(names[k]), nullptr);
    EXPECT_EQ(*table.Find(names[k]), expected);
  }
}

}  // namespace
