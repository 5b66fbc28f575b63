// Saves nobody chose (the end of a session, the automatic save): they never
// replace a file the document did not read as it is now, ask nothing, and
// the next start says where a session end put the changes; a session end
// with a subcircuit block open opens no dialog.
#include "schematic/shell/unasked_save.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/file_stamp.h"
#include "common/ini_file.h"
#include "schematic/model/document_clear.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/document_lifecycle.h"
#include "tests/schematic/model/schematic_file_fixture.h"
#include "tests/schematic/shell/subckt_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ContentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteContents(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class UnaskedSaveTest;

// How the file at the document's name came to be one it did not read.
struct ForeignFileCase {
  const char* name;
  // Leaves the document changed, named plan.sch or untitled.sch in the
  // test's folder, with a file there that it did not read; gives that name.
  std::function<std::string(UnaskedSaveTest&)> arrange;
  const char* savedAs;  // where the changes go, beside it
};

void PrintTo(const ForeignFileCase& c, std::ostream* os) { *os << c.name; }

class UnaskedSaveTest : public SchematicFileFixture, public ::testing::WithParamInterface<ForeignFileCase> {
 public:
  // A new drawing named untitled.sch, where a drawing of an earlier run
  // lies.
  std::string UntitledOverAnEarlierRun() {
    const std::string untitled = TempPath("untitled.sch");
    BuildRcFilter();
    WriteOrFail(untitled);
    BuildRichSchematic();
    SetSchematicPath(untitled.c_str());
    MarkModified();
    return untitled;
  }
  // plan.sch read, then saved by another program meanwhile.
  std::string ChangedByAnotherProgram() {
    const std::string plan = OpenedPlan();
    // The other program's drawing, written from a copy of the document.
    const std::string rich = ContentsOf(plan);
    WriteContents(plan + ".other", rich + "changed");
    fs::rename(plan + ".other", plan);
    MarkModified();
    return plan;
  }
  // plan.sch read only in part.
  std::string ReadInPart() {
    const std::string plan = OpenedPlan();
    std::vector<std::uint8_t> whole = FileBytes(plan);
    WriteBytes(plan, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    OpenSchematicPath(plan.c_str(), -1);
    TakeMessages();
    MarkModified();
    return plan;
  }

 protected:
  void SetUp() override {
    SchematicFileFixture::SetUp();
    std::snprintf(Session().gIniPath, sizeof Session().gIniPath, "%s", TempPath("QUORVANE.INI").c_str());
  }
  void TearDown() override {
    Session().gIniPath[0] = 0;
    SchematicFileFixture::TearDown();
  }
  std::string OpenedPlan() {
    const std::string plan = TempPath("plan.sch");
    // Built on a new document, as a new drawing starts: the fixture's symbols
    // are added by name and would stand beside an earlier build's.
    ClearSchematic();
    SymbolTableFree();
    SymbolTableInit(0);
    BuildRichSchematic();
    if (WriteSchematicFile(plan.c_str()) != 0) ADD_FAILURE() << "cannot write " << plan;
    OpenSchematicPath(plan.c_str(), -1);
    TakeMessages();
    return plan;
  }
  void WriteOrFail(const std::string& path) {
    if (WriteSchematicFile(path.c_str()) != 0) ADD_FAILURE() << "cannot write " << path;
  }
};

TEST_P(UnaskedSaveTest, ASessionEndWritesBesideAFileItDidNotReadAndTheNextStartSaysSo) {
  const std::string original = GetParam().arrange(*this);
  const std::string before = ContentsOf(original);
  const std::string savedAs = TempPath(GetParam().savedAs);

  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveChangesBeforeUnaskedEnd(), 1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(TakeMessages().empty()) << "a session end asked something";
  EXPECT_EQ(ContentsOf(original), before) << "the file it did not read was replaced";
  EXPECT_FALSE(fs::exists(fs::path(original).replace_extension(".bks")));
  ASSERT_TRUE(fs::exists(savedAs));
  EXPECT_EQ(Doc().gSchematicPath, savedAs);
  EXPECT_EQ(Doc().gModifiedCount, 0);
  EXPECT_NE(log.find(savedAs), std::string::npos) << log;

  // The next start says where the changes went, once.
  ShowUnaskedSaveNote();
  const std::vector<std::string> boxes = TakeMessages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(savedAs), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find(original), std::string::npos) << boxes[0];
  ShowUnaskedSaveNote();
  EXPECT_TRUE(TakeMessages().empty());

