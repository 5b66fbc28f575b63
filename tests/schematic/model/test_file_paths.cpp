/*
 * Checks how one schematic path yields the folder, title and sibling file names, and how the
 * helpers cut, join and test paths. The fixture gives each test an empty folder; SetSchematicPath
 * then fills the document state and moves the current directory there. Relative names in later
 * calls therefore resolve against the schematic's folder, so the order of calls within a test
 * matters. The token test needs neither folder nor state and stands outside the fixture.
 */
#include "schematic/model/file_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "schematic/model/schematic_state.h"
#include "schematic/simulation/model_selection.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a fresh temporary folder and leaves the current
// directory as it found it (SetSchematicPath changes it).
class FilePathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    // The process id and the test name keep runs in parallel from sharing a folder.
    dir_ = fs::temp_directory_path() / ("qv_paths_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The current directory reads back with symbolic links resolved, so the expected paths must be
    // resolved too. canonical needs an existing path, hence after the create.
    dir_ = fs::canonical(dir_);
  }
  void TearDown() override {
    // Leave the folder first, so that the process does not stand in a directory that is being
    // removed.
    fs::current_path(saved_);
    SetSchematicPath(nullptr);
    fs::remove_all(dir_);
  }
  std::string Folder() const { return dir_.string() + "/"; }

  ScopedSchematicState state_;
  fs::path saved_;
  fs::path dir_;
};

TEST_F(FilePathsTest, DerivedNamesFolderAndTitle) {
  std::string path = Folder() + "amp.sch";
  std::ofstream(Folder() + kModelSelectionFileName) << "stale";
  EXPECT_EQ(SetSchematicPath(path.c_str()), 0);
  EXPECT_EQ(std::string(Doc().gSchematicPath), path);
  EXPECT_EQ(std::string(Doc().gSchematicFolder), Folder());
  EXPECT_EQ(fs::current_path(), dir_);
  EXPECT_STREQ(Doc().gSchematicTitle, "amp");
  struct {
    const char* name;
    const char* value;
    const char* expected;
  } names[] = {
      {"netlist", Doc().gNetlistPath, ".CIR"}, {"map", Doc().gMapPath, ".MAP"},        {"backup", Doc().gBackupPath, ".BAK"},
      {"sim", Doc().gSimSetupFilePath, ".SIM"}, {"out", Doc().gOutputPath, ".OUT"},    {"log", Doc().gLogPath, ".LOG"},
      {"runs", Doc().gRunsPath, ".RUNS"},
  };
  for (const auto& n : names) EXPECT_EQ(std::string(n.value), Folder() + "amp" + n.expected) << n.name;
  // These four hold the bare file name, without the folder that the paths above carry.
  EXPECT_STREQ(Doc().gMisName, "amp.MIS");
  EXPECT_STREQ(Doc().gCmdName, "amp.CMD");
  EXPECT_STREQ(Doc().gAltName, "amp.ALT");
  EXPECT_STREQ(Doc().gPpdName, "amp.PPD");
  EXPECT_EQ(std::string(MainWindowTitle()), "Quorvane Schematic - " + path);
  // The stale model hand-off of the folder is gone.
  EXPECT_FALSE(fs::exists(Folder() + kModelSelectionFileName));
  EXPECT_EQ(ModelSelectionPath(), Folder() + kModelSelectionFileName);
}

TEST_F(FilePathsTest, HierarchyFileBareNameLongPathAndEmptyPath) {
  // The extension is matched in any case, and the file need not exist: block.HsC is never created.
  EXPECT_EQ(SetSchematicPath((Folder() + "block.HsC").c_str()), 1);

  fs::create_directories(dir_ / "sub");
  fs::current_path(dir_ / "sub");
  EXPECT_EQ(SetSchematicPath("bare.sch"), 0);
  EXPECT_EQ(std::string(Doc().gSchematicFolder), Folder() + "sub/");
  EXPECT_EQ(std::string(Doc().gSchematicPath), Folder() + "sub/bare.sch");

  // A relative path with a folder is made absolute before the directory moves.
  fs::current_path(dir_);
  // Resolved after the move to sub, the same text would give sub/sub/rel.CIR.
  EXPECT_EQ(SetSchematicPath("sub/rel.sch"), 0);
  EXPECT_EQ(std::string(Doc().gNetlistPath), Folder() + "sub/rel.CIR");
  EXPECT_EQ(fs::current_path(), dir_ / "sub");

  std::string longFolder = Folder() + std::string(100, 'd') + "/";
  fs::create_directories(longFolder);
  SetSchematicPath((longFolder + "long.sch").c_str());
  // With a folder name of 100 characters the title falls back to the file name alone; the short
  // path of the test above was shown whole.
  EXPECT_STREQ(MainWindowTitle(), "Quorvane Schematic - long.sch");

  const char* seen = nullptr;
  static std::string captured;
  // The lambda captures nothing and can reach the string only because that is static.
  SetMainWindowTitleListener([](const char* t) { captured = t; });
  EXPECT_EQ(SetSchematicPath(""), 0);
  seen = captured.c_str();
  SetMainWindowTitleListener(nullptr);
  EXPECT_STREQ(seen, "Quorvane Schematic - (new)");
  EXPECT_STREQ(Doc().gSchematicPath, "");
  EXPECT_STREQ(Doc().gNetlistPath, "");
  EXPECT_STREQ(Doc().gMisName, "");
  EXPECT_STREQ(Doc().gSchematicFolder, "");
}

