#include "common/byte_codec.h"

#include <gtest/gtest.h>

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
