// The user part dialogs and the U logic symbol dialog in real windows: a
// user part opened in the file list beside its drawn preview, edited in the
// editor and saved through it (screenshots of each for review).
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>

#include "common/text_lines.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/logic_symbols.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/shell/logic_symbol_dialog.h"
#include "schematic/shell/ui/setup_form_window.h"
#include "schematic/shell/user_part_dialogs.h"
#include "schematic/simulation/model_import.h"
#include "schematic/simulation/model_utilities.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/setup_form_fixture.h"
#include "tests/support/dialog_events.h"
#include "tests/support/gui_test_support.h"

namespace {

using qvtest::Type;

using qvtest::Pick;

// Scripts the user part and logic symbol dialogs in real windows. Steps queued with Expect are
// used up one for each dialog opened; each acts, is photographed and then ends with OK. The tests
// write or import part files in a temporary folder, run a command, and read the files back from
// disk to see what was really saved. Each test sets up the folders and library it needs.
class UserPartDialogWindowsTest : public SetupDialogFixture {
 protected:
  struct Step {
    std::string shot;
    std::function<void(SetupFormWindow&)> act;
  };
  void SetUp() override {
    SetupDialogFixture::SetUp();
    SetSetupDialogRunner([this](void* owner, SetupDialogModel& model) {
      if (steps_.empty()) {
        ADD_FAILURE() << "unexpected dialog " << model.Layout().title;
        return 0;
      }
      // The step is out of the queue before it acts, so a dialog opened from within it would get
      // the next one.
      Step step = std::move(steps_.front());
      steps_.pop_front();
      auto* window = new SetupFormWindow(static_cast<wxWindow*>(owner), model);
      window->Show();
      qvtest::PumpEvents(100);
      step.act(*window);
      qvtest::PumpEvents(150);
      // Taken after the action and before OK, so the picture shows the edited fields.
      EXPECT_FALSE(qvtest::SaveWindowScreenshot(window, "schematic_" + step.shot).empty());
      const bool ok = window->PressOk();
      EXPECT_TRUE(ok) << step.shot;
      window->Destroy();
      qvtest::PumpEvents(20);
      return ok ? 1 : 0;
    });
  }
  void Expect(const std::string& shot, std::function<void(SetupFormWindow&)> act) {
    steps_.push_back({shot, std::move(act)});
  }
  // The parts folder in parts, with the default symbols open.
  void UseParts(const qvtest::TempFolder& parts) {
    // The folder object stays with the caller and must last as long as the parts are in use.
    std::snprintf(Session().gPartsFolder, sizeof Session().gPartsFolder, "%s", parts.path().c_str());
    // ASSERT leaves only this helper, which is why the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  }
  // An op-amp part with its symbol embedded.
  static void MakeOpAmp(UserPart& amp, const std::string& name, const std::string& description) {
    // Part number and model name are the same here; the tests also use the name for the file.
    amp.partNumber = amp.modelName = name;
    amp.description = description;
    amp.symbolName = "OPAMP";
    amp.spiceDevice = "X";
    amp.deviceType = "OPAMP";
    amp.embedded = true;
    // The symbol is copied from the default library, so UseParts must have run first.
    ASSERT_EQ(CopySymbolAtIndex(FindSymbolInIndex("OPAMP"), "OPAMP", amp.symbol.get()), 1);
  }
  std::deque<Step> steps_;
};

// Follows one part from file to file: chosen in the open dialog, changed in the editor, saved, and
// read again.
TEST_F(UserPartDialogWindowsTest, UserPartOpenedEditedAndSaved) {
  qvtest::TempFolder parts;
  ASSERT_NO_FATAL_FAILURE(UseParts(parts));
  UserPart amp;
  ASSERT_NO_FATAL_FAILURE(MakeOpAmp(amp, "MYAMP", "Op-amp of the project"));
  amp.hasModelText = true;
  amp.modelText = ".SUBCKT MYAMP INP INN OUT\r\nE1 OUT 0 INP INN 1E5\r\n.ENDS\r\n";
  ASSERT_TRUE(WriteUserPartFile(amp, parts / "MYAMP.qvp"));
  // A second file in the folder makes the choice in the list matter.
  UserPart other = amp;
  other.partNumber = other.modelName = "SECOND";
  ASSERT_TRUE(WriteUserPartFile(other, parts / "SECOND.qvp"));

  Expect("user_part_open", [](SetupFormWindow& w) {
    Pick(&w, kOpenFiles, "MYAMP.qvp");
    EXPECT_EQ(w.Text(kOpenPartModel), "MYAMP");
    EXPECT_EQ(w.Text(kOpenDescription), "Op-amp of the project");
    EXPECT_NE(View().gSymbolPreview.part.symbol, nullptr);
    // The preview stands beside the file list.
    const wxRect list = w.FindWindow(kOpenFiles)->GetRect();
    const wxRect preview = w.FindWindow(kOpenPreview)->GetRect();
    // Beside means that the preview starts at or past the list's right edge, and the next check
    // that it starts above the list's bottom.
    EXPECT_GE(preview.GetLeft(), list.GetRight());
    EXPECT_LT(preview.GetTop(), list.GetBottom());
  });
  Expect("user_part_editor", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(kEditNumber), "MYAMP");
    EXPECT_EQ(w.FindWindow(wxID_OK)->GetLabel(), "Save");
    Type(&w, kEditDescription, "Edited under Xvfb");
    // Typed with bare line feeds and a gain of 2E5 instead of 1E5; the file read back below has CR
    // LF at each line end, as the first one had.
    Type(&w, kEditNetlist, ".SUBCKT MYAMP INP INN OUT\nE1 OUT 0 INP INN 2E5\n.ENDS\n");
    Pick(&w, kEditSpiceDevice, "X Subcircuit");
  });
  EditUserPartCommand(nullptr);
  EXPECT_TRUE(steps_.empty());
  // Saving over the existing file must not raise a message box.
  EXPECT_TRUE(messages_->Shown().empty());
  UserPart back;
  ASSERT_TRUE(ReadUserPartFile(parts / "MYAMP.qvp", UserPartPaths::kAsWritten, &back));
  EXPECT_EQ(back.description, "Edited under Xvfb");
  EXPECT_EQ(back.modelText, ".SUBCKT MYAMP INP INN OUT\r\nE1 OUT 0 INP INN 2E5\r\n.ENDS\r\n");
  // The pin count shows that the embedded symbol came through the edit along with the text.
  EXPECT_EQ(back.symbol->pinCount, amp.symbol->pinCount);
}