TEST_F(FilePathsTest, NameFunctions) {
  char buf[kMaxPath];
  FileNameAndExtension("/a/b/amp.sch", buf);
  EXPECT_STREQ(buf, "amp.sch");
  // Only the last extension goes: amp.v2.sch leaves amp.v2, 6 characters, which is the result.
  EXPECT_EQ(GetFileTitle("/a/b/amp.v2.sch", buf), 6);
  EXPECT_STREQ(buf, "amp.v2");
  char path[64] = "/a/b/amp.sch";
  ChangeFileExtension(path, "CIR", sizeof path);
  EXPECT_STREQ(path, "/a/b/amp.CIR");
  // The extension may come with its dot or without, as CIR above.
  ChangeFileExtension(path, ".out", sizeof path);
  EXPECT_STREQ(path, "/a/b/amp.out");
  ChangeFileName(path, "filter", sizeof path);
  EXPECT_STREQ(path, "/a/b/filter.out");
  char small[12] = "x.sch";
  ChangeFileExtension(small, ".averylongextension", sizeof small);
  EXPECT_EQ(std::string(small).size(), 11u);  // cut, never past the buffer

  // Sets the folder that the relative names below are measured from, and the current directory for
  // the bare amp.sch.
  SetSchematicPath((Folder() + "amp.sch").c_str());
  SchematicFolderFileName("/elsewhere/opamp.lib", buf);
  EXPECT_EQ(std::string(buf), Folder() + "opamp.lib");

  char rel[kMaxPath] = "untouched";
  EXPECT_EQ(MakeRelativeToSchematic("", rel), 0);
  // An empty path leaves the buffer alone, while a path outside the folder also returns 0 but is
  // copied out unchanged.
  EXPECT_STREQ(rel, "untouched");
  EXPECT_EQ(MakeRelativeToSchematic((Folder() + "models.lib").c_str(), rel), 1);
  EXPECT_STREQ(rel, "models.lib");
  // The x/.. is folded as text, since no folder x exists here.
  EXPECT_EQ(MakeRelativeToSchematic((Folder() + "x/../models.lib").c_str(), rel), 1);
  EXPECT_STREQ(rel, "models.lib");
  EXPECT_EQ(MakeRelativeToSchematic("/other/models.lib", rel), 0);
  EXPECT_STREQ(rel, "/other/models.lib");
  EXPECT_EQ(MakeRelativeToSchematic("models.lib", rel), 0);

  // A full path is made for a file that does not exist yet, as the next check shows.
  EXPECT_EQ(GetFullPath("amp.sch", buf), 1);
  EXPECT_EQ(std::string(buf), Folder() + "amp.sch");
  EXPECT_EQ(FileExists((Folder() + "amp.sch").c_str()), 0);
  std::ofstream(Folder() + "amp.sch") << "x";
  EXPECT_EQ(FileExists("amp.sch"), 1);
  // A folder does not count as a file.
  EXPECT_EQ(FileExists(Folder().c_str()), 0);
}

TEST(GetNthToken, QuotedTokensAndThePastTheEndRule) {
  const char* text = "prog \"/My Files/a.sym\" -x";
  char out[64];
  struct {
    const char* text;
    int n;
    const char* token;
  } cases[] = {
      {text, 1, "prog"},
      {text, 2, "/My Files/a.sym"},
      {text, 3, "-x"},
      {text, 4, "-x"},
      {"prog \"/My Files/a.sym\" -x ", 4, ""},
      {"  lead  two", 2, "two"},
      {"one\n", 1, "one"},
      {"", 1, ""},
  };
  // Past the last token, the last one is repeated if the text ends right on it (n=4 gives -x
  // again); a trailing blank makes the result empty.
  for (const auto& c : cases) {
    int len = GetNthToken(c.text, c.n, out, sizeof out);
    EXPECT_STREQ(out, c.token) << c.text << " n=" << c.n;
    EXPECT_EQ(len, static_cast<int>(std::string(c.token).size()));
  }
  char tiny[4];
  // The result is the length stored, 3 characters and the terminator in 4 bytes, not the token's
  // own 6.
  EXPECT_EQ(GetNthToken("abcdef", 1, tiny, sizeof tiny), 3);
  EXPECT_STREQ(tiny, "abc");
}

TEST_F(FilePathsTest, CopyFileExpandedCopiesPlainFiles) {
  std::string src = Folder() + "plain.txt", dst = Folder() + "copy.txt";
  std::ofstream(src, std::ios::binary) << "R1 1 0 1k\n";
  EXPECT_EQ(CopyFileExpanded(src.c_str(), dst.c_str()), 1);
  std::ifstream in(dst, std::ios::binary);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "R1 1 0 1k");
  // 0 means failure here, unlike ChangeToFolder, where 0 is success.
  EXPECT_EQ(CopyFileExpanded((Folder() + "missing").c_str(), dst.c_str()), 0);

  // A library shipped compressed by the classic compress tool is expanded.
  std::string fixtures = std::string(QV_TEST_DATA_DIR) + "/common/szdd/";
  std::string expanded = Folder() + "models.lib";
  ASSERT_EQ(CopyFileExpanded((fixtures + "models.li_").c_str(), expanded.c_str()), 1);
  std::ifstream a(expanded, std::ios::binary), b(fixtures + "models.lib", std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(a)), {}), want((std::istreambuf_iterator<char>(b)), {});
  EXPECT_EQ(got, want);
}

TEST_F(FilePathsTest, ChangeToFolderAndBack) {
  fs::create_directories(dir_ / "a");
  // RestorePreviousFolder returns to where ChangeToFolder was called, so the start is set
  // explicitly.
  fs::current_path(dir_);
  EXPECT_EQ(ChangeToFolder((dir_ / "a").c_str()), 0);
  EXPECT_EQ(fs::current_path(), dir_ / "a");
  RestorePreviousFolder();
  EXPECT_EQ(fs::current_path(), dir_);
  EXPECT_NE(ChangeToFolder((dir_ / "none").c_str()), 0);
}

}  // namespace
