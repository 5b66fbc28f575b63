/*
 * Checks how the allocation helpers behave when memory runs out. Each test first puts a scripted
 * recorder in place of the message boxes, then arms a number of allocation failures, calls the
 * helpers and reads back the texts, captions and quit code. Ordinary copying, growing and freeing
 * of blocks are covered on the way.
 */
#include "schematic/model/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/memory.h"
#include "common/message_box.h"

namespace {

// sscanf returns 1 once the number is read, whether or not " KB" follows it, so the ending is
// compared separately. The amount itself is left open because it depends on the machine.
bool IsOutOfMemoryText(const std::string& text) {
  unsigned long kb = 0;
  return std::sscanf(text.c_str(), "Cannot allocate memory.\n\nAvailable %lu KB", &kb) == 1 &&
         text.rfind(" KB") == text.size() - 3;
}

TEST(SchematicMemory, FailedAllocationsShowTheOutOfMemoryBoxAndReturnNull) {
  qv::ScopedScriptedMessages ui;
  qv::FailNextAllocations(5);
  EXPECT_EQ(MemAlloc(16, 0), nullptr);
  EXPECT_EQ(MemAllocInts(4), nullptr);
  EXPECT_EQ(MemAllocDoubles(4), nullptr);
  char source[4] = "abc";
  EXPECT_EQ(MemDuplicate(source, 4, 8), nullptr);
  EXPECT_EQ(MemAllocLocal(8), nullptr);
  ASSERT_EQ(ui->Shown().size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(IsOutOfMemoryText(ui->Shown()[i].text)) << ui->Shown()[i].text;
    EXPECT_EQ(ui->Shown()[i].caption, "Quorvane Schematic - Error");
  }
  EXPECT_EQ(ui->Shown()[4].text, "Cannot allocate local memory");
  EXPECT_EQ(ui->QuitCode(), -1);  // fatal code 0 never ends the program
}

TEST(SchematicMemory, FatalCodeAsksTheProgramToQuit) {
  qv::ScopedScriptedMessages ui;
  qv::FailNextAllocations(1);
  EXPECT_EQ(MemAlloc(16, 7), nullptr);
  EXPECT_EQ(ui->Shown().back().caption, "Quorvane Schematic - Fatal Error");
  EXPECT_EQ(ui->QuitCode(), 7);
}

TEST(SchematicMemory, FailedReallocKeepsTheOldBlock) {
  qv::ScopedScriptedMessages ui;
  char* block = static_cast<char*>(MemAlloc(4));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "xyz", 4);
  qv::FailNextAllocations(1);
  // The one armed failure is used up here, so the next call on the same block succeeds. Until then
  // the caller still owns the old block.
  EXPECT_EQ(MemRealloc(block, 1 << 20), nullptr);
  EXPECT_STREQ(block, "xyz");
  char* grown = static_cast<char*>(MemRealloc(block, 64));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "xyz");
  MemFree(grown);
  EXPECT_EQ(ui->Shown().size(), 1u);
}

TEST(SchematicMemory, DuplicateCopiesOnlyWhatFitsAndNullFreesAreIgnored) {
  qv::ScopedScriptedMessages ui;
  char source[] = "abcdefgh";
  // Nine source bytes into a block of four: "abcd" is copied without a terminator, hence memcmp
  // and not a string comparison.
  char* copy = static_cast<char*>(MemDuplicate(source, 9, 4));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, "abcd", 4), 0);
  MemFree(copy);
  MemFree(nullptr);
  MemFreeDoubles(nullptr);
  EXPECT_TRUE(ui->Shown().empty());
}

}  // namespace
