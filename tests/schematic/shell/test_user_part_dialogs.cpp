// The user part dialogs: the open dialog's folder list and preview, the
// editor's fields written back into the part file, and what the editor does
// when the part cannot be saved.
#include "schematic/shell/user_part_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "schematic/model/app_symbols.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/setup_form_fixture.h"

namespace {

constexpr const char* kOpenDialog = "Open User Part File";
constexpr const char* kUserPartEditor = "Edit User Part";

class UserPartDialogsTest : public SetupDialogFixture {
 protected:
  void SetUp() override {
    SetupDialogFixture::SetUp();
    std::snprintf(Session().gPartsFolder, sizeof Session().gPartsFolder, "%s", parts_.path().c_str());
    std::filesystem::create_directories(parts_ / "sub");
    // A diode with its symbol and model text, and one without a model.
    ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
    UserPart diode;
    diode.partNumber = "MYD";
    diode.modelName = "MYD";
    diode.description = "Diode of the project";
    diode.symbolName = "D";
    diode.spiceDevice = "D";
    diode.deviceType = "DIODE";
    diode.embedded = true;
    ASSERT_EQ(CopySymbolAtIndex(FindSymbolInIndex("D"), "D", diode.symbol.get()), 1);
    diode.hasModelText = true;
    diode.modelText = ".MODEL MYD D(IS=1E-12 N=1)\r\n";
    ASSERT_TRUE(WriteUserPartFile(diode, parts_ / "MYD.qvp"));
    UserPart bare = diode;
    bare.partNumber = bare.modelName = "BARE";
    bare.hasModelText = false;
    bare.modelText.clear();
    ASSERT_TRUE(WriteUserPartFile(bare, parts_ / "bare.QVP"));
    parts_.Write("logic.sym",
                 "[UGATE  ;A gate]\nV[G1]\nR[-16,-16,16,16]\nD[\nR(-8,-8,8,8)\n]\nNP[2]\n"
                 "P[2,-16,0,-8]\nP[4,16,0,8]\n.END\n");
    parts_.Write("notes.txt", "not a part");
  }
  void TearDown() override {
    SetSchematicFileDialogRunner({});
    SetFileDialogRunner({});
    SetupDialogFixture::TearDown();
  }
  static int Row(const FakeSetupForm& f, const std::string& entry) {
    const std::vector<std::string> items = f.Items(kOpenFiles);
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == entry) return static_cast<int>(i);
    ADD_FAILURE() << entry << " not listed";
    return 0;
  }
  // The save dialog answers with path (empty: cancelled) and records what
  // it proposed.
  void AnswerSave(const std::string& path) {
    SetSchematicFileDialogRunner([this, path](void*, const FileDialogRequest& r, bool save) {
      EXPECT_TRUE(save);
      proposed_ = r.initialPath;
      SchematicFileChoice choice;
      choice.outcome = path.empty() ? FileDialogResult::kCancelled : FileDialogResult::kChosen;
      choice.path = path;
      return choice;
    });
  }
  qvtest::TempFolder parts_;
  std::string proposed_;
};