  // The new file is the document's own now: the next end writes over it.
  MarkModified();
  EXPECT_EQ(SaveChangesBeforeUnaskedEnd(), 1);
  EXPECT_EQ(Doc().gSchematicPath, savedAs);
  EXPECT_EQ(ContentsOf(original), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, UnaskedSaveTest,
    ::testing::Values(
        ForeignFileCase{"UntitledOfAnEarlierRun", &UnaskedSaveTest::UntitledOverAnEarlierRun, "untitled1.sch"},
        ForeignFileCase{"ChangedByAnotherProgram", &UnaskedSaveTest::ChangedByAnotherProgram, "plan1.sch"},
        ForeignFileCase{"ReadInPart", &UnaskedSaveTest::ReadInPart, "plan1.sch"}),
    [](const ::testing::TestParamInfo<ForeignFileCase>& info) { return std::string(info.param.name); });
// clang-format on

// The automatic save keeps the same rule: a new drawing never replaces the
// untitled.sch an earlier run left, nor a file another program changed, and
// takes the next free name.
TEST_F(UnaskedSaveTest, AutoSaveNeverReplacesAFileItDidNotRead) {
  const std::string untitled = UntitledOverAnEarlierRun();
  WriteContents(TempPath("untitled1.sch"), "taken");
  const std::string before = ContentsOf(untitled);
  Session().gAutoSaveMode = 1;
  AutoSaveNow();
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(ContentsOf(untitled), before);
  EXPECT_EQ(ContentsOf(TempPath("untitled1.sch")), "taken");
  EXPECT_EQ(Doc().gSchematicPath, TempPath("untitled2.sch"));
  EXPECT_EQ(Doc().gModifiedCount, 0);

  const std::string plan = ChangedByAnotherProgram();
  const std::string other = ContentsOf(plan);
  AutoSaveNow();
  EXPECT_TRUE(TakeMessages().empty()) << "auto save asked";
  EXPECT_EQ(ContentsOf(plan), other);
  EXPECT_EQ(Doc().gSchematicPath, TempPath("plan1.sch"));
  Session().gAutoSaveMode = 0;
}

// A file the document read and nobody changed since is saved over, the
// first save after the read keeping it as the backup.
TEST_F(UnaskedSaveTest, TheFileTheDocumentReadIsSavedOverWithItsBackup) {
  const std::string plan = OpenedPlan();
  const std::string before = ContentsOf(plan);
  MarkModified();
  EXPECT_EQ(SaveChangesBeforeUnaskedEnd(), 1);
  EXPECT_EQ(Doc().gSchematicPath, plan);
  EXPECT_EQ(ContentsOf(TempPath("plan.bks")), before);
  EXPECT_FALSE(fs::exists(TempPath("plan1.sch")));
  ShowUnaskedSaveNote();
  EXPECT_TRUE(TakeMessages().empty());
}

// A folder that refuses the file at a session end (here one that is gone):
// the changes go to the home folder under a free name, and the next start
// says so.
TEST_F(UnaskedSaveTest, ASessionEndWritesToTheHomeFolderWhenItsFolderRefusesTheFile) {
  const std::string home = TempPath("home");
  fs::create_directories(home);
  WriteContents(home + "/plan.sch", "another drawing");
  const char* savedHome = std::getenv("HOME");
  const std::string previousHome = savedHome ? savedHome : "";
  setenv("HOME", home.c_str(), 1);
  BuildRcFilter();
  const std::string gone = TempPath("gone/plan.sch");
  SetSchematicPath(gone.c_str());
  MarkModified();

  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveChangesBeforeUnaskedEnd(), 1);
  const std::string log = testing::internal::GetCapturedStderr();
  if (savedHome)
    setenv("HOME", previousHome.c_str(), 1);
  else
    unsetenv("HOME");
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_NE(log.find(gone), std::string::npos) << log;
  EXPECT_EQ(ContentsOf(home + "/plan.sch"), "another drawing");
  EXPECT_TRUE(fs::exists(home + "/plan1.sch"));
  EXPECT_EQ(Doc().gSchematicPath, home + "/plan1.sch");
  ShowUnaskedSaveNote();
  const std::vector<std::string> boxes = TakeMessages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(home + "/plan1.sch"), std::string::npos) << boxes[0];
}

// A session end with a subcircuit block open: the block is closed as it
// stands, without the symbol dialog Close opens, and an empty block is
// kept without the question whether to delete it.
class UnaskedEndSubcktTest : public SubcktFixture {};

TEST_F(UnaskedEndSubcktTest, ASessionEndWithABlockOpenOpensNoDialog) {
  const std::string path = Folder() + "/blocks.sch";
  SetSchematicPath(path.c_str());
  SubcktRecord* filled = NewBlock("amp");
  Pin("PINL", "P1", "IN", 0, 400);
  Place("R", "R1", "1k", 160, 400);
  MarkModified();
  TakeMessages();

  EXPECT_EQ(SaveChangesBeforeUnaskedEnd(), 1);
  EXPECT_TRUE(TakeMessages().empty());
  // New Subcircuit Options alone.
  EXPECT_EQ(dialogs_.Opened(), std::vector<std::string>{"New Subcircuit Options"});
  EXPECT_EQ(Doc().gSubcktOpen, 0);
  EXPECT_EQ(Doc().gCurrentCircuit, Doc().gSubcktListHead);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(filled->symbol, nullptr);  // made at its next close

  NewBlock("empty");
  MarkModified();
  EXPECT_EQ(SaveChangesBeforeUnaskedEnd(), 1);
  EXPECT_TRUE(TakeMessages().empty()) << "the empty block was asked about";
  EXPECT_EQ(Doc().gSubcktOpen, 0);
}

}  // namespace