// A description longer than its field (written by another program) shows
// cut to the field's 63 characters and is saved so, not dropped.
TEST_F(UserPartDialogWindowsTest, ALongDescriptionIsShownAndSavedCutToItsField) {
  qvtest::TempFolder parts;
  ASSERT_NO_FATAL_FAILURE(UseParts(parts));
  UserPart amp;
  ASSERT_NO_FATAL_FAILURE(
      MakeOpAmp(amp, "LONGAMP", "A description of seventy-two characters, as another program had written."));
  // Makes sure that the text really is longer than the field: 72 characters against 63, so the
  // last 9 are lost.
  ASSERT_EQ(amp.description.size(), 72u);
  ASSERT_TRUE(WriteUserPartFile(amp, parts / "LONGAMP.qvp"));

  const std::string cut = amp.description.substr(0, 63);
  Expect("user_part_open_long_description", [](SetupFormWindow& w) { Pick(&w, kOpenFiles, "LONGAMP.qvp"); });
  // The step types nothing, so OK saves what the field shows. It holds cut by reference, which is
  // fine because the command runs the step before the test ends.
  Expect("user_part_editor_long_description", [&cut](SetupFormWindow& w) { EXPECT_EQ(w.Text(kEditDescription), cut); });
  EditUserPartCommand(nullptr);
  EXPECT_TRUE(steps_.empty());
  UserPart back;
  ASSERT_TRUE(ReadUserPartFile(parts / "LONGAMP.qvp", UserPartPaths::kAsWritten, &back));
  EXPECT_EQ(back.description, cut);
}

