// Files replaced as one set: whatever moment the writer is killed at, the
// files are then all old or all new; a failed write leaves them all old.
#include "common/file_set.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/full_disk.h"
#include "tests/common/temp_folder.h"

namespace {

std::function<bool(std::FILE*)> Text(std::string text) {
  return [text](std::FILE* f) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); };
}

TEST(FileSet, AFailedWriteLeavesEveryFileOldAndNothingBeside) {
  qvtest::TempFolder folder;
  const std::string a = folder.Write("a.CIR", "old a"), b = folder.Write("b.MAP", "old b");
  std::string failed, reason;
  const std::function<bool(std::FILE*)> refuses = [](std::FILE*) {
    errno = ENOSPC;
    return false;
  };
  EXPECT_FALSE(qv::WriteFileSetAtomically({{a, Text("new a")}, {b, refuses}}, &failed, &reason));
  EXPECT_EQ(failed, b);
  EXPECT_EQ(reason, std::string(std::strerror(ENOSPC)) + ".");
  EXPECT_EQ(folder.Read("a.CIR"), "old a");
  EXPECT_EQ(folder.Read("b.MAP"), "old b");
  EXPECT_TRUE(qvtest::HiddenFiles(folder.path()).empty());

  EXPECT_TRUE(qv::WriteFileSetAtomically({{a, Text("new a")}, {b, Text("new b")}}));
  EXPECT_EQ(folder.Read("a.CIR"), "new a");
  EXPECT_EQ(folder.Read("b.MAP"), "new b");
  EXPECT_TRUE(qvtest::HiddenFiles(folder.path()).empty());
}

// A writer killed again and again at random moments; after each kill the
// files, looked at as a reader does, are one generation's, and that
// generation never goes back.
TEST(FileSet, AKillAtAnyMomentLeavesOneGenerationOfEveryFile) {
  qvtest::TempFolder folder;
  const std::vector<std::string> paths = {folder / "n.CIR", folder / "n.MAP", folder / "sub/n.LOG"};
  const auto contents = [](int generation, std::size_t file) {
    return std::to_string(generation) + ":" + std::string(20000 * (file + 1), static_cast<char>('a' + generation % 26));
  };
  const auto write = [&](int generation) {
    std::vector<qv::FileSetEntry> set;
    for (std::size_t i = 0; i < paths.size(); ++i) set.push_back({paths[i], Text(contents(generation, i))});
    return qv::WriteFileSetAtomically(set);
  };
  ASSERT_TRUE(write(0));
  // How long one write takes, so that the kills spread over it.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(write(0));
  const auto once = (std::chrono::steady_clock::now() - start) / 10;

  std::mt19937 random(7);
  int standing = 0, changed = 0;
  for (int kill = 0; kill < 300; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const int next = standing + 1;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(write(next) ? 0 : 1);
    std::this_thread::sleep_for(once * std::uniform_real_distribution<double>(0.0, 1.3)(random));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    qv::ResolveFileSet(paths[0]);
    std::vector<std::string> now;
    for (const std::string& path : paths) {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      ASSERT_NE(f, nullptr);
      std::string text;
      char block[4096];
      std::size_t n;
      while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
      std::fclose(f);
      now.push_back(text);
    }
    int generation = -1;
    for (int g : {standing, next})
      if (now[0] == contents(g, 0)) generation = g;
    ASSERT_GE(generation, 0) << "the first file is of neither generation";
    for (std::size_t i = 1; i < paths.size(); ++i)
      ASSERT_EQ(now[i], contents(generation, i)) << "file " << i << " is not of generation " << generation;
    if (generation == next) ++changed;
    standing = generation;
  }
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, 300);
  // Another write takes what the killed ones left.
  ASSERT_TRUE(write(1000));
  EXPECT_TRUE(qvtest::HiddenFiles(folder.path()).empty());
}

// A commit record that names other files than a set's own new ones (one
// brought in with a project folder) moves nothing, and goes.
TEST(FileSet, ARecordNamingOtherFilesMovesNothing) {
  qvtest::TempFolder folder;
  const std::string target = folder.Write("keep.txt", "kept"), other = folder.Write("other.txt", "other");
  std::string record = other + std::string(1, '\0') + target + std::string(1, '\0');
  folder.Write(".a.CIR.commit", record);
  qv::ResolveFileSet(folder / "a.CIR");
  EXPECT_EQ(folder.Read("keep.txt"), "kept");
  EXPECT_EQ(folder.Read("other.txt"), "other");
  EXPECT_FALSE(std::filesystem::exists(folder / ".a.CIR.commit"));
}

}  // namespace
