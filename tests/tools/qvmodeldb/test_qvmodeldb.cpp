// qvmodeldb replaces a model database as one set: its indexes hold
// positions in its databases, so a build that cannot be written whole (a
// full disk) leaves every old file as it was, and says which file failed and
// why in one message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "common/program_start.h"
#include "common/text_lines.h"
#include "tests/common/full_disk.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPage = 4096;

// The files of a folder by name, with their bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string bytes;
    qv::ReadFileText(entry.path().string(), bytes);
    files[entry.path().filename().string()] = bytes;
  }
  return files;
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
      qv::RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvmodeldb", "-ini", ini,
                             std::string(QV_SOURCE_DIR) + "/resources/models/src/database.txt", folder},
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
  const std::map<std::string, std::string> oldSet = FolderFiles(work / "old");
  const std::map<std::string, std::string> newSet = FolderFiles(work / "new");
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
      EXPECT_TRUE(FolderFiles(folder) == newSet);
      continue;
    }
    EXPECT_EQ(code, 1) << log;
    EXPECT_TRUE(FolderFiles(folder) == oldSet) << "the old set was changed";
    // One message: the file that could not be written and the system's reason.
    EXPECT_EQ(CountOf(log, "\n"), 1) << log;
    EXPECT_EQ(CountOf(log, "No space left on device"), 1) << log;
    EXPECT_NE(log.find("cannot write " + folder + "/"), std::string::npos) << log;
  }
}

}  // namespace
