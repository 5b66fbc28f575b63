#include "modeldb/model_text_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modeldb/browser_document.h"
#include "modeldb/model_database.h"
#include "modeldb/model_selection_file.h"
#include "tests/common/full_disk.h"
#include "tests/modeldb/model_db_fixture.h"

namespace {

class ModelTextSaveTest : public qvtest::ModelDbTest {
 protected:
  void SetUp() override {
    qvtest::ModelDbTest::SetUp();
    DeleteModelSelectionFile(Folder().c_str());
    doc_.databaseFolder = Folder();
    ASSERT_TRUE(doc_.OnNewDocument());
    // Relative names would land in the test's working folder.
    doc_.rememberedName = out_ / "start.TXT";
  }
  // Shows a model as the list and the text pane do.
  void Show(const std::string& library, const std::string& model) {
    ASSERT_EQ(doc_.OpenLibrary(FindLibraryByFileName(library), 1), 1);
    ASSERT_EQ(doc_.SelectModel(ModelPosition(model), kHintModelPicked), 1);
    ComputeSavePath(doc_);
  }

  SpiceLibDoc doc_;
  qvtest::TempFolder out_;
};

TEST(SafeModelFileNameTest, KeepsNamesInsideTheirFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"D1N4148", "D1N4148"}, {"LM-317.A_x+", "LM-317.A_x+"}, {"A/B", "A_B"},  {"..", "_.."}, {"", "_"},
      {"x y*z", "x_y_z"},     {".hidden", "_.hidden"},        {"a\\b", "a_b"},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(SafeModelFileName(name), safe) << name;
}

TEST_F(ModelTextSaveTest, EachModelGoesToAFileNamedAfterItUntilSaveAsChoosesALibrary) {
  Show("DIODES", "D4P");
  EXPECT_EQ(doc_.savePath, out_ / "D4P.TXT");
  doc_.modified = true;
  ASSERT_TRUE(SaveModelText(doc_));
  EXPECT_FALSE(doc_.modified);
  EXPECT_EQ(out_.Read("D4P.TXT"), doc_.shownText);
  // Saving again replaces the file.
  ASSERT_TRUE(SaveModelText(doc_));
  EXPECT_EQ(out_.Read("D4P.TXT"), doc_.shownText);

  // A library file collects: Save As creates it, and every model shown
  // later is appended to it by Save.
  ASSERT_TRUE(SaveModelAs(doc_, out_ / "mine.lib", nullptr));
  EXPECT_TRUE(doc_.appendToFile);
  EXPECT_EQ(doc_.title, "mine.lib");
  EXPECT_EQ(doc_.defaultExtension, "lib");
  const std::string first = doc_.shownText;
  Show("DIODES", "D5P");
  EXPECT_EQ(doc_.savePath, out_ / "mine.lib");
  ASSERT_TRUE(SaveModelText(doc_));
  EXPECT_EQ(out_.Read("mine.lib"), first + doc_.shownText);

  // A single-model extension replaces, and later models go to files of
  // their own names with that extension in the same folder.
  ASSERT_TRUE(SaveModelAs(doc_, out_ / "one.mod", nullptr));
  EXPECT_FALSE(doc_.appendToFile);
  Show("TRANS", "QSMALL");
  EXPECT_EQ(doc_.savePath, out_ / "QSMALL.mod");
}

TEST_F(ModelTextSaveTest, TextWithoutCarriageReturnsOrLastLineEndIsWrittenWithCrLf) {
  Show("DIODES", "D4P");
  doc_.shownText = "* edited\n.MODEL X D";
  ASSERT_TRUE(SaveModelText(doc_));
  EXPECT_EQ(out_.Read("D4P.TXT"), "* edited\r\n.MODEL X D\r\n");
}

TEST_F(ModelTextSaveTest, ExistingFileAsksWithThePresetAnswer) {
  Show("DIODES", "D4P");
  out_.Write("old.txt", "old\r\n");
  out_.Write("old.cir", "old\r\n");
  std::vector<bool> presets;
  auto answer = [&](ExistingFileAnswer a) {
    return [&, a](const std::string&, bool append) {
      presets.push_back(append);
      return a;
    };
  };
  // .txt replaces by default, but the user may append all the same.
  ASSERT_TRUE(SaveModelAs(doc_, out_ / "old.txt", answer(ExistingFileAnswer::kAppend)));
  EXPECT_EQ(out_.Read("old.txt"), "old\r\n" + doc_.shownText);
  // Cancel writes nothing and keeps what the Save dialog set.
  EXPECT_FALSE(SaveModelAs(doc_, out_ / "old.cir", answer(ExistingFileAnswer::kCancel)));
  EXPECT_EQ(out_.Read("old.cir"), "old\r\n");
  EXPECT_EQ(doc_.savePath, out_ / "old.cir");
  EXPECT_TRUE(doc_.appendToFile);
  ASSERT_TRUE(SaveModelAs(doc_, out_ / "old.cir", answer(ExistingFileAnswer::kReplace)));
  EXPECT_EQ(out_.Read("old.cir"), doc_.shownText);
  EXPECT_FALSE(doc_.appendToFile);
  EXPECT_EQ(presets, (std::vector<bool>{false, true, true}));
}