TEST_F(UserPartDialogsTest, OpenDialogListsTheFolderAndPreviewsTheSelection) {
  dialogs_.Expect(kOpenDialog, [this](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(kOpenFolder), parts_.path());
    // Insert Part lists symbol libraries too, never other files.
    EXPECT_EQ(f.Items(kOpenFiles), (std::vector<std::string>{"[..]", "[sub]", "bare.QVP", "logic.sym", "MYD.qvp"}));
    f.Choose(kOpenFiles, Row(f, "MYD.qvp"));
    EXPECT_EQ(f.Text(kOpenPartModel), "MYD");
    EXPECT_EQ(f.Text(kOpenDescription), "Diode of the project");
    EXPECT_EQ(f.Text(kOpenSymbol), "D");
    EXPECT_NE(View().gSymbolPreview.part.symbol, nullptr);
    EXPECT_TRUE(messages_->Shown().empty());
    // A part without a model says so each time it is previewed.
    f.Choose(kOpenFiles, Row(f, "bare.QVP"));
    EXPECT_EQ(messages_->LastText(), "This part does not have a simulation model");
    // A symbol library stands for its first symbol; its value is the part.
    f.Choose(kOpenFiles, Row(f, "logic.sym"));
    EXPECT_EQ(f.Text(kOpenPartModel), "G1");
    EXPECT_EQ(f.Text(kOpenSymbol), "UGATE");
    // A folder shows nothing and OK there keeps the dialog open.
    f.Choose(kOpenFiles, Row(f, "[sub]"));
    EXPECT_EQ(f.Text(kOpenPartModel), "");
    EXPECT_EQ(View().gSymbolPreview.part.symbol, nullptr);
    EXPECT_FALSE(f.PressOk());
    EXPECT_FALSE(f.Activate(kOpenFiles, Row(f, "[sub]")));
    EXPECT_EQ(f.Items(kOpenFiles), std::vector<std::string>{"[..]"});
    EXPECT_FALSE(f.Activate(kOpenFiles, 0));
    // A double click on a file opens it.
    return f.Activate(kOpenFiles, Row(f, "MYD.qvp")) ? 1 : 0;
  });
  UserPart part;
  SymbolValue symbol;
  std::string path;
  ASSERT_EQ(OpenUserPartDialog(nullptr, &part, symbol.get(), kUserPartOpenInsert, &path), 1);
  EXPECT_EQ(path, parts_ / "MYD.qvp");
  EXPECT_EQ(part.path, path);
  EXPECT_EQ(part.partNumber, "MYD");
  EXPECT_EQ(symbol->pinCount, 2);
  // The preview is gone with the dialog; the folder is offered next time.
  EXPECT_EQ(View().gSymbolPreview.part.symbol, nullptr);
  EXPECT_EQ(Session().gUserPartOpenFolder, parts_.path());

  // The editor lists part files only; Cancel chooses nothing.
  dialogs_.Expect(kOpenDialog, [](FakeSetupForm& f) {
    EXPECT_EQ(f.Items(kOpenFiles), (std::vector<std::string>{"[..]", "[sub]", "bare.QVP", "MYD.qvp"}));
    return 0;
  });
  EXPECT_EQ(OpenUserPartDialog(nullptr, &part, nullptr, kUserPartOpenEditor), 0);
}

// Edit: the part opened, its description and model text changed in the
// editor and saved into the same file.
TEST_F(UserPartDialogsTest, EditedPartIsWrittenBack) {
  dialogs_.Expect(kOpenDialog, [](FakeSetupForm& f) {
    f.Choose(kOpenFiles, Row(f, "MYD.qvp"));
    return OkResult(f);
  });
  dialogs_.Expect(kUserPartEditor, [this](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(kEditPath), parts_ / "MYD.qvp");
    EXPECT_EQ(f.Text(kEditNumber), "MYD");
    EXPECT_EQ(f.Items(kEditDeviceType).size(), 37u);
    EXPECT_EQ(f.Items(kEditDeviceType)[f.Selection(kEditDeviceType)], "diode");
    EXPECT_EQ(f.Items(kEditSpiceDevice).size(), 23u);
    EXPECT_EQ(f.Items(kEditSpiceDevice)[f.Selection(kEditSpiceDevice)], "D diode");
    EXPECT_EQ(f.Text(kEditNetlist), ".MODEL MYD D(IS=1E-12 N=1)\n");
    EXPECT_EQ(f.Text(kEditSymbolSource), "MYD.qvp");
    EXPECT_TRUE(f.Checked(kEditLinkNone));
    EXPECT_TRUE(f.IsEnabled(kEditBrowseFile));
    EXPECT_TRUE(f.IsEnabled(kEditEditSymbol));
    f.Type(kEditDescription, "Fast diode");
    f.Type(kEditNetlist, ".MODEL MYD D(IS=2E-12 N=1.1)\n");
    f.Choose(kEditDeviceType, 36);
    return OkResult(f);
  });
  EditUserPartCommand(nullptr);
  EXPECT_TRUE(dialogs_.AllPlayed());
  EXPECT_TRUE(messages_->Shown().empty());
  UserPart back;
  ASSERT_TRUE(ReadUserPartFile(parts_ / "MYD.qvp", UserPartPaths::kAsWritten, &back));
  EXPECT_EQ(back.description, "Fast diode");
  EXPECT_EQ(back.deviceType, "ZENER");
  EXPECT_EQ(back.modelText, ".MODEL MYD D(IS=2E-12 N=1.1)\r\n");
  EXPECT_TRUE(back.embedded);
  EXPECT_EQ(back.symbol->pinCount, 2);
}

