#include "common/large_buffer.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Small blocks, half a huge page and several huge pages: each is usable to
// its last byte, mapped ones start on a huge page, and a move leaves the
// source empty.
TEST(LargeBuffer, EveryByteAskedForIsUsableAndMovesOnce) {
  for (std::size_t bytes : {std::size_t(24), std::size_t(4096), std::size_t(1) << 20,
                            (std::size_t(5) << 20) + 24}) {
    SCOPED_TRACE(bytes);
    qv::LargeBuffer buffer(bytes);
    ASSERT_FALSE(buffer.empty());
    ASSERT_GE(buffer.size(), bytes);
    if (bytes >= (std::size_t(1) << 20)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.bytes()) % (std::uintptr_t(2) << 20), 0u);
    }
    const std::size_t n = bytes / sizeof(double);
    for (std::size_t i = 0; i < n; ++i) buffer.doubles()[i] = static_cast<double>(i);
    qv::LargeBuffer moved(std::move(buffer));
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(moved.doubles()[n - 1], static_cast<double>(n - 1));
    moved.bytes()[bytes - 1] = 7;
    EXPECT_EQ(moved.bytes()[bytes - 1], 7);
  }
  EXPECT_TRUE(qv::LargeBuffer(0).empty());
}

// The pages of a mapped buffer not yet written.
std::size_t PagesMissing(const qv::LargeBuffer& buffer) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> present(buffer.size() / page);
  if (::mincore(buffer.bytes(), buffer.size(), present.data()) != 0) return present.size() + 1;
  std::size_t missing = 0;
  for (unsigned char p : present) missing += (p & 1) == 0;
  return missing;
}

// A buffer its writer fills whole has every page from the system when it is
// made (huge or small ones, as the system has them), not a fault at each
// first write; one sized from a damaged file's counts gets none before it
// is written, so that a short file claiming gigabytes holds none.
TEST(LargeBuffer, PagesAtOnceOnlyWhenAskedFor) {
  const std::size_t bytes = std::size_t(40) << 20;
  qv::LargeBuffer filled(bytes, qv::LargeBuffer::Pages::kAtOnce);
  ASSERT_FALSE(filled.empty());
  EXPECT_EQ(PagesMissing(filled), 0u);
  EXPECT_EQ(filled.doubles()[filled.size() / sizeof(double) - 1], 0.0);
  qv::LargeBuffer written(bytes);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(PagesMissing(written), written.size() / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
}

// The flags the system keeps for the mapping that holds address
// (/proc/self/smaps: "VmFlags: rd wr mr ..."); empty when none does.
std::string MappingFlags(const void* address) {
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = at >= from && at < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line.substr(8) + " ";
    }
  }
  return {};
}

// A buffer of a few megabytes (a reader's block) is never backed by huge
// pages: a ready one would save it a fraction of a millisecond, and one the
// system has to make ready again cost a start 7 to 9 ms for each such
// block. Its mapping says so, whichever way its pages are had; a big one
// may still take them.
TEST(LargeBuffer, SmallBufferTakesNoHugePages) {
  for (qv::LargeBuffer::Pages pages : {qv::LargeBuffer::Pages::kAsWritten, qv::LargeBuffer::Pages::kAtOnce}) {
    for (std::size_t bytes : {std::size_t(1) << 20, (std::size_t(5) << 20) + 24}) {
      SCOPED_TRACE(bytes);
      qv::LargeBuffer buffer(bytes, pages);
      ASSERT_FALSE(buffer.empty());
      const std::string flags = MappingFlags(buffer.bytes());
      ASSERT_FALSE(flags.empty());
      EXPECT_NE(flags.find(" nh "), std::string::npos) << flags;
      EXPECT_EQ(flags.find(" hg "), std::string::npos) << flags;
      buffer.bytes()[bytes - 1] = 1;
    }
  }
}

}  // namespace
