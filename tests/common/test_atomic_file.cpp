// The one write path: a file is replaced whole or not at all, a read-only
// file is refused (the superuser's writes too), a killed write's temporary
// file goes at the next write of that file, and on a full disk every
// writer of the common layer leaves the old file whole.
#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/file_set.h"
#include "common/picture_store.h"
#include "common/szdd.h"
#include "tests/common/full_disk.h"
#include "tests/common/temp_folder.h"

namespace {

using qvtest::HiddenFiles;

class AtomicFileTest : public ::testing::Test {
 protected:
  qvtest::TempFolder folder_;
};

TEST_F(AtomicFileTest, NewContentsReplaceTheFileOnlyAtCommit) {
  const std::string path = folder_.Write("list.txt", "old\n");
  ::chmod(path.c_str(), 0640);
  {
    qv::FileReplacement out(path);
    ASSERT_TRUE(out.open());
    ASSERT_TRUE(out.Write("new\n"));
    std::fflush(out.stream());
    EXPECT_EQ(folder_.Read("list.txt"), "old\n");  // written beside it
    EXPECT_EQ(HiddenFiles(folder_.path()).size(), 1u);
  }
  // Not committed: the old file stays and the temporary file is gone.
  EXPECT_EQ(folder_.Read("list.txt"), "old\n");
  EXPECT_TRUE(HiddenFiles(folder_.path()).empty());

  qv::FileReplacement out(path);
  ASSERT_TRUE(out.Write("new\n"));
  ASSERT_TRUE(out.Commit());
  EXPECT_EQ(folder_.Read("list.txt"), "new\n");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(HiddenFiles(folder_.path()).empty());
}

TEST_F(AtomicFileTest, AdditionsAtTheEndKeepWhatTheFileHeld) {
  const std::string path = folder_.Write("runs", "first\n");
  for (const char* line : {"second\n", "third\n"}) {
    qv::FileReplacement out(path);
    ASSERT_TRUE(out.KeepOldContents());
    ASSERT_TRUE(out.Write(line));
    ASSERT_TRUE(out.Commit());
  }
  EXPECT_EQ(folder_.Read("runs"), "first\nsecond\nthird\n");
  // A file that is not there yet begins empty.
  qv::FileReplacement fresh(folder_ / "new");
  ASSERT_TRUE(fresh.KeepOldContents());
  ASSERT_TRUE(fresh.Write("one\n"));
  ASSERT_TRUE(fresh.Commit());
  EXPECT_EQ(folder_.Read("new"), "one\n");
}

// Permission bits stop a normal user at the system's check; the tests run
// as root in CI, where only the write path's own check refuses the file.
TEST_F(AtomicFileTest, AReadOnlyFileIsRefusedForEveryUser) {
  const std::string path = folder_.Write("part.qvp", "kept\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  qv::FileReplacement out(path);
  EXPECT_FALSE(out.open());
  EXPECT_EQ(out.failure(), qv::WriteFailure::kReadOnly);
  EXPECT_EQ(out.FailureText(), "The file is read-only.");
  EXPECT_FALSE(out.Commit());
  std::string reason;
  EXPECT_FALSE(qv::WriteFileAtomically(path, "replaced\n", qv::WriteSafety::Durable, &reason));
  EXPECT_EQ(reason, "The file is read-only.");
  EXPECT_EQ(folder_.Read("part.qvp"), "kept\n");
  EXPECT_TRUE(HiddenFiles(folder_.path()).empty());
  // Writable again, it is replaced as any other.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_TRUE(qv::WriteFileAtomically(path, "replaced\n"));
  EXPECT_EQ(folder_.Read("part.qvp"), "replaced\n");
}

// The backup shares the old file's contents instead of copying them; the
// file it was made of is replaced afterwards, as every writer here
// replaces it, and the backup keeps what the file held.
TEST_F(AtomicFileTest, ABackupKeepsTheContentsTheFileHeldWhenItWasMade) {
  const std::string netlist = folder_.Write("run.CIR", "first\n");
  const std::string backup = folder_ / "run.BAK";
  ASSERT_TRUE(qv::KeepBackupOf(netlist, backup));
  ASSERT_TRUE(qv::WriteFileAtomically(netlist, "second\n"));
  EXPECT_EQ(folder_.Read("run.BAK"), "first\n");
  ASSERT_TRUE(qv::KeepBackupOf(netlist, backup));  // over the old backup
  ASSERT_TRUE(qv::WriteFileAtomically(netlist, "third\n"));
  EXPECT_EQ(folder_.Read("run.BAK"), "second\n");
  EXPECT_EQ(folder_.Read("run.CIR"), "third\n");
  EXPECT_TRUE(HiddenFiles(folder_.path()).empty());

  // A backup made read-only is refused as any write refuses it.
  ASSERT_EQ(::chmod(backup.c_str(), 0444), 0);
  std::string reason;
  EXPECT_FALSE(qv::KeepBackupOf(netlist, backup, &reason));
  EXPECT_EQ(reason, "The file is read-only.");
  EXPECT_EQ(folder_.Read("run.BAK"), "second\n");
  ASSERT_EQ(::chmod(backup.c_str(), 0644), 0);

  // A file of another folder is copied.
  ASSERT_TRUE(std::filesystem::create_directory(folder_ / "other"));
  const std::string elsewhere = folder_.Write("other/run.CIR", "other\n");
  ASSERT_TRUE(qv::KeepBackupOf(elsewhere, backup));
  ASSERT_TRUE(qv::WriteFileAtomically(elsewhere, "changed\n"));
  EXPECT_EQ(folder_.Read("run.BAK"), "other\n");
  EXPECT_TRUE(HiddenFiles(folder_.path()).empty());
}

TEST_F(AtomicFileTest, AKilledWritesTemporaryFileGoesAtTheNextWriteOfThatFile) {
  const std::string path = folder_.Write("plan.sch", "old");
  // What a write killed before its rename left, another file's, and one
  // another program is writing now (it holds the lock).
  folder_.Write(".plan.sch.a1B2c3", "half");
  folder_.Write(".other.sch.a1B2c3", "half");
  folder_.Write(".plan.sch.notours", "kept");
  const std::string busy = folder_.Write(".plan.sch.BUSY00", "being written");
  const int holder = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);

  ASSERT_TRUE(qv::WriteFileAtomically(path, "new"));
  ::close(holder);
  std::vector<std::string> left = HiddenFiles(folder_.path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".other.sch.a1B2c3", ".plan.sch.BUSY00", ".plan.sch.notours"}));
  EXPECT_EQ(folder_.Read("plan.sch"), "new");
}