// Import As User Part ends in the editor on the imported model, which the
// user saves there.
TEST_F(UserPartDialogWindowsTest, ImportedModelOpensInTheEditor) {
  qvtest::TempFolder parts;
  std::snprintf(Session().gPartsFolder, sizeof Session().gPartsFolder, "%s", parts.path().c_str());
  Session().gProgramFolder[0] = '\0';
  // Model definitions are shared state, so they are reset before the import and again after it.
  ResetModelDefinitions();
  std::string text;
  ASSERT_TRUE(qv::ReadFileText(std::string(QV_TEST_DATA_DIR) + "/schematic/model_import/acme_analog.lib", text));
  // The library is copied into the temporary folder under a name with a space, so the import also
  // has to cope with such a path.
  const std::string lib = parts.Write("acme analog.lib", text);
  // Stands in for the file dialog and answers at once with the copied library. It refers to a
  // local variable, so the earlier runner must be back before the test returns; only checks that
  // do not stop the test come in between.
  FileDialogRunner files = SetFileDialogRunner([&](void*, const FileDialogRequest&) {
    return FileDialogResult{FileDialogResult::kChosen, lib, 0};
  });
  // The choice of model has a runner of its own and so uses no step of the queue.
  PartImportDialogRunner chooser = SetPartImportDialogRunner([](void*, PartImportRequest& r) {
    r.options.selected = 2;  // the JFET model
    r.options.partName = "ACJ1";
    return 1;
  });
  Expect("user_part_imported_model", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(kEditNumber), "ACJ1");
    EXPECT_EQ(w.Text(kEditModelName), "ACJ1");
    EXPECT_NE(w.Text(kEditNetlist).find(".MODEL ACJ1 NJF"), std::string::npos) << w.Text(kEditNetlist);
    Type(&w, kEditDescription, "Project JFET");
  });
  // The editor is passed in as the function to call with the imported part; it opens the one
  // dialog queued above.
  ImportModelAsUserPart(nullptr, EditUserPartWithSymbol);
  SetPartImportDialogRunner(chooser);
  SetFileDialogRunner(files);
  ResetModelDefinitions();
  EXPECT_TRUE(steps_.empty());
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
  UserPart saved;
  // The file is named after the part name given in the chooser, with the ending in capitals, which
  // counts where file names are case-sensitive.
  ASSERT_TRUE(ReadUserPartFile(parts / "ACJ1.QVP", UserPartPaths::kAsWritten, &saved));
  EXPECT_EQ(saved.description, "Project JFET");
  // The device letter J was not typed anywhere: the import sets it for the NJF model.
  EXPECT_EQ(saved.spiceDevice, "J");
  EXPECT_TRUE(saved.embedded);
}

// Checks that the symbol name is built from the function and its parameters while the user types.
TEST_F(UserPartDialogWindowsTest, LogicSymbolDialog) {
  Expect("logic_symbol", [](SetupFormWindow& w) {
    Pick(&w, kLogicFunctions, "RAM");
    EXPECT_EQ(w.Text(kLogicName), "URAM");
    EXPECT_TRUE(w.FindWindow(kLogicParam2)->IsEnabled());
    auto* first = wxDynamicCast(w.FindWindow(kLogicParam1), wxTextCtrl);
    ASSERT_NE(first, nullptr);
    // Typing goes through the field's own text event.
    first->SetValue("8");
    // The 8 is the value typed; the 1 stands for the other parameter, which the step leaves as it
    // was.
    EXPECT_EQ(w.Text(kLogicName), "URAM(8,1)");
  });
  ASSERT_EQ(AskLogicSymbol(nullptr), 1);
  // After OK the finished name is kept in the session, where the caller of the dialog finds it.
  EXPECT_STREQ(Session().gLogicSymbolParams.symbolName, "URAM(8,1)");
}

}  // namespace
