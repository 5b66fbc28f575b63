/*
 * Exercises the file helpers on real temporary files: binary doubles, length-prefixed strings,
 * path editing and copying with expansion. The stream tests write, rewind and read back through
 * one handle, and check the file position as well as the values, because a reader that stops at
 * the wrong byte would misread whatever follows.
 */
#include "viewer/data/data_file_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "common/byte_codec.h"

namespace {

namespace fs = std::filesystem;
using namespace qv::viewer;

// A file that is removed with the test.
class TempFile {
 public:
  TempFile() {
    char name[] = "/tmp/qv_viewer_fileXXXXXX";
    // mkstemp creates the file and fills in the X characters in place, so name must be a writable
    // array and is copied only afterwards.
    int fd = mkstemp(name);
    path_ = name;
    ::close(fd);
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(DataFileHelpers, DoublesRoundTripInLittleEndian) {
  TempFile t;
  const double values[] = {1.5, -2.25e-300, 0.0, 1e308};
  std::FILE* f = std::fopen(t.path().c_str(), "w+b");
  ASSERT_EQ(WriteDoubles(values, 4, f), 4);
  // A stream opened for update needs a repositioning call between writing and reading.
  std::rewind(f);
  double back[4] = {};
  EXPECT_EQ(ReadDoubles(back, 4, f), 4);
  EXPECT_EQ(ReadDoubles(back, 1, f), 0);  // at the end: the transfer fails
  std::fclose(f);
  // Exact equality is meant: the bytes are stored unchanged, with no rounding through text.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(back[i], values[i]);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(qv::ReadWholeFile(t.path(), &bytes));
  ASSERT_EQ(bytes.size(), 32u);
  qv::ByteReader r(bytes);
  EXPECT_EQ(r.F64(), 1.5);
}

// Counted strings of 255, 256 and 300 characters against a limit of 256 (the
// plot format readers' limit).
TEST(DataFileHelpers, CountedStringLimits) {
  TempFile t;
  std::FILE* f = std::fopen(t.path().c_str(), "w+b");
  const std::string s255(255, 'a'), s256(256, 'b'), s300(300, 'c');
  ASSERT_EQ(WriteCountedString(f, s255), 1);
  ASSERT_EQ(WriteCountedString(f, s256), 1);
  ASSERT_EQ(WriteCountedString(f, ""), 1);
  ASSERT_EQ(WriteCountedString(f, s300), 1);
  // A record is a 4-byte length, the characters and one extra byte; an empty string writes the
  // length alone. That makes 260 + 261 + 4 + 305 = 830.
  EXPECT_EQ(std::ftell(f), (4 + 256) + (4 + 257) + 4 + (4 + 301));
  std::rewind(f);
  std::string text;
  EXPECT_EQ(ReadCountedString(f, &text, 256), 255);
  EXPECT_EQ(text, s255);
  EXPECT_EQ(ReadCountedString(f, &text, 256), 256);
  EXPECT_EQ(text, s256);
  EXPECT_EQ(ReadCountedString(f, &text, 256), 0);
  EXPECT_EQ(text, "");
  // An empty string and one that is too long both return 0; only the position tells them apart.
  long before = std::ftell(f);
  EXPECT_EQ(ReadCountedString(f, &text, 256), 0);  // too long: left unread
  EXPECT_EQ(text, "");
  EXPECT_EQ(std::ftell(f), before + 4);             // inside the record
  // Skips the 300 characters and their extra byte, which the reader left for the caller, so the
  // next read meets the end of the file.
  std::fseek(f, 300 + 1, SEEK_CUR);
  EXPECT_EQ(ReadCountedString(f, &text, 256), -1);  // end of file
  std::fclose(f);
}

TEST(DataFileHelpers, NegativeCountedLengthReadsNothingMore) {
  TempFile t;
  std::FILE* f = std::fopen(t.path().c_str(), "w+b");
  const std::uint8_t minusTwo[] = {0xfe, 0xff, 0xff, 0xff, 'x'};
  std::fwrite(minusTwo, 1, sizeof(minusTwo), f);
  std::rewind(f);
  // Old content shows that the text is cleared even when the length is refused.
  std::string text = "old";
  EXPECT_EQ(ReadCountedString(f, &text, 256), -2);
  EXPECT_EQ(text, "");
  EXPECT_EQ(std::ftell(f), 4);
  std::fclose(f);
}

TEST(DataFileHelpers, ChangeFileExtensionKeepsFolderAndBase) {
  std::string p = "/home/amp.v2/run.out";
  ChangeFileExtension(&p, ".SAV");
  EXPECT_EQ(p, "/home/amp.v2/run.SAV");
  ChangeFileExtension(&p, "raw");
  EXPECT_EQ(p, "/home/amp.v2/run.raw");
  // With no extension in the file name, the dot in amp.v2 must not be taken for one, or the folder
  // would be cut.
  p = "/home/amp.v2/run";
  ChangeFileExtension(&p, ".F");
  EXPECT_EQ(p, "/home/amp.v2/run.F");
}

TEST(DataFileHelpers, MakeFullPath) {
  std::string full;
  EXPECT_EQ(MakeFullPath("data/run.out", &full), 1);
  EXPECT_EQ(full, (fs::current_path() / "data/run.out").string());
  EXPECT_EQ(MakeFullPath("/a/b/../c.raw", &full), 1);
  EXPECT_EQ(full, "/a/c.raw");
  // Too long for the 260-character path buffers: the name comes back as given.
  std::string longName = "/" + std::string(300, 'x');
  // The 301 characters exceed the limit; 0 tells the caller that the path was not resolved.
  EXPECT_EQ(MakeFullPath(longName, &full), 0);
  EXPECT_EQ(full, longName);
}

TEST(DataFileHelpers, CopyFileExpanded) {
  TempFile dst;
  const std::string fixtures = std::string(QV_TEST_DATA_DIR) + "/common/szdd/";
  EXPECT_EQ(CopyFileExpanded(fixtures + "models.li_", dst.path()), 1);
  std::vector<std::uint8_t> a, b;
  ASSERT_TRUE(qv::ReadWholeFile(dst.path(), &a));
  ASSERT_TRUE(qv::ReadWholeFile(fixtures + "models.lib", &b));
  // The expanded copy must equal the plain file byte for byte.
  EXPECT_EQ(a, b);
  EXPECT_EQ(CopyFileExpanded(fixtures + "no-such-file", dst.path()), 0);
}

}  // namespace