// A part file made read-only is not replaced by Save, whoever runs the
// program (the superuser's writes pass the permission bits): the editor
// says it cannot write it and stays open with the edits.
TEST_F(UserPartDialogsTest, ReadOnlyPartFileIsNotReplaced) {
  const std::string path = parts_ / "MYD.qvp";
  const std::string before = parts_.Read("MYD.qvp");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  dialogs_.Expect(kOpenDialog, [](FakeSetupForm& f) {
    f.Choose(kOpenFiles, Row(f, "MYD.qvp"));
    return OkResult(f);
  });
  dialogs_.Expect(kUserPartEditor, [&](FakeSetupForm& f) {
    f.Type(kEditDescription, "Fast diode");
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(messages_->LastText(), "Cannot open part file:\n" + path + "\n\nThe file is read-only.");
    EXPECT_EQ(f.Text(kEditDescription), "Fast diode");
    return 0;
  });
  EditUserPartCommand(nullptr);
  EXPECT_TRUE(dialogs_.AllPlayed());
  EXPECT_EQ(parts_.Read("MYD.qvp"), before);
  ::chmod(path.c_str(), 0644);
}

// A save that fails keeps the editor open with what was typed, and nothing
// says it was saved; the next save into a folder that exists goes through.
TEST_F(UserPartDialogsTest, FailedSaveKeepsTheEditorOpen) {
  // A path below a plain file cannot be made, whoever runs the test.
  parts_.Write("plain", "not a folder");
  const std::string target = parts_ / "plain/NEW.qvp";
  int saves = 0;
  dialogs_.Expect(kUserPartEditor, [&](FakeSetupForm& f) {
    EXPECT_FALSE(f.IsEnabled(kEditBrowseFile));
    f.Type(kEditNumber, "2N 2222");
    f.Type(kEditNetlist, ".MODEL 2N2222 NPN(BF=200)\n");
    // No symbol: the question, answered No, keeps the dialog open.
    AnswerSave(target);
    messages_->QueueAnswer(qv::BoxAnswer::No);
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(proposed_, parts_ / "2N.QVP");
    EXPECT_EQ(messages_->LastText(), "No symbol specified for part.\nDo you want to save anyway?");
    // Yes: the file cannot be written.
    messages_->Clear();
    messages_->QueueAnswer(qv::BoxAnswer::Yes);
    EXPECT_FALSE(f.PressOk());
    ++saves;
    EXPECT_EQ(messages_->LastText(), "Cannot open part file:\n" + target + "\n\nNot a directory.");
    EXPECT_EQ(messages_->Shown().size(), 2u);
    for (const qv::BoxRequest& box : messages_->Shown()) EXPECT_EQ(box.text.find("saved"), std::string::npos);
    EXPECT_EQ(f.Text(kEditNetlist), ".MODEL 2N2222 NPN(BF=200)\n");
    EXPECT_EQ(f.Text(kEditNumber), "2N 2222");
    EXPECT_FALSE(std::filesystem::exists(target));
    // Save As into the parts folder ends the editor.
    AnswerSave(parts_ / "Q2N2222.qvp");
    messages_->QueueAnswer(qv::BoxAnswer::Yes);
    f.Click(kEditSaveAs);
    ++saves;
    return 0;
  });
  EXPECT_EQ(NewUserPartCommand(nullptr), 1);
  EXPECT_EQ(saves, 2);
  // Saved without a symbol, as the user agreed: the keys and the model text.
  const std::string text = parts_.Read("Q2N2222.qvp");
  EXPECT_NE(text.find("*$PARTNO=2N 2222\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(".MODEL 2N2222 NPN(BF=200)\r\n"), std::string::npos) << text;
}

TEST_F(UserPartDialogsTest, ModelFileChoosesTheLinkOption) {
  struct Case {
    const char* file;
    int checked;
  };
  const Case cases[] = {{"/models/OPAMPS.Lib", kEditLinkLibrary}, {"/models/q.mod", kEditLinkInclude}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SetFileDialogRunner([&](void*, const FileDialogRequest& r) {
      EXPECT_EQ(r.title, "Model Files");
      EXPECT_EQ(r.filters.size(), 5u);
      FileDialogResult result;
      result.outcome = FileDialogResult::kChosen;
      result.path = c.file;
      return result;
    });
    dialogs_.Expect(kUserPartEditor, [&](FakeSetupForm& f) {
      f.Click(kEditBrowseModel);
      EXPECT_EQ(f.Text(kEditModelFile), c.file);
      EXPECT_TRUE(f.Checked(c.checked));
      return 0;
    });
    UserPart part;
    EXPECT_EQ(NewUserPartCommand(nullptr), 0);
  }
}

}  // namespace
