#include "schematic/model/schematic_file_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

File TempFileOf(long bytes) {
  File f(std::tmpfile());
  for (long i = 0; f && i < bytes; ++i) std::fputc(static_cast<int>(i & 0xff), f.get());
  if (f) std::rewind(f.get());
  return f;
}

// The bytes left are the same whether the size is known from a scope or
// asked of the system, at the start, inside and at the end of the file, and
// for each of two files read one inside the other.
TEST(SchematicFileStream, BytesLeftWithAndWithoutAKnownSize) {
  File outer = TempFileOf(100), inner = TempFileOf(40);
  ASSERT_TRUE(outer && inner);
  EXPECT_EQ(schematic_stream::RemainingBytes(outer.get()), 100);
  char buffer[64];
  {
    const schematic_stream::ScopedReadFile outerSized(outer.get());
    EXPECT_EQ(schematic_stream::ScopedReadFile::KnownSize(outer.get()), 100);
    EXPECT_EQ(schematic_stream::ScopedReadFile::KnownSize(inner.get()), -1);
    ASSERT_TRUE(schematic_stream::ReadBytes(outer.get(), buffer, 30));
    EXPECT_EQ(schematic_stream::RemainingBytes(outer.get()), 70);
    {
      const schematic_stream::ScopedReadFile innerSized(inner.get());
      ASSERT_TRUE(schematic_stream::ReadBytes(inner.get(), buffer, 15));
      EXPECT_EQ(schematic_stream::RemainingBytes(inner.get()), 25);
      EXPECT_EQ(schematic_stream::RemainingBytes(outer.get()), 70);
      EXPECT_TRUE(schematic_stream::CountFits(inner.get(), 5, 5));
      EXPECT_FALSE(schematic_stream::CountFits(inner.get(), 6, 5));
    }
    EXPECT_EQ(schematic_stream::ScopedReadFile::KnownSize(inner.get()), -1);
    ASSERT_TRUE(schematic_stream::ReadBytes(outer.get(), buffer, 64));
    EXPECT_EQ(schematic_stream::RemainingBytes(outer.get()), 6);
    EXPECT_FALSE(schematic_stream::ReadBytes(outer.get(), buffer, 7));
    EXPECT_EQ(schematic_stream::RemainingBytes(outer.get()), 0);
  }
  EXPECT_EQ(schematic_stream::ScopedReadFile::KnownSize(outer.get()), -1);
  EXPECT_EQ(schematic_stream::RemainingBytes(inner.get()), 25);
}

}  // namespace
