// qvmodeldb replaces a model database as one set: its indexes hold
// positions in its databases, so a build that cannot be written whole (a
// full disk) leaves every old file as it was, and says which file failed and
// why in one message; a build killed at any point leaves the set readers
// take the old one or the new one, never a mixture.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/program_start.h"
#include "common/text_lines.h"
#include "modeldb/model_database_set.h"
#include "tests/common/full_disk.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPage = 4096;

extern "C" char** environ;

// The files of a folder by name, with their bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    std::string bytes;
    qv::ReadFileText(entry.path().string(), bytes);
    files[entry.path().filename().string()] = bytes;
  }
  return files;
}

// The set a reader of the database in folder takes.
std::map<std::string, std::string> ReadersSet(const std::string& folder) {
  return FolderFiles(ModelDatabaseSetFolder(folder));
}

// The room the files take on a tmpfs: whole pages.
std::size_t PagesOf(const std::map<std::string, std::string>& files) {
  std::size_t pages = 0;
  for (const auto& [name, bytes] : files) pages += (bytes.size() + kPage - 1) / kPage;
  return pages;
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Builds the suite's database into folder with the scramble text of ini;
// the exit code, and what the tool said in *log.
int RunQvmodeldb(const std::string& ini, const std::string& folder, const std::string& logPath, std::string* log) {
  qv::StartOptions options;
  options.stdoutPath = options.stderrPath = logPath;
  const qv::RunResult r =
      qv::RunProgramAndWait({QV_BIN_DIR "/qvmodeldb", "-ini", ini, QV_SOURCE_DIR "/resources/models/src/database.txt", folder},
                            options);
  qv::ReadFileText(logPath, *log);
  return r.started ? r.exitCode : -1;
}

TEST(Qvmodeldb, AFullDiskLeavesTheOldSetWhole) {
  // The old set and the new one differ in every database file: they are
  // scrambled with different texts.
  qvtest::TempFolder work;
  const std::string oldIni =
      work.Write("old.ini", "[ModelDatabase]\nScrambleText=Old0Old1Old2Old3Old4Old5Old6Old7Old8Old9Old\n");
  const std::string newIni =
      work.Write("new.ini", "[ModelDatabase]\nScrambleText=New0New1New2New3New4New5New6New7New8New9New\n");
  std::string log;
  ASSERT_EQ(RunQvmodeldb(oldIni, work / "old", work / "log", &log), 0) << log;
  ASSERT_EQ(RunQvmodeldb(newIni, work / "new", work / "log", &log), 0) << log;
  const std::map<std::string, std::string> oldSet = ReadersSet(work / "old");
  const std::map<std::string, std::string> newSet = ReadersSet(work / "new");
  ASSERT_GT(newSet.size(), 10u);
  ASSERT_NE(oldSet.at("SIGBJT.MDB"), newSet.at("SIGBJT.MDB"));
  const std::size_t oldPages = PagesOf(oldSet);
  const std::size_t newPages = PagesOf(newSet);

  // Room for none of the new files, about half of them, all but the last
  // page, and for all of them beside the old ones.
  for (std::size_t room : {std::size_t{0}, newPages / 2, newPages - 1, newPages}) {
    SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(newPages) + " pages");
    qvtest::SmallDisk disk((oldPages + room) * kPage);
    ASSERT_TRUE(disk.mounted()) << "a tmpfs of its own takes the superuser";
    const std::string folder = disk / "models";
    fs::create_directory(folder);
    for (const auto& [name, bytes] : oldSet) std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    ASSERT_EQ(FolderFiles(folder), oldSet);

    const int code = RunQvmodeldb(newIni, folder, work / "log", &log);
    EXPECT_TRUE(qvtest::HiddenFiles(folder).empty());
    if (room == newPages) {
      EXPECT_EQ(code, 0) << log;
      EXPECT_TRUE(ReadersSet(folder) == newSet);
      // The old files that lay in the folder itself went with the switch.
      EXPECT_TRUE(FolderFiles(folder).empty());
      continue;
    }
    EXPECT_EQ(code, 1) << log;
    EXPECT_TRUE(ReadersSet(folder) == oldSet) << "the old set was changed";
    EXPECT_TRUE(FolderFiles(folder) == oldSet) << "the failed build left files";
    // One message: the file that could not be written and the system's reason.
    EXPECT_EQ(CountOf(log, "\n"), 1) << log;
    EXPECT_EQ(CountOf(log, "No space left on device"), 1) << log;
    EXPECT_NE(log.find("cannot write " + folder + "/"), std::string::npos) << log;
  }
}

