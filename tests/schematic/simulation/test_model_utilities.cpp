// Tools > Model Utilities in the schematic editor: a model file opened in
// the circuit text editor, and a model file encrypted through the editor's
// own dialogs.
#include "schematic/simulation/model_utilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message_box.h"
#include "common/program_start.h"
#include "common/text_lines.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "tests/common/model_cipher_decryptor.h"
#include "tests/common/temp_folder.h"

namespace {

// The fixture reads its dialog answers from plain members, so a test sets openPath_ and savePath_
// and then calls ScriptDialogs. That call is required in each test, because TearDown installs
// whatever previousOpen_ and previousSave_ hold, and ScriptDialogs is what fills them.
class ModelUtilities : public ::testing::Test {
 protected:
  void TearDown() override {
    SetFileDialogRunner(previousOpen_);
    SetSchematicFileDialogRunner(previousSave_);
  }
  // Open dialogs answer with openPath_, the save dialog with savePath_; the
  // titles and the proposed names are recorded.
  void ScriptDialogs() {
    // The runner captures this and reads openPath_ when the dialog is asked for, so a test can
    // change the path between two commands without scripting again.
    previousOpen_ = SetFileDialogRunner([this](void*, const FileDialogRequest& r) {
      titles_.push_back(r.title);
      return FileDialogResult{FileDialogResult::kChosen, openPath_, 0};
    });
    previousSave_ = SetSchematicFileDialogRunner([this](void*, const FileDialogRequest& r, bool save) {
      EXPECT_TRUE(save);
      titles_.push_back(r.title);
      proposals_.push_back(r.initialPath);
      SchematicFileChoice choice;
      choice.outcome = FileDialogResult::kChosen;
      choice.path = savePath_;
      return choice;
    });
  }

  ScopedSchematicState state_;
  qv::ScopedScriptedMessages ui_;
  qvtest::TempFolder folder_;
  std::string openPath_, savePath_;
  std::vector<std::string> titles_, proposals_;
  FileDialogRunner previousOpen_;
  SchematicFileDialogRunner previousSave_;
};

// The file name holds blanks and quotation marks on purpose: the last argument must equal the path
// whole, which fails if the command line is split at blanks or its quotes are consumed on the way.
TEST_F(ModelUtilities, OpenModelFileStartsTheEditorWithTheFileAsOneArgument) {
  qv::ScopedRecordingStarter starts;
  openPath_ = folder_.Write("vendor models \"v2\".lib", ".model d1 d\n");
  ScriptDialogs();
  OpenModelLibraryInEditor(nullptr);
  ASSERT_EQ(starts->Calls().size(), 1u);
  EXPECT_EQ(starts->Calls()[0].program, "pelrot32");
  EXPECT_EQ(starts->Calls()[0].argv.back(), openPath_);
  EXPECT_EQ(titles_, std::vector<std::string>{"Open SPICE Model File"});
}

TEST_F(ModelUtilities, EncryptModelFileWritesADecryptableCopyBesideTheModelFile) {
  std::string text;
  // The library is copied into the temporary folder because the encrypted file is proposed beside
  // its input, and the shared test data must not gain files.
  ASSERT_TRUE(qv::ReadFileText(std::string(QV_TEST_DATA_DIR) + "/common/models/vendor_discretes.lib", text));
  openPath_ = folder_.Write("vendor.lib", text);
  savePath_ = folder_ / "vendor.qv.lib";
  ScriptDialogs();
  ui_->QueueAnswer(qv::BoxAnswer::Yes);  // the notice
  EncryptModelFileCommand(nullptr);
  ASSERT_FALSE(ui_->Shown().empty());
  EXPECT_EQ(ui_->Shown()[0].caption, "Quorvane Schematic");
  EXPECT_NE(ui_->Shown()[0].text.find("obfuscation, not a security measure"), std::string::npos);
  EXPECT_EQ(titles_, (std::vector<std::string>{"Encrypt SPICE Model File", "Save Encrypted Model As"}));
  EXPECT_EQ(proposals_, std::vector<std::string>{folder_ / "vendor.qv.lib"});
  // The line count is checked twice by separate routes: 29 as the command reports it here, and 29
  // as counted in the decrypted text below.
  EXPECT_EQ(ui_->LastText(), "Encrypted model [29 lines] written to:\n" + savePath_);

  std::string key, encrypted;
  ASSERT_TRUE(qv::ReadFileText(qv::ModelKeyFilePath(), key));
  ASSERT_TRUE(qv::ReadFileText(savePath_, encrypted));
  const qvtest::DecryptedModel d = qvtest::DecryptModelText(encrypted, key);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.lines.size(), 29u);

  // The notice has been shown in this program run; the input as the output
  // is refused and left alone.
  savePath_ = openPath_;
  // Emptying the record makes LastText below speak for the second command alone. No answer is
  // queued this time, since the notice is not expected again.
  ui_->Clear();
  EncryptModelFileCommand(nullptr);
  EXPECT_EQ(ui_->LastText(), "The encrypted model cannot be written over the model file itself:\n" + openPath_);
  std::string after;
  ASSERT_TRUE(qv::ReadFileText(openPath_, after));
  EXPECT_EQ(after, text);
}

}  // namespace
