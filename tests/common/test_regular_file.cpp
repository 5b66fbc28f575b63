// A name the user gives may point at a pipe, a device or a folder: opening
// one for reading is refused at once, without waiting for a pipe's writer
// or reading a device without end, and a regular file opens as before.
#include "common/regular_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/common/temp_folder.h"

namespace {

TEST(RegularFile, APipeADeviceOrAFolderIsRefusedAtOnce) {
  qvtest::TempFolder folder;
  const std::string fifo = folder / "waits.sch";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    int error;
    int updateError;  // opened for reading and writing
  };
  const Case cases[] = {
      {fifo, qv::kNotRegularFile, qv::kNotRegularFile},
      {"/dev/zero", qv::kNotRegularFile, qv::kNotRegularFile},
      {"/dev/null", qv::kNotRegularFile, qv::kNotRegularFile},
      {folder.path(), qv::kNotRegularFile, EISDIR},
      {folder / "missing.sch", ENOENT, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto start = std::chrono::steady_clock::now();
    errno = 0;
    EXPECT_EQ(qv::OpenRegularFile(c.path), -1);
    EXPECT_EQ(errno, c.error);
    for (const char* mode : {"rb", "r", "r+b"}) {
      errno = 0;
      EXPECT_EQ(qv::OpenRegularStream(c.path, mode), nullptr) << mode;
      EXPECT_EQ(errno, mode[1] == '+' ? c.updateError : c.error) << mode;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }
  EXPECT_EQ(qv::OpenFailureReason(qv::kNotRegularFile), "It is not a regular file.");
}

TEST(RegularFile, ARegularFileOpensForBlockingReadsAndUpdates) {
  qvtest::TempFolder folder;
  const std::string path = folder.Write("plain.txt", "abc");
  const int fd = qv::OpenRegularFile(path);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ::close(fd);
  std::FILE* f = qv::OpenRegularStream(path, "r+b");
  ASSERT_NE(f, nullptr);
  char text[4] = {};
  EXPECT_EQ(std::fread(text, 1, 3, f), 3u);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(std::fseek(f, 0, SEEK_SET), 0);
  EXPECT_EQ(std::fputc('X', f), 'X');
  std::fclose(f);
  EXPECT_EQ(folder.Read("plain.txt"), "Xbc");
}

}  // namespace