// Each failed save names the file and says why, as the system put it.
TEST_F(ModelTextSaveTest, FailedWritesKeepTheEditsUnsaved) {
  Show("DIODES", "D4P");
  out_.Write("plain", "x");
  // Replacing: a path below a file cannot be created.
  doc_.savePath = out_ / "plain/D4P.TXT";
  doc_.modified = true;
  EXPECT_FALSE(SaveModelText(doc_));
  EXPECT_TRUE(doc_.modified);
  EXPECT_EQ(messages_->LastText(), "Cannot open file:\n" + (out_ / "plain/D4P.TXT") + "\n\nNot a directory.");
  // Appending to a device: no file to replace, refused before any write.
  doc_.appendToFile = true;
  doc_.savePath = "/dev/full";
  messages_->Clear();
  EXPECT_FALSE(SaveModelText(doc_));
  EXPECT_TRUE(doc_.modified);
  EXPECT_EQ(messages_->LastText(), "Cannot open file:\n/dev/full\n\nIt is not a regular file.");
  // Appending: the file opens, but its bytes never reach the disk.
  const std::string limited = out_.Write("limited.txt", "old\r\n");
  doc_.savePath = limited;
  messages_->Clear();
  {
    const qvtest::FileSizeLimit limit(8);
    EXPECT_FALSE(SaveModelText(doc_));
  }
  EXPECT_TRUE(doc_.modified);
  EXPECT_EQ(messages_->LastText(), "Cannot write file:\n" + limited + "\n\nFile too large.");
  EXPECT_EQ(out_.Read("limited.txt"), "old\r\n");
  // A full disk, replacing and appending: the file keeps what it held.
  qvtest::SmallDisk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk takes the superuser";
  const std::string kept = disk / "kept.txt";
  std::ofstream(kept, std::ios::binary) << "old\r\n";
  disk.Fill();
  doc_.savePath = kept;
  for (bool append : {false, true}) {
    doc_.appendToFile = append;
    messages_->Clear();
    EXPECT_FALSE(SaveModelText(doc_));
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old\r\n");
    EXPECT_TRUE(qvtest::HiddenFiles(disk.path()).empty());
    EXPECT_EQ(messages_->LastText(), "Cannot write file:\n" + kept + "\n\nNo space left on device.");
  }
}

// A Save As whose write fails (a full disk, a folder that cannot be) leaves
// the document named as before: the caption and the next Save still name
// the file that was last written, not one that does not exist.
TEST_F(ModelTextSaveTest, AFailedSaveAsKeepsTheDocumentsName) {
  Show("DIODES", "D4P");
  ASSERT_TRUE(SaveModelAs(doc_, out_ / "kept.mod", nullptr));
  out_.Write("plain", "x");
  qvtest::SmallDisk disk(64 * 1024);
  std::vector<std::string> failing = {out_ / "plain/m.lib", "/dev/full"};
  if (disk.mounted()) {
    disk.Fill();
    failing.push_back(disk / "m.lib");
  }
  for (const std::string& path : failing) {
    doc_.modified = true;
    EXPECT_FALSE(SaveModelAs(doc_, path, nullptr)) << path;
    EXPECT_TRUE(doc_.modified) << path;
    EXPECT_EQ(doc_.title, "kept.mod") << path;
    EXPECT_EQ(doc_.savePath, out_ / "kept.mod") << path;
    EXPECT_EQ(doc_.rememberedName, out_ / "kept.mod") << path;
    EXPECT_EQ(doc_.defaultExtension, "mod") << path;
    EXPECT_FALSE(doc_.appendToFile) << path;
  }
  if (disk.mounted()) {
    EXPECT_FALSE(std::filesystem::exists(disk / "m.lib"));
  }
}

TEST_F(ModelTextSaveTest, ClosingAsksOnlyAboutUnsavedEdits) {
  EXPECT_TRUE(SaveModifiedModel(doc_));
  Show("DIODES", "D4P");
  EXPECT_TRUE(SaveModifiedModel(doc_));
  EXPECT_TRUE(messages_->Shown().empty());
  doc_.modified = true;
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_FALSE(SaveModifiedModel(doc_));
  EXPECT_EQ(messages_->LastText(), "Save model D4P to file:\n" + (out_ / "D4P.TXT") + "?");
  messages_->QueueAnswer(qv::BoxAnswer::No);
  EXPECT_TRUE(SaveModifiedModel(doc_));
  EXPECT_TRUE(out_.Read("D4P.TXT").empty());
  // Yes saves; a save that fails keeps the program open.
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_TRUE(SaveModifiedModel(doc_));
  EXPECT_EQ(out_.Read("D4P.TXT"), doc_.shownText);
  doc_.modified = true;
  out_.Write("plain", "x");
  doc_.savePath = out_ / "plain/D4P.TXT";
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_FALSE(SaveModifiedModel(doc_));
}

}  // namespace