// 200 builds killed at random points of their run, each replacing the set
// of the last with the other one: the set readers take afterwards is always
// the one before or the one the build wrote, whole.
TEST(Qvmodeldb, AKillAtAnyPointLeavesTheOldSetOrTheNewOne) {
  qvtest::TempFolder work;
  const std::string inis[2] = {
      work.Write("a.ini", "[ModelDatabase]\nScrambleText=Aaa0Aaa1Aaa2Aaa3Aaa4Aaa5Aaa6Aaa7Aaa8Aaa9Aaa\n"),
      work.Write("b.ini", "[ModelDatabase]\nScrambleText=Bbb0Bbb1Bbb2Bbb3Bbb4Bbb5Bbb6Bbb7Bbb8Bbb9Bbb\n")};
  std::string log;
  ASSERT_EQ(RunQvmodeldb(inis[0], work / "a", work / "log", &log), 0) << log;
  ASSERT_EQ(RunQvmodeldb(inis[1], work / "b", work / "log", &log), 0) << log;
  const std::map<std::string, std::string> sets[2] = {ReadersSet(work / "a"), ReadersSet(work / "b")};
  ASSERT_NE(sets[0].at("VREF.MDB"), sets[1].at("VREF.MDB"));
  ASSERT_NE(sets[0].at("VREF.MDX"), sets[1].at("VREF.MDX"));

  const std::string folder = work / "models";
  const auto clock = std::chrono::steady_clock::now;
  const auto started = clock();
  ASSERT_EQ(RunQvmodeldb(inis[0], folder, work / "log", &log), 0) << log;
  const auto run = std::chrono::duration_cast<std::chrono::microseconds>(clock() - started).count();
  ASSERT_TRUE(ReadersSet(folder) == sets[0]);

  const std::string tool = std::string(QV_BIN_DIR) + "/qvmodeldb";
  const std::string manifest = std::string(QV_SOURCE_DIR) + "/resources/models/src/database.txt";
  std::mt19937 random(84);
  std::uniform_int_distribution<long> delay(0, run + run / 2);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  int current = 0;
  int kept = 0, replaced = 0;
  for (int kill = 0; kill < 200; ++kill) {
    const int next = 1 - current;
    SCOPED_TRACE("kill " + std::to_string(kill));
    std::vector<std::string> words = {tool, "-ini", inis[next], manifest, folder};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), &quiet, nullptr, argv.data(), environ), 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::map<std::string, std::string> seen = ReadersSet(folder);
    if (seen == sets[next]) {
      current = next;
      ++replaced;
    } else {
      ASSERT_TRUE(seen == sets[current]) << "a mixed set after a kill at a delay of up to " << run << " us";
      ++kept;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  // The kills fell before and after the switch.
  EXPECT_GE(kept, 10);
  EXPECT_GE(replaced, 10);
  // A build that runs to its end cleans up what the killed ones left:
  // the set and the one before it, and no temporary link.
  ASSERT_EQ(RunQvmodeldb(inis[1 - current], folder, work / "log", &log), 0) << log;
  EXPECT_TRUE(ReadersSet(folder) == sets[1 - current]);
  EXPECT_TRUE(qvtest::HiddenFiles(folder).empty());
  int generations = 0;
  for (const auto& entry : fs::directory_iterator(folder)) generations += entry.is_directory() && !entry.is_symlink();
  EXPECT_EQ(generations, 2);
}

}  // namespace