// A pipe or a device in the file's place is neither opened (a pipe without
// a reader would hold the save for good) nor replaced: the write is refused
// at once and says why. A link to a file is followed and stays a link.
TEST_F(AtomicFileTest, APipeOrADeviceIsRefusedAndALinkStaysALink) {
  const std::string fifo = folder_ / "waits.CSV";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = folder_ / "null.CIR";
  ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
  for (const std::string& path : {fifo, link, std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    std::string reason;
    EXPECT_FALSE(qv::WriteFileAtomically(path, "netlist\n", qv::WriteSafety::Durable, &reason));
    EXPECT_EQ(reason, "It is not a regular file.");
    qv::FileReplacement out(path);
    EXPECT_FALSE(out.open());
    EXPECT_EQ(out.failure(), qv::WriteFailure::kCannotCreate);
    EXPECT_FALSE(qv::CopyFileAtomically(folder_.Write("source.txt", "x"), path, &reason));
  }
  // Nothing was put in their place, and a pipe as the source of a copy or
  // a backup is refused as well.
  struct stat st;
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_FALSE(qv::CopyFileAtomically(fifo, folder_ / "copy.CSV"));
  EXPECT_FALSE(qv::KeepBackupOf(fifo, folder_ / "waits.bak"));
  EXPECT_EQ(HiddenFiles(folder_.path()), std::vector<std::string>{});

  const std::string real = folder_.Write("real.txt", "old");
  const std::string named = folder_ / "named.txt";
  ASSERT_EQ(::symlink("real.txt", named.c_str()), 0);
  ASSERT_TRUE(qv::WriteFileAtomically(named, "new"));
  EXPECT_EQ(folder_.Read("real.txt"), "new");
  ASSERT_EQ(::lstat(named.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Every writer of the common layer on a disk that takes 16 bytes of a file:
// the old file is whole afterwards and no temporary file is left.
TEST_F(AtomicFileTest, OnAFullDiskEveryWriterKeepsTheOldFileWhole) {
  const std::string big(4096, 'x');
  const std::string source = folder_.Write("source.bin", big);
  const std::string picture(64, 'p');
  struct Writer {
    const char* name;
    std::function<bool(const std::string& path)> write;
  };
  const std::vector<Writer> writers = {
      {"whole text", [&](const std::string& p) { return qv::WriteFileAtomically(p, big); }},
      {"streamed", [&](const std::string& p) {
         qv::FileReplacement out(p);
         for (int i = 0; i < 64; ++i) std::fputs("a line of the new file\n", out.stream());
         return out.Commit();
       }},
      {"added at the end", [&](const std::string& p) {
         qv::FileReplacement out(p);
         return out.KeepOldContents() && out.Write(big) && out.Commit();
       }},
      {"copy", [&](const std::string& p) { return qv::CopyFileAtomically(source, p); }},
      {"expanding copy",
       [&](const std::string& p) { return qv::CopyFileExpanding(source, p) == qv::ExpandCopyResult::Ok; }},
      {"picture bytes",
       [&](const std::string& p) { return qv::StorePictureBytes({picture.begin(), picture.end()}, p); }},
      {"picture by name", [&](const std::string& p) {
         return qv::StorePictureFile(p, [&](const std::string& temporary) {
           std::FILE* f = std::fopen(temporary.c_str(), "wb");
           if (!f) return false;
           const bool written = std::fwrite(picture.data(), 1, picture.size(), f) == picture.size();
           return std::fclose(f) == 0 && written;
         });
       }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    const std::string path = folder_.Write("old.txt", "the old file\n");
    bool written = true;
    {
      qvtest::FileSizeLimit limit(16);
      written = w.write(path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(folder_.Read("old.txt"), "the old file\n");
    EXPECT_TRUE(HiddenFiles(folder_.path()).empty());
    // With room on the disk the same writer replaces the file.
    EXPECT_TRUE(w.write(path));
    EXPECT_NE(folder_.Read("old.txt"), "the old file\n");
  }
}

TEST_F(AtomicFileTest, AFileSetIsReplacedWholeOrLeftOld) {
  // The second file cannot be written: the first stays old too, and the
  // failure names the file and the system's reason.
  const std::string small(8, 's');
  const std::string big(4096, 'b');
  const std::vector<std::string> paths = {folder_.Write("a.idx", "old a\n"), folder_.Write("b.db", "old b\n"),
                                          folder_ / "c.new"};
  std::string failed, reason;
  bool written = true;
  {
    qvtest::FileSizeLimit limit(16);
    written = qv::WriteFileSetAtomically({{paths[0], small}, {paths[1], big}, {paths[2], small}}, &failed, &reason);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(failed, paths[1]);
  EXPECT_EQ(reason, std::string(std::strerror(EFBIG)) + ".");
  EXPECT_EQ(folder_.Read("a.idx"), "old a\n");
  EXPECT_EQ(folder_.Read("b.db"), "old b\n");
  EXPECT_FALSE(std::filesystem::exists(paths[2]));
  EXPECT_TRUE(HiddenFiles(folder_.path()).empty());

  EXPECT_TRUE(qv::WriteFileSetAtomically({{paths[0], small}, {paths[1], big}, {paths[2], small}}));
  EXPECT_EQ(folder_.Read("a.idx"), small);
  EXPECT_EQ(folder_.Read("b.db"), big);
  EXPECT_EQ(folder_.Read("c.new"), small);
  EXPECT_TRUE(HiddenFiles(folder_.path()).empty());
}

// A set whose files are filled through their descriptors, as a simulator's
// data file and listing are: the second cannot be written, so neither old
// file is replaced, and the failure names that file and the system's reason.
TEST_F(AtomicFileTest, AFileSetFilledThroughDescriptorsIsReplacedWholeOrLeftOld) {
  const std::string listing = folder_.Write("run.OUT", "old listing\n");
  const std::string data = folder_.Write("run.RAW", "old data\n");
  const std::string small(8, 's');
  const std::string big(4096, 'b');
  auto writes = [](const std::string& text) {
    return [text](int fd) {
      for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
      }
      return true;
    };
  };
  {
    qvtest::FileSizeLimit limit(16);
    qv::FileSetReplacement set;
    qv::FileReplacement& first = set.Add(listing, qv::WriteSafety::Replaced);
    ASSERT_TRUE(set.Fill(first, writes(small)));
    qv::FileReplacement& second = set.Add(data, qv::WriteSafety::Replaced);
    EXPECT_FALSE(set.Fill(second, writes(big)) && set.Commit());
    EXPECT_EQ(set.failedPath(), data);
    EXPECT_EQ(set.reason(), std::string(std::strerror(EFBIG)) + ".");
  }
  EXPECT_EQ(folder_.Read("run.OUT"), "old listing\n");
  EXPECT_EQ(folder_.Read("run.RAW"), "old data\n");
  EXPECT_TRUE(HiddenFiles(folder_.path()).empty());

  qv::FileSetReplacement set;
  ASSERT_TRUE(set.Fill(set.Add(listing), writes(small)));
  ASSERT_TRUE(set.Fill(set.Add(data), writes(big)));
  EXPECT_TRUE(set.Commit());
  EXPECT_EQ(folder_.Read("run.OUT"), small);
  EXPECT_EQ(folder_.Read("run.RAW"), big);
  EXPECT_TRUE(HiddenFiles(folder_.path()).empty());
}

}  // namespace
