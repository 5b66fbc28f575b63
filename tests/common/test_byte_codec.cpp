#include "common/byte_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

using qv::ByteReader;
using qv::ByteWriter;
using qv::CountedStringResult;

TEST(ByteCodec, FieldsAreLittleEndianAtTheirOffsets) {
  ByteWriter w(18);
  w.I32At(0, 0x01020304);
  w.I16At(4, -2);
  w.FixedTextAt(6, "ABCDEFGHIJ", 4);
  w.F64At(10, 1.5);
  ASSERT_TRUE(w.ok());
  const auto& b = w.bytes();
  EXPECT_EQ(b[0], 0x04);
  EXPECT_EQ(b[3], 0x01);
  EXPECT_EQ(b[4], 0xFE);
  EXPECT_EQ(b[5], 0xFF);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[6]), 3), "ABC");
  EXPECT_EQ(b[9], 0);  // the field keeps its NUL

  ByteReader r(b);
  EXPECT_EQ(r.I32(), 0x01020304);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.FixedText(2), "AB");
  r.Seek(10);
  EXPECT_DOUBLE_EQ(r.F64(), 1.5);
  EXPECT_TRUE(r.ok());
}

TEST(ByteCodec, FixedImageRefusesWritesPastItsEnd) {
  ByteWriter w(4);
  w.I32(7);
  EXPECT_TRUE(w.ok());
  w.U8(1);
  EXPECT_FALSE(w.ok());
  EXPECT_EQ(w.bytes().size(), 4u);
}

TEST(ByteCodec, ShortInputFailsStickyWithZeros) {
  const unsigned char data[3] = {1, 2, 3};
  ByteReader r(data, sizeof data);
  EXPECT_EQ(r.I32(), 0);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.U8(), 0);  // sticky: nothing more is read
  EXPECT_FALSE(r.error().empty());
}

TEST(ByteCodec, CountedStringsRoundTripAndRefuseTooLong) {
  struct Case {
    bool wide;
    std::string text;
    std::size_t capacity;
    CountedStringResult expect;
  } cases[] = {
      {false, "", 256, CountedStringResult::Empty},
      {false, "hello", 256, CountedStringResult::Ok},
      {false, std::string(256, 'x'), 256, CountedStringResult::Ok},
      {false, std::string(257, 'x'), 256, CountedStringResult::TooLong},
      {true, "viewer", 10, CountedStringResult::Ok},
      {true, std::string(11, 'y'), 10, CountedStringResult::TooLong},
  };
  for (const auto& c : cases) {
    ByteWriter w;
    if (c.wide) qv::WriteCountedString32(w, c.text);
    else qv::WriteCountedString16(w, c.text);
    w.I32(0x55AA);
    ByteReader r(w.bytes());
    auto cs = c.wide ? qv::ReadCountedString32(r, c.capacity) : qv::ReadCountedString16(r, c.capacity);
    EXPECT_EQ(cs.result, c.expect) << c.text.size();
    if (c.expect == CountedStringResult::Ok) {
      EXPECT_EQ(cs.text, c.text);
      EXPECT_EQ(r.I32(), 0x55AA);  // the NUL was consumed
    }
    if (c.expect == CountedStringResult::TooLong) {
      EXPECT_EQ(r.pos(), c.wide ? 4u : 2u);  // left at the start of the text
    }
  }
}

TEST(ByteCodec, CountedStringCutShortIsAReadError) {
  ByteWriter w;
  w.I16(10);
  w.Bytes("abc", 3);
  ByteReader r(w.bytes());
  EXPECT_EQ(qv::ReadCountedString16(r, 256).result, CountedStringResult::ReadError);
}

// Fields read from a stream come out the same whether they wait in its
// buffer, straddle its end or lie past it, and a read past the file's end
// fails as before, also after a byte was pushed back.
TEST(ByteCodec, FileFieldsAcrossTheStreamBuffer) {
  // The buffer outlives the stream, which is closed first.
  char buffer[8];  // smaller than the file: reads cross its end
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::tmpfile(), &std::fclose);
  ASSERT_TRUE(f);
  ASSERT_EQ(std::setvbuf(f.get(), buffer, _IOFBF, sizeof buffer), 0);
  std::string bytes;
  for (int i = 0; i < 40; ++i) bytes += static_cast<char>(i * 7 + 1);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f.get()), bytes.size());
  std::rewind(f.get());
  struct Case {
    std::size_t size;
    bool read;
  } const cases[] = {{3, true}, {4, true}, {1, true}, {0, true}, {8, true}, {13, true}, {2, true}, {6, true}, {4, false}};
  std::size_t at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(at);
    std::string got(c.size, '\0');
    ASSERT_EQ(qv::ReadFileBytes(f.get(), got.data(), c.size), c.read);
    if (!c.read) break;
    EXPECT_EQ(got, bytes.substr(at, c.size));
    at += c.size;
  }
  EXPECT_TRUE(std::feof(f.get()));
  // A byte pushed back is read first, then what followed it.
  std::clearerr(f.get());
  ASSERT_EQ(std::fseek(f.get(), 10, SEEK_SET), 0);
  std::int32_t v = 0;
  ASSERT_TRUE(qv::ReadLE32(f.get(), &v));
  EXPECT_EQ(v, static_cast<std::int32_t>(0x5C554E47));
  ASSERT_EQ(std::ungetc('x', f.get()), 'x');
  char two[2];
  ASSERT_TRUE(qv::ReadFileBytes(f.get(), two, 2));
  EXPECT_EQ(two[0], 'x');
  EXPECT_EQ(two[1], bytes[14]);
}
